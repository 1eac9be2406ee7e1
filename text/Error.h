// The program's one error type: a number, a description and a source.
#pragma once

#include <exception>
#include <string>

namespace kibbo {

// Error numbers. 10010 is the program's own; the others are the numbers
// the runtime uses for the failures the program can meet.
enum ErrorNumber : int {
    kErrInvalidCall = 5,     // invalid procedure call or argument
    kErrOverflow = 6,        // a 16-bit counter would pass 32767
    kErrSubscript = 9,       // no item at that position
    kErrFileNotFound = 53,   // the file is not there
    kErrPathNotFound = 76,   // the folder is not there
    kErrDuplicateKey = 457,  // a key that the token list already holds
    kErrInvalidSplitOptions = 10010,
};

class Error : public std::exception {
public:
    Error(int number, std::u16string description, std::u16string source = {});

    int Number() const noexcept { return number_; }
    const std::u16string& Description() const noexcept { return description_; }
    const std::u16string& Source() const noexcept { return source_; }

    // UTF-8 form of the description, for logs and test output.
    const char* what() const noexcept override { return what_.c_str(); }

private:
    int number_;
    std::u16string description_;
    std::u16string source_;
    std::string what_;
};

}  // namespace kibbo

// The bytes of an event-driven fuzz target's input, read and written by the
// same description. Every event is a struct with a Layout(L&) member that
// names its fields, each with the number of values it takes; the target's
// loop reads an input with a ByteReader, and the seed maker writes one with
// a ByteWriter through the same Layout, so that the byte layout of an input
// is written down once.
//
// A field is one byte, taken modulo its number of values (a short input
// reads zeros past its end); a list is a byte for its length, then its items.
// A layout may look at fields read before it in the same event, never at the
// target's state: the seed maker knows only the events.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace kibbo::fuzz {

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool More() const { return at_ < size_; }

    template <typename T>
    void Field(T& value, unsigned values) {
        value = static_cast<T>(Next() % values);
    }
    void Flag(bool& value) { value = (Next() & 1) != 0; }
    template <typename T>
    void List(std::vector<T>& items, std::size_t least, std::size_t most) {
        const std::size_t n = least + Next() % (most - least + 1);
        items.resize(n);
        for (T& item : items) item.Layout(*this);
    }
    // A value of 16 bits, high byte first.
    void Wide(std::int32_t& value, std::int32_t least, std::int32_t most) {
        const unsigned raw = (unsigned{Next()} << 8) | Next();
        value = least + static_cast<std::int32_t>(raw % static_cast<unsigned>(most - least + 1));
    }

private:
    std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

class ByteWriter {
public:
    std::vector<std::uint8_t> bytes;

    template <typename T>
    void Field(T& value, unsigned values) {
        Put(static_cast<unsigned>(value), values);
    }
    void Flag(bool& value) { bytes.push_back(value ? 1 : 0); }
    template <typename T>
    void List(std::vector<T>& items, std::size_t least, std::size_t most) {
        if (items.size() < least || items.size() > most) Fail("a list of a length it cannot have");
        bytes.push_back(static_cast<std::uint8_t>(items.size() - least));
        for (T& item : items) item.Layout(*this);
    }
    void Wide(std::int32_t& value, std::int32_t least, std::int32_t most) {
        if (value < least || value > most) Fail("a value out of its range");
        const auto raw = static_cast<unsigned>(value - least);
        bytes.push_back(static_cast<std::uint8_t>(raw >> 8));
        bytes.push_back(static_cast<std::uint8_t>(raw & 0xFF));
    }

private:
    void Put(unsigned value, unsigned values) {
        if (value >= values || value > 255) Fail("a field out of its range");
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    [[noreturn]] static void Fail(const char* what) {
        std::fprintf(stderr, "seed maker: %s\n", what);
        std::exit(1);
    }
};

}  // namespace kibbo::fuzz

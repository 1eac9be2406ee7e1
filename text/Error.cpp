/*
 * Builds an error; what_ converts the stored description_, since the parameter has already been
 * moved from.
 */
#include "text/Error.h"

#include <utility>

#include "text/Utf.h"

namespace kibbo {

Error::Error(int number, std::u16string description, std::u16string source)
    : number_(number),
      description_(std::move(description)),
      source_(std::move(source)),
      what_(U16ToUtf8(description_)) {}

}  // namespace kibbo

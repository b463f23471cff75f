#pragma once

// Between the UTF-16 of text fields and the UTF-8 of the model.

#include <string>
#include <string_view>

namespace form {

constexpr bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// A lone surrogate becomes U+FFFD; the number reader stops at any non-ASCII byte anyway.
std::string toUtf8(std::u16string_view text);
// Invalid UTF-8 becomes U+FFFD, one per offending byte.
std::u16string toUtf16(std::string_view text);

} // namespace form

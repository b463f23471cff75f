#pragma once

// Between the UTF-16 of text fields and the UTF-8 of the model.

#include <string>
#include <string_view>

namespace form {

// A lone surrogate becomes U+FFFD; the number reader stops at any non-ASCII byte anyway.
std::string toUtf8(std::u16string_view text);
// Invalid UTF-8 becomes U+FFFD, one per offending byte.
std::u16string toUtf16(std::string_view text);

} // namespace form

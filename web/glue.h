#pragma once

// What the page's two modules (the calculator's, bindings.cpp, and the practice's,
// practice_bindings.cpp) share in handing the core's answers to JavaScript.

#include "form/utf.h"
#include "form/words.h"

#include <string>
#include <string_view>

namespace glue {

// A JSON string: UTF-8, with quotes, backslashes and control characters escaped.
inline void appendString(std::string &out, std::u16string_view text)
{
    out += '"';
    for (const char c : form::toUtf8(text)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            constexpr char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

// The page's language code (the <html lang>): one of kLanguages, Czech for any other.
inline form::Language languageOfCode(const std::string &code)
{
    for (const form::LanguageInfo &info : form::kLanguages) {
        if (info.code == code)
            return info.language;
    }
    return form::Language::Czech;
}

} // namespace glue

#pragma once

#include "form/words.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ui {

// The user's message language as gettext reads it: LANGUAGE, LC_ALL, LC_MESSAGES and LANG.
struct LanguageEnvironment {
    std::string_view language, lcAll, lcMessages, lang;
    static LanguageEnvironment current();   // from the process's environment
};

// The pupil's language: "--lang=sk" or "--lang sk" among the program's arguments (the
// last one given decides; a locale's name as "sk_SK.UTF-8" will do), otherwise the user's message language, Czech where none of ours
// matches. A value that names none of our languages, or a "--lang" with none after it, gives
// nothing and says why in `error`, listing the codes there are.
std::optional<form::Language> chooseLanguage(std::span<const std::string_view> arguments,
                                             const LanguageEnvironment &environment, std::string &error);

// Makes `language` the program's: Qt's own words in it (none for English, which is Qt's
// own, and the pseudo-language), and it is the application's locale that assistive
// technologies are told. Numbers still take the decimal separator of the user's regional
// settings, from QLocale::system(), which this leaves alone. Needs the QApplication.
void useLanguage(form::Language language);

} // namespace ui

/*
 * Settles the program's language at start-up and applies it to Qt. The command line is scanned
 * first, and the environment's four variables count only when no --lang was given. The choice
 * comes back as an optional, with the reason for a refusal in `error`, and useLanguage() then sets
 * Qt's texts and default locale from it.
 */
#include "ui/language.h"

#include "toolkit/host.h"

#include <QLocale>

#include <cstdlib>

namespace ui {

namespace {

std::string_view variable(const char *name)
{
    const char *value = std::getenv(name);
    // An unset variable becomes an empty view, since a string_view must not be built from null.
    // The view points into the process's environment, so a later setenv() or putenv() can
    // invalidate it.
    return value ? std::string_view(value) : std::string_view();
}

std::string codes()
{
    std::string list;
    for (const form::LanguageInfo &info : form::kLanguages) {
        if (!list.empty())
            list += ", ";
        list += info.code;
    }
    return list;
}

} // namespace

LanguageEnvironment LanguageEnvironment::current()
{
    // The order must follow the struct's members: all four have one type, so a swap would still
    // compile.
    return {variable("LANGUAGE"), variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG")};
}

std::optional<form::Language> chooseLanguage(std::span<const std::string_view> arguments,
                                             const LanguageEnvironment &environment, std::string &error)
{
    constexpr std::string_view option = "--lang";
    std::optional<std::string_view> asked;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == option) {
            if (i + 1 == arguments.size()) {
                error = "--lang needs a language: " + codes();
                return std::nullopt;
            }
            // Skipping the value keeps it from being read as an option itself: in "--lang
            // --lang=sk" the language asked for is "--lang=sk".
            asked = arguments[++i];
        } else if (argument.starts_with(option) && argument[option.size()] == '=') {
            // The index tested above is in range because an argument equal to "--lang" took the
            // first branch. "--language=sk" has 'u' there and is ignored.
            asked = argument.substr(option.size() + 1);
        }
    }
    if (!asked)
        return form::environmentLanguage(environment.language, environment.lcAll, environment.lcMessages,
                                         environment.lang);
    if (const std::optional<form::Language> language = form::languageOfTag(*asked))
        return language;
    error = "unknown language \"" + std::string(*asked) + "\" for --lang; the languages are " + codes();
    return std::nullopt;
}

void useLanguage(form::Language language)
{
    const std::string_view code = form::languageInfo(language).code;
    const bool qtHasIt = language != form::Language::English && language != form::Language::Pseudo;
    toolkit::useQtTexts(qtHasIt ? QString::fromLatin1(code.data(), qsizetype(code.size())) : QString());
    // Qt's AT-SPI bridge tells assistive technologies the default locale's language. The
    // pseudo-language has no locale of its own: it stands in for Czech.
    QLocale::setDefault(language == form::Language::Pseudo
                            ? QLocale(QLocale::Czech, QLocale::Czechia)
                            : QLocale(QString::fromLatin1(code.data(), qsizetype(code.size()))));
}

} // namespace ui

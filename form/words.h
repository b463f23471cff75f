#pragma once

// The pupil's language. Czech is the language the program is written in: every message is
// its Czech text (gettext's msgid), given in this folder, and po/*.po hold the other
// languages. Those files are compiled into the core when it is built (form/make_table.py),
// so a face looks a message up in memory and the program still reads no files.
//
// A message may carry values, named in braces: fill(u"Zadejte {quantity}", {{u"quantity",
// u"T₁"}}). A translation has the same names, in its own order.

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace form {

enum class Language : unsigned char { Czech, Slovak, English, Ukrainian, Pseudo };

struct LanguageInfo {
    Language language;
    std::string_view code;                 // BCP 47 and gettext's name: "sk", also the PO file's
    std::u16string_view name;              // in that language, as a language menu offers it
    std::u16string_view decimalSeparator;  // where the language decides it (the page)
    // Offered in menus and matched from the user's preferences. The pseudo-language, every
    // text a third longer and with accents, only tests that the layout adapts: it is chosen
    // by its code alone.
    bool offered;
};

inline constexpr LanguageInfo kLanguages[] = {
    {Language::Czech, "cs", u"Čeština", u",", true},
    {Language::Slovak, "sk", u"Slovenčina", u",", true},
    {Language::English, "en", u"English", u".", true},
    {Language::Ukrainian, "uk", u"Українська", u",", true},
    {Language::Pseudo, "qps", u"Ƥşéûđöļåñĝûåĝé", u",", false},
};
inline constexpr int kLanguageCount = int(std::size(kLanguages));

const LanguageInfo &languageInfo(Language language);

// A language tag as platforms write them: "sk", "sk-SK", "sk_SK.UTF-8", "uk_UA@euro",
// "en-GB"; the language part decides, in any case. Unknown tags, "C" and "POSIX" have none.
std::optional<Language> languageOfTag(std::string_view tag);

// The first of the user's preferred languages that the program has, in their order (a
// browser's list, Windows' preferred UI languages); Czech when none is ours.
Language preferredLanguage(std::span<const std::string_view> tags);

// The message language as gettext picks it from the environment: LANGUAGE (a list
// separated by colons) when the locale is not C, then LC_ALL, LC_MESSAGES, LANG, the first
// that is set and not empty deciding the locale. Under C or POSIX, or when nothing is ours,
// Czech. An unset variable is passed as empty.
Language environmentLanguage(std::string_view language, std::string_view lcAll,
                             std::string_view lcMessages, std::string_view lang);

// One message of the Czech source with its context, which tells apart two uses of the same
// Czech text, and a note for translators (a PO file's "#." comment).
struct Message {
    std::u16string_view czech;
    std::string_view context = {};
    std::string_view note = {};
};

// The message in the language; Czech itself, and any message a language lacks, as written.
std::u16string_view translate(Language language, std::u16string_view czech, std::string_view context = {});
inline std::u16string_view translate(Language language, const Message &message)
{
    return translate(language, message.czech, message.context);
}

struct Value {
    std::u16string_view name;
    std::u16string_view text;
};
// The message with each {name} replaced by its value's text. Braces around an unknown name
// stay as they are.
std::u16string fill(std::u16string_view message, std::initializer_list<Value> values);

// Every message the program translates, once each, in the order po/carnot.pot lists them:
// the panel's captions, names and descriptions, the commentary's cues and the words below.
// form/make_pot writes po/carnot.pot from it.
std::span<const Message> messages();

// The messages that are not a row of the panel (form/panel.h has those).
namespace words {

// The computed field's words when no number can be computed.
inline constexpr Message kError{u"CHYBA", "result", "The computed field shows it when a value is outside the stated limits. Capitals, as short as possible: it must fit a field 110 px wide."};
inline constexpr Message kImpossible{u"Nelze", "result", "The computed T1 when the efficiency is exactly 100 %: no engine reaches it."};
inline constexpr Message kZeroKelvin{u"0K - Nelze", "result", "The computed T2 when the efficiency is exactly 100 %: the cooler would need 0 K."};

// What a screen reader says of the computed field once typing pauses.
inline constexpr Message kSaysNumber{u"{quantity} {value} {unit}", "announcement", "A result, e.g. \"Účinnost 50,00 %\"."};
inline constexpr Message kSaysWord{u"{quantity}: {word}", "announcement", "An error word, e.g. \"Chladič T₂: CHYBA\"."};

// The units, as captions beside the fields and in what is said and drawn.
inline constexpr Message kKelvin{u"K", "unit"};
inline constexpr Message kPercent{u"%", "unit"};

// The diagram of the engine.
inline constexpr Message kDiagram{u"Diagram", {}, "The diagram's name for assistive technology and the button that shows it."};
inline constexpr Message kEnterOne{u"Zadejte {quantity}", "diagram", "Instead of the diagram when one value is missing."};
inline constexpr Message kEnterTwo{u"Zadejte {first} a {second}", "diagram", "Instead of the diagram when both values are missing."};
inline constexpr Message kReasonZeroKelvin{u"{word}: při účinnosti 100 % by chladič musel mít 0 K", "diagram"};
inline constexpr Message kReasonImpossible{u"{word}: účinnosti 100 % žádný stroj nedosáhne", "diagram"};
inline constexpr Message kReasonLimits{u"{word}: zadané hodnoty nesplňují podmínky", "diagram"};
inline constexpr Message kSentence{u"{result}. Z tepla Q₁ odebraného ohřívači se {work} mění v práci W a {heat} odchází do chladiče jako teplo Q₂", "diagram", "The diagram described for screen readers; {result} is e.g. \"η = 50,00 %\", {work} and {heat} percentages."};
inline constexpr Message kFormulaE{u"η = 1 − T₂/T₁", "formula"};
inline constexpr Message kFormulaEWorked{u"η = 1 − T₂/T₁ = 1 − {T2}/{T1} = {eta} %", "formula"};
inline constexpr Message kFormulaT2{u"T₂ = T₁ · (1 − η)", "formula"};
inline constexpr Message kFormulaT2Worked{u"T₂ = T₁ · (1 − η) = {T1} · (1 − {fraction}) = {T2} K", "formula", "{fraction} is η as a fraction, e.g. 0,25."};
inline constexpr Message kFormulaT1{u"T₁ = T₂ / (1 − η)", "formula"};
inline constexpr Message kFormulaT1Worked{u"T₁ = T₂ / (1 − η) = {T2} / (1 − {fraction}) = {T1} K", "formula"};
inline constexpr Message kHeater{u"Ohřívač T₁", {}, "The heater and its temperature: the caption under the first field, the quantity a screen reader names, the diagram's label."};
inline constexpr Message kCooler{u"Chladič T₂", {}, "The cooler and its temperature."};
inline constexpr Message kHeatIn{u"Q₁", "symbol", "The heat taken from the heater."};
inline constexpr Message kHeatOut{u"Q₂", "symbol", "The heat given to the cooler."};
inline constexpr Message kWork{u"W", "symbol", "The work done."};
inline constexpr Message kTemperatureAxis{u"T", "axis", "The temperature axis of the diagram."};
inline constexpr Message kEntropyAxis{u"S", "axis", "The entropy axis of the diagram."};

// Error boxes: a program that cannot start says why.
inline constexpr Message kUnknownError{u"Neznámá chyba", "error"};
inline constexpr Message kMissingPicture{u"Chybí obrázek {name}", "error"};
inline constexpr Message kPictureUnreadable{u"Obrázek {name} nelze přečíst: {why}", "error"};
inline constexpr Message kPictureUnloadable{u"Obrázek „{name}“ nelze načíst: {why}", "error"};
inline constexpr Message kNotBitmap{u"není to bitmapa BMP", "error"};
inline constexpr Message kUnknownHeader{u"neznámá hlavička", "error"};
inline constexpr Message kOnlyUncompressed{u"jen nekomprimované 24bitové bitmapy", "error"};
inline constexpr Message kSenselessSize{u"nesmyslný rozměr", "error"};
inline constexpr Message kTruncated{u"soubor je zkrácený", "error"};
inline constexpr Message kOutOfMemory{u"nedostatek paměti", "error"};
inline constexpr Message kPictureTooLarge{u"obrázek je příliš velký", "error"};
inline constexpr Message kPictureEndsEarly{u"obrázek končí předčasně", "error"};
inline constexpr Message kNoWindow{u"Okno kalkulačky nelze vytvořit", "error"};
inline constexpr Message kNoBackdrop{u"Okno pozadí nelze vytvořit", "error"};
inline constexpr Message kNoDiagram{u"Diagram nelze vytvořit", "error"};
inline constexpr Message kMissingResource{u"Chybí zdroj {name}", "error"};
inline constexpr Message kNoPictureMemory{u"Nedostatek paměti pro obrázek", "error"};
inline constexpr Message kNoTypeface{u"Písmo programu nelze načíst", "error"};

// The web page.
inline constexpr Message kPageDescription{u"Účinnost ideálního tepelného stroje: zadejte dvě z veličin T₁ (ohřívač), T₂ (chladič) a η a třetí se spočítá při každém stisku klávesy. Výuková pomůcka z fyziky, funguje i bez připojení.", "page", "The page's description for search engines."};
inline constexpr Message kShortName{u"Carnotův stroj", "page", "The installed web app's short name, under its icon."};
inline constexpr Message kAppDescription{u"Účinnost ideálního tepelného stroje z teplot ohřívače a chladiče – výuková pomůcka z fyziky", "page", "The installed web app's description."};
inline constexpr Message kEnded{u"Program byl ukončen. Znovu jej spustíte obnovením stránky.", "page", "Shown when the pupil closes the page's presentation."};
inline constexpr Message kEndedTitle{u"{title} – ukončeno", "page", "The page's title once the presentation was closed."};
inline constexpr Message kLanguage{u"Jazyk", "page", "The label of the page's language menu."};

// The pictures with words in them.
inline constexpr Message kCommentary{u"Komentář", "picture", "The word on the play button's picture. Short: the button is 94 px wide."};

} // namespace words

} // namespace form

/*
 * Chooses the pupil's language from tags or the environment, looks messages up in that language's
 * table, fills in their named values and collects the list of messages to translate. A message is
 * identified throughout by its Czech text together with its context: translate() searches by the
 * pair and the collecting drops duplicates by it. Nothing here reports an error: an unknown
 * language or message falls back to Czech, and an unknown name in braces stays as written.
 */
#include "form/words.h"

#include "form/panel.h"
#include "form/practice.h"
#include "form/translations.h"

#include <algorithm>
#include <vector>

namespace form {

// Searches by value instead of indexing, so the order of kLanguages does not matter here except
// for its first row, Czech, which answers for a value without a row.
const LanguageInfo &languageInfo(Language language)
{
    for (const LanguageInfo &info : kLanguages) {
        if (info.language == language)
            return info;
    }
    return kLanguages[0];
}

std::optional<Language> languageOfTag(std::string_view tag)
{
    // Without a separator this is npos, and substr() then takes the whole tag. "en_GB.UTF-8" is
    // cut to "en".
    const std::size_t end = tag.find_first_of("-_.@");
    const std::string_view code = tag.substr(0, end);
    // Lowers ASCII letters only, whatever the C locale. Just the tag's side is lowered, so the
    // codes in kLanguages must be in lower case.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (const LanguageInfo &info : kLanguages) {
        // The sizes are compared first because std::equal() reads as many characters from the code
        // as the tag has; it also keeps "s" from matching "sk".
        if (code.size() == info.code.size()
            && std::equal(code.begin(), code.end(), info.code.begin(),
                          [&](char a, char b) { return lower(a) == b; }))
            return info.language;
    }
    return std::nullopt;
}

Language preferredLanguage(std::span<const std::string_view> tags)
{
    // A language that is known but not offered is passed over and the search goes on: "qps", "en"
    // gives English.
    for (std::string_view tag : tags) {
        if (const auto language = languageOfTag(tag); language && languageInfo(*language).offered)
            return *language;
    }
    return Language::Czech;
}

Language environmentLanguage(std::string_view language, std::string_view lcAll,
                             std::string_view lcMessages, std::string_view lang)
{
    const std::string_view locale = !lcAll.empty() ? lcAll : !lcMessages.empty() ? lcMessages : lang;
    // The suffix is cut off so that "C.UTF-8" counts as C too.
    const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    // gettext translates nothing under the C locale, whatever LANGUAGE says.
    if (name.empty() || name == "C" || name == "POSIX")
        return Language::Czech;
    std::vector<std::string_view> tags;
    for (std::size_t start = 0; start <= language.size();) {
        // The minimum turns npos into the end of the list, so the last item needs no colon; start
        // then passes the size and ends the loop. Empty items are skipped: "sk::en" gives "sk" and
        // "en", and an empty list gives none.
        const std::size_t colon = std::min(language.find(':', start), language.size());
        if (colon > start)
            tags.push_back(language.substr(start, colon - start));
        start = colon + 1;
    }
    // The locale comes last, so it decides only when nothing in LANGUAGE is known: "de:en" with
    // the locale "sk_SK.UTF-8" gives English.
    tags.push_back(locale);
    for (std::string_view tag : tags) {
        // A pseudo-language asked for by name is taken: it exists to be asked for.
        if (const auto found = languageOfTag(tag))
            return *found;
    }
    return Language::Czech;
}

// The result is a view, either into the linked table or, for Czech and for a message not found, of
// the caller's own text, which must then outlive it.
std::u16string_view translate(Language language, std::u16string_view czech, std::string_view context)
{
    if (language == Language::Czech)
        return czech;
    // Indexed by the enum's value, so the tables must stand in Language's order.
    const std::span<const detail::Translation> table = detail::kTranslations[int(language)];
    const auto key = [](const detail::Translation &t) { return std::pair(t.context, t.czech); };
    // The binary search relies on the table being sorted by the same pair, context first. It finds
    // the first entry not below the wanted one, which may be a different message or the end, hence
    // the full comparison afterwards.
    const auto found = std::lower_bound(table.begin(), table.end(), std::pair(context, czech),
                                        [&](const detail::Translation &t, const auto &wanted) {
                                            return key(t) < wanted;
                                        });
    if (found != table.end() && found->context == context && found->czech == czech)
        return found->text;
    // A message the language lacks, or any message of a language whose table this program
    // does not link (a web page's core links its own language's alone), is shown in Czech.
    return czech;
}

std::u16string fill(std::u16string_view message, std::initializer_list<Value> values)
{
    std::u16string out;
    out.reserve(message.size() + 16);
    std::size_t at = 0;
    while (at < message.size()) {
        const std::size_t open = message.find(u'{', at);
        if (open == std::u16string_view::npos)
            break;
        const std::size_t close = message.find(u'}', open);
        // An opening brace that is never closed ends the loop, and the text from there on is
        // copied unchanged below.
        if (close == std::u16string_view::npos)
            break;
        out += message.substr(at, open - at);
        // In "Zadejte {quantity}" open is 8 and close 17, so the name is the 8 units from 9 on.
        const std::u16string_view name = message.substr(open + 1, close - open - 1);
        const auto value = std::find_if(values.begin(), values.end(),
                                        [&](const Value &v) { return v.name == name; });
        if (value != values.end())
            out += value->text;
        else
            out += message.substr(open, close - open + 1);
        // The search goes on in the message behind the brace, never in the inserted text, so
        // braces within a value are not replaced.
        at = close + 1;
    }
    out += message.substr(at);
    return out;
}

namespace {

std::vector<Message> collectMessages()
{
    std::vector<Message> all;
    const auto add = [&all](Message m) {
        if (m.czech.empty())
            return;
        // The first message with a given text and context keeps its place and its note; later ones
        // are dropped. The order of the calls below is therefore the order of the list.
        const bool known = std::any_of(all.begin(), all.end(), [&](const Message &seen) {
            return seen.czech == m.czech && seen.context == m.context;
        });
        if (!known)
            all.push_back(m);
    };
    add({panel::kTitle, {}, "The program's name: the window's title and the title picture."});
    for (const panel::Caption &c : panel::kCaptions) {
        // A caption with any other reading is left out. "K" and "%" get the context "unit", the
        // same as kKelvin and kPercent, so that each is listed once.
        if (c.reading == panel::Reading::Formula)
            add({c.formula, {}, "A caption of the panel. T₁, T₂ and η are laid out with their subscripts and Greek letter."});
        else if (c.reading == panel::Reading::AsShown)
            add({c.text, c.text == u"K" || c.text == u"%" ? "unit" : std::string_view{}, "A caption of the panel."});
    }
    for (const panel::Control &c : panel::kControls) {
        add({c.accessibleName, {}, "A control's name for assistive technology."});
        add({c.description, {}, "A control's description for assistive technology."});
    }
    for (const form::Field f : {Field::T1, Field::T2, Field::E})
        add({panel::quantity(f).name});
    for (const panel::Cue &cue : panel::kCues)
        add({cue.text, "commentary", "A sentence of the spoken commentary, shown under the panel while it plays."});
    add({panel::kTranscriptHeading, "commentary"});
    using namespace words;
    // Nothing gathers the words by itself: a new message in the words namespace must be added here
    // by hand to get into messages().
    for (const Message *m : {&kError, &kImpossible, &kZeroKelvin, &kSaysNumber, &kSaysWord, &kKelvin, &kPercent,
                             &kDiagram, &kEnterOne, &kEnterTwo, &kReasonZeroKelvin, &kReasonImpossible,
                             &kReasonLimits, &kSentence, &kFormulaE, &kFormulaEWorked, &kFormulaT2,
                             &kFormulaT2Worked, &kFormulaT1, &kFormulaT1Worked, &kHeater, &kCooler, &kHeatIn,
                             &kHeatOut, &kWork, &kTemperatureAxis, &kEntropyAxis, &kUnknownError,
                             &kMissingPicture, &kPictureUnreadable, &kPictureUnloadable, &kNotBitmap,
                             &kUnknownHeader, &kOnlyUncompressed, &kSenselessSize, &kTruncated, &kOutOfMemory,
                             &kPictureTooLarge, &kPictureEndsEarly, &kNoWindow, &kNoBackdrop, &kNoDiagram,
                             &kMissingResource, &kNoPictureMemory, &kNoTypeface, &kPageDescription,
                             &kShortName, &kAppDescription, &kEnded, &kEndedTitle, &kLanguage, &kCommentary})
        add(*m);
    // The practice's words, from the practice itself.
    for (const Message &m : practice::practiceMessages())
        add(m);
    return all;
}

} // namespace

std::span<const Message> messages()
{
    // Collected once, at the first call, and not changed afterwards, so the spans handed out stay
    // valid while the program runs.
    static const std::vector<Message> all = collectMessages();
    return all;
}

} // namespace form

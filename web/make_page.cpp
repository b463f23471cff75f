// Writes the page in every language from the core's description of the panel
// (form::describe), so that the page holds no copy of it: captions laid out for the
// language with their places and sizes, the controls' places, names and descriptions,
// their pictures and hover pictures, the commentary's words with their times, the typing
// pause and every other word the page shows. web/build.sh runs it under Node.js, once per
// language and file.
//
//   make_page.js languages
//       prints each language's code and page, "cs index.html", "sk index.sk.html" ...
//   make_page.js ranges LANGUAGE
//       prints the Unicode ranges of the two typeface subsets the page in that language
//       needs, Narrow then Symbol, one a line, then the file that carries them
//   make_page.js diagram-ranges LANGUAGE
//       the same for the diagram's typeface subset and its style sheet
//   make_page.js fill TEMPLATE OUTPUT PICTURES LANGUAGE
//       copies TEMPLATE to OUTPUT with every {{directive}} replaced; PICTURES is the folder
//       of the page's pictures, whose sizes the hover pictures take
//
// The directives (unknown ones, and unknown names, stop the build):
//   {{code}} {{lang}}           the language's code in the core, and its tag for lang
//   {{separator}}               its decimal separator
//   {{title}}                   the window's name
//   {{word NAME}}               one of the page's words (form::words), e.g. kPageDescription;
//                               kEndedTitle comes with the title filled in
//   {{file KIND}}               the language's own file of a kind: page, style, manifest,
//                               fonts, diagram (its typefaces' subsets and the diagram's style),
//                               core, corescript (the core's WebAssembly with its words)
//   {{style}}                   the link to the language's own style (none for Czech, whose
//                               places are carnot.css's)
//   {{alternates}}              the links to the page in every offered language
//   {{menu}}                    the language menu's options, the page's own selected
//   {{class NAME}} {{text NAME}}   a caption's style class and text
//   {{captions FIRST LAST}}     the captions from FIRST to LAST, as laid, hidden from
//                               assistive technology (the controls carry the names)
//   {{formulas FIRST LAST}}     what a screen reader reads of the formulas among them
//   {{controls KIND}}           the controls of a kind (Radio, Field, Button), each with its
//                               name, description and pictures: the radio buttons and the
//                               fields in the tab order, the picture buttons left to right
//   {{name NAME}}               a control's accessible name
//   {{picture NAME}}            src, width and height of a control's picture
//   {{hovers}}                  the hover pictures themselves, loaded with the page
//   {{areas}}                   the click areas over the variants' captions
//   {{descriptions}}            every control's description, as d-NAME
//   {{transcript}}              the commentary's words, with start and end in seconds
//   {{recording}}               the commentary's recording
//   {{start}}                   the installed page's start, relative to the folder
//   {{pause}}                   the typing pause, in milliseconds
//   {{places}}                  the CSS rules of every caption's and control's place
//   {{captionplaces}}           the same for the captions alone, with the sizes of those
//                               drawn smaller than their row's font
//   {{stacked}}                 the captions' and controls' places in the one-column layout
//   {{colours}}                 the fields' text colours as the form opens
//   {{band WHAT}}               the band under the panel: its height, textPixels (the size
//                               of the commentary's words), top and side (their room)
//   {{panel WHAT}}              width, height+band, height+band+diagram: the stack's sizes
//   {{panel smallestUnit}}      the least px per unit the wide stack gives the panel
//   {{narrow}} {{wide}}         the media queries of the one-column arrangement and of the
//                               panel's own, where the panel would get less than that or not
//   {{column WHAT}}             the one-column arrangement: width, height (the panel's
//                               part), band (the least room below it), height+band, and
//                               smallestUnit
//   {{diagram height}}          the wide diagram's height
//   {{diagram}}                 the diagram's name, which its button shows
//   {{paints}}                  the CSS rules of the diagram's paints, each its colour (fill
//                               and stroke: the page's style says which shapes have a stroke)

#include "form/view.h"
#include "form/utf.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// The practice panel's directives, {{practice WHAT}} (web/make_page_practice.cpp).
std::string practiceDirective(form::Language language, const std::vector<std::string> &words, const std::string &indent);

namespace {

using namespace form::panel;
using form::Language;

std::string utf8(std::u16string_view text)
{
    return form::toUtf8(text);
}

std::string escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string escaped(std::u16string_view text)
{
    return escaped(utf8(text));
}

// The page's style classes for the design's fonts (carnot.css draws them).
std::string_view styleClass(Font font)
{
    switch (font) {
    case Font::Narrow27: return "n27";
    case Font::Narrow21: return "n21";
    case Font::Narrow13: return "n13";
    case Font::Symbol27: return "s27";
    case Font::Symbol27Italic: return "s27 italic";
    case Font::Symbol21Italic: return "s21 italic";
    }
    return "n27";
}

const Caption &row(std::string_view name)
{
    for (const Caption &c : kCaptions) {
        if (c.name == name)
            return c;
    }
    throw std::runtime_error("no caption " + std::string(name));
}

// A caption's classes: its row's font, and "sized" where the layout drew it smaller to fit
// its room in this language (its size is then the --px of its place).
std::string classes(const PlacedCaption &c)
{
    const Caption &design = row(c.name);
    std::string out(styleClass(design.font));
    if (c.font.pixels != fontSpec(design.font).pixels)
        out += " sized";
    return out;
}

Language languageOfCode(std::string_view code)
{
    for (const form::LanguageInfo &info : form::kLanguages) {
        if (info.code == code)
            return info.language;
    }
    throw std::runtime_error("no language " + std::string(code));
}

std::string code(Language language)
{
    return std::string(form::languageInfo(language).code);
}

// The language's tag for the page's lang attributes. The pseudo-language is Czech made
// longer and accented, for testing the layout: to assistive technology a private variant of
// Czech.
std::string tag(Language language)
{
    return language == Language::Pseudo ? "cs-x-" + code(language) : code(language);
}

// Czech is the page at the folder's address; every other language has a page beside it.
std::string pageFile(Language language)
{
    return language == Language::Czech ? "index.html" : "index." + code(language) + ".html";
}

// A language's own file of a kind beside the shared ones, or Czech's, where it is the same.
std::string fileName(std::string_view stem, std::string_view extension, Language language)
{
    return std::string(stem) + (language == Language::Czech ? "" : "." + code(language)) + std::string(extension);
}

// The Unicode ranges of a subset, and the characters of `texts` that they lack, each added
// as a range of its own; a Cyrillic letter brings the whole Cyrillic block, so that whatever
// the language's words hold of it is there.
std::string rangesFor(std::string_view ranges, const std::vector<std::u16string> &texts, bool &extended)
{
    std::set<char16_t> extra;
    bool cyrillic = false;
    for (const std::u16string &text : texts) {
        for (const char16_t c : text) {
            if (c < 0x20 || covers(ranges, c))
                continue;
            if (c >= 0x0400 && c <= 0x04FF)
                cyrillic = true;
            else
                extra.insert(c);
        }
    }
    std::string out(ranges);
    const auto hex = [](unsigned value) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "%04X", value);
        return std::string(buffer);
    };
    if (cyrillic)
        out += ",U+0400-04FF";
    for (const char16_t c : extra)
        out += ",U+" + hex(c);
    extended = cyrillic || !extra.empty();
    return out;
}

// What the page draws in the narrow typeface in a language: its captions in that face, the
// computed field's words, the commentary's words in the band, the diagram button and the
// language menu's own entry.
std::vector<std::u16string> narrowTexts(Language language)
{
    namespace words = form::words;
    std::vector<std::u16string> texts;
    for (const PlacedCaption &c : captions(language)) {
        if (c.font.typeface == Typeface::Narrow)
            texts.push_back(c.text);
    }
    for (const form::Message &m : {words::kError, words::kImpossible, words::kZeroKelvin, words::kDiagram})
        texts.emplace_back(translate(language, m));
    for (const form::TimedCue &cue : form::commentary(language).cues)
        texts.emplace_back(cue.text);
    texts.emplace_back(form::languageInfo(language).name);
    return texts;
}

// The diagram's words in a language: every text it may draw, numbers aside.
std::vector<std::u16string> diagramTexts(Language language)
{
    namespace words = form::words;
    std::vector<std::u16string> texts;
    for (const form::Message &m : {words::kError, words::kImpossible, words::kZeroKelvin, words::kKelvin,
                                   words::kPercent, words::kEnterOne, words::kEnterTwo, words::kReasonZeroKelvin,
                                   words::kReasonImpossible, words::kReasonLimits, words::kFormulaE,
                                   words::kFormulaEWorked, words::kFormulaT2, words::kFormulaT2Worked,
                                   words::kFormulaT1, words::kFormulaT1Worked, words::kHeater, words::kCooler,
                                   words::kHeatIn, words::kHeatOut, words::kWork, words::kTemperatureAxis,
                                   words::kEntropyAxis})
        texts.emplace_back(translate(language, m));
    return texts;
}

struct Subset {
    std::string ranges;
    std::string file;
};

Subset narrowSubset(Language language)
{
    bool extended = false;
    std::string ranges = rangesFor(kNarrowCharacters, narrowTexts(language), extended);
    return {ranges, extended ? "fonts-" + code(language) + ".css" : "fonts.css"};
}

Subset diagramSubset(Language language)
{
    bool extended = false;
    std::string ranges = rangesFor(form::kDiagramCharacters, diagramTexts(language), extended);
    return {ranges, extended ? "diagram-" + code(language) + ".css" : "diagram.css"};
}

// Milliseconds as seconds, with no trailing zeros: 12950 -> "12.95".
std::string seconds(int ms)
{
    std::string out = std::to_string(ms / 1000);
    std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    return fraction.empty() ? out : out + "." + fraction;
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A picture's size as its SVG file states it.
std::pair<int, int> pictureSize(const std::string &folder, std::string_view picture)
{
    const std::string svg = readFile(folder + "/" + std::string(picture) + ".svg");
    std::smatch match;
    if (!std::regex_search(svg, match, std::regex(R"re(<svg[^>]* width="(\d+)" height="(\d+)")re")))
        throw std::runtime_error("no size in " + std::string(picture) + ".svg");
    return {std::stoi(match[1]), std::stoi(match[2])};
}

// The selector of a control's place: the title picture stands in the page's heading, which
// takes its place.
std::string selector(const Control &c)
{
    return c.kind == Kind::Title ? "#title" : "#" + std::string(c.name);
}

std::string place(const std::string &selector, int x, int y)
{
    return selector + " { --x: " + std::to_string(x) + "; --y: " + std::to_string(y) + "; }";
}

// A number as CSS writes it, with no trailing zeros: 0.85.
std::string decimal(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string joined(const std::vector<std::string> &lines, const std::string &indent)
{
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i)
        out += (i ? "\n" + indent : std::string()) + lines[i];
    return out;
}

class Filler
{
public:
    Filler(std::string pictures, Language language)
        : m_pictures(std::move(pictures)), m_language(language), m_d(form::describe(language, form::Face::Page))
    {
        // A language may lay one row's words out in several pieces, on both sides of a
        // subscript: each piece is an element of its own, the first with the row's name,
        // the others after it numbered ("Label16-2"). Czech has one piece a row.
        std::map<std::string_view, int> seen;
        for (const PlacedCaption &c : m_d.captions) {
            const int n = ++seen[c.name];
            m_ids.push_back(std::string(c.name) + (n == 1 ? "" : "-" + std::to_string(n)));
        }
    }

    const std::string &id(const PlacedCaption &c) const
    {
        return m_ids.at(std::size_t(&c - m_d.captions.data()));
    }

    const PlacedCaption &caption(std::string_view name) const
    {
        for (const PlacedCaption &c : m_d.captions) {
            if (c.name == name)
                return c;
        }
        throw std::runtime_error("no caption " + std::string(name));
    }

    const form::ControlView &control(std::string_view name) const
    {
        for (const form::ControlView &c : m_d.controls) {
            if (c.row->name == name)
                return c;
        }
        throw std::runtime_error("no control " + std::string(name));
    }

    // The captions from the first piece of `first` to the last of `last`, in the order
    // they are laid.
    std::vector<const PlacedCaption *> captionRange(std::string_view first, std::string_view last) const
    {
        std::vector<const PlacedCaption *> out;
        std::size_t end = 0;
        for (const PlacedCaption &c : m_d.captions) {
            if (c.name == first || !out.empty())
                out.push_back(&c);
            if (!out.empty() && c.name == last)
                end = out.size();
        }
        if (!end)
            throw std::runtime_error("no captions from " + std::string(first) + " to " + std::string(last));
        out.resize(end);
        return out;
    }

    std::string word(std::string_view name) const
    {
        namespace words = form::words;
        const std::pair<std::string_view, form::Message> all[] = {
            {"kPageDescription", words::kPageDescription}, {"kShortName", words::kShortName},
            {"kAppDescription", words::kAppDescription}, {"kEnded", words::kEnded}, {"kLanguage", words::kLanguage},
            {"kDiagram", words::kDiagram},
        };
        if (name == "kEndedTitle")
            return utf8(form::fill(translate(m_language, words::kEndedTitle), {{u"title", m_d.title}}));
        for (const auto &[n, message] : all) {
            if (n == name)
                return utf8(translate(m_language, message));
        }
        throw std::runtime_error("no word " + std::string(name));
    }

    std::string file(std::string_view kind) const
    {
        if (kind == "page")
            return pageFile(m_language);
        if (kind == "style")
            return fileName("index", ".css", m_language);
        if (kind == "manifest")
            return fileName("manifest", ".webmanifest", m_language);
        if (kind == "fonts")
            return narrowSubset(m_language).file;
        if (kind == "diagram")
            return diagramSubset(m_language).file;
        // The core's WebAssembly with this language's words alone, and the same as a script
        // for a page opened as a file.
        if (kind == "core")
            return fileName("carnot_core", ".wasm", m_language);
        if (kind == "corescript")
            return fileName("carnot_wasm", ".js", m_language);
        throw std::runtime_error("no file of kind " + std::string(kind));
    }

    std::string captionPlaces() const
    {
        std::vector<std::string> lines;
        for (const PlacedCaption &c : m_d.captions) {
            std::string rule = place("#" + id(c), c.x, c.y);
            // A caption drawn smaller: its size, and the line the core lays it on, whose
            // baseline then stands where the core puts it.
            if (classes(c).find("sized") != std::string::npos)
                rule.insert(rule.size() - 2, " --px: " + std::to_string(c.font.pixels) + "; --line: "
                                                     + std::to_string(line(c.font).height) + ";");
            lines.push_back(rule);
        }
        // A click area widened to the language's longer caption.
        for (const form::ControlView &v : m_d.controls) {
            const form::panel::Rect &r = v.rect;
            if (r != v.row->rect)
                lines.push_back(selector(*v.row) + " { --x: " + std::to_string(r.x) + "; --y: " + std::to_string(r.y)
                                + "; --w: " + std::to_string(r.width) + "; --h: " + std::to_string(r.height) + "; }");
        }
        return joined(lines, {});
    }

    std::string stacked(bool controls, const std::string &indent) const
    {
        std::vector<std::string> lines;
        for (const PlacedCaption &c : m_d.captions) {
            const form::OneColumn::Block &b = m_d.oneColumn->blockOf(c.name);
            lines.push_back(place("#" + id(c), c.x + b.dx, c.y + b.dy));
        }
        for (const form::ControlView &c : m_d.controls) {
            const form::OneColumn::Block &b = m_d.oneColumn->blockOf(c.row->name);
            // The captions' own style moves only the controls it places elsewhere itself.
            if (controls || c.rect.x != c.row->rect.x || c.rect.y != c.row->rect.y)
                lines.push_back(place(selector(*c.row), c.rect.x + b.dx, c.rect.y + b.dy));
        }
        return joined(lines, indent);
    }

    std::string controls(std::string_view kind, const std::string &indent) const
    {
        std::vector<const form::ControlView *> chosen;
        for (const form::ControlView &c : m_d.controls) {
            const Kind k = c.row->kind;
            if ((kind == "Radio" && k == Kind::Radio) || (kind == "Field" && k == Kind::Field)
                || (kind == "Button" && k == Kind::Button))
                chosen.push_back(&c);
        }
        if (chosen.empty())
            throw std::runtime_error("no controls of kind " + std::string(kind));
        const auto tabIndex = [this](const form::ControlView *c) {
            return std::find(m_d.tabOrder.begin(), m_d.tabOrder.end(), c->row->role) - m_d.tabOrder.begin();
        };
        std::stable_sort(chosen.begin(), chosen.end(), [&](const form::ControlView *a, const form::ControlView *b) {
            return kind == "Button" ? a->row->rect.x < b->row->rect.x : tabIndex(a) < tabIndex(b);
        });
        const form::Snapshot opening = form::View(m_language).snapshot();
        std::vector<std::string> lines;
        for (const form::ControlView *c : chosen) {
            const std::string name(c->row->name);
            const std::string named = "aria-label=\"" + escaped(c->accessibleName) + "\" aria-describedby=\"d-" + name + "\"";
            if (kind == "Radio") {
                const calc::TCalcVariant variant = variantOf(c->row->role);
                static constexpr std::string_view kVariantNames[] = {"cvT1T2", "cvT1E", "cvT2E"};
                const bool first = variant == kFirstVariant;
                lines.push_back("<input id=\"" + name + "\" type=\"radio\" name=\"variant\" value=\""
                                + std::string(kVariantNames[int(variant)]) + "\"" + (first ? " checked autofocus" : ""));
                lines.push_back("       " + named + ">");
            } else if (kind == "Field") {
                // The fields are editable from the first paint, as the core opens the form, so
                // that a pupil can type before the page's scripts are there.
                const bool readOnly = opening.fields[int(fieldOf(c->row->role))].readOnly;
                lines.push_back("<input id=\"" + name + "\" type=\"text\" inputmode=\"decimal\" autocomplete=\"off\""
                                " spellcheck=\"false\"" + (readOnly ? " readonly" : ""));
                lines.push_back("       " + named + ">");
            } else {
                // The hover picture's element, among the page's hidden pictures (see {{hovers}}).
                const std::string hover = c->hoverPicture.empty() ? "" : " data-hover=\"" + std::string(c->row->hoverPicture) + "\"";
                lines.push_back("<button id=\"" + name + "\" type=\"button\" " + named + hover + "><img src=\""
                                + c->picture + ".svg\" width=\"" + std::to_string(c->row->rect.width) + "\" height=\""
                                + std::to_string(c->row->rect.height) + "\" alt=\"\"></button>");
            }
        }
        return joined(lines, indent);
    }

    // The text of one directive; `indent` starts every line after the first.
    std::string expand(const std::vector<std::string> &words, const std::string &indent) const
    {
        const std::string &what = words.at(0);
        const auto arg = [&](std::size_t i) -> const std::string & {
            if (i >= words.size())
                throw std::runtime_error("{{" + what + "}} needs more words");
            return words[i];
        };
        std::vector<std::string> lines;
        if (what == "lang")
            return tag(m_language);
        if (what == "code")
            return code(m_language);
        if (what == "separator")
            return escaped(form::languageInfo(m_language).decimalSeparator);
        if (what == "title")
            return escaped(m_d.title);
        if (what == "word")
            return escaped(word(arg(1)));
        if (what == "file")
            return file(arg(1));
        if (what == "class")
            return classes(caption(arg(1)));
        if (what == "text")
            return escaped(caption(arg(1)).text);
        if (what == "name")
            return escaped(control(arg(1)).accessibleName);
        if (what == "pause")
            return std::to_string(kTypingPauseMs);
        if (what == "start")   // the installed page's start: the folder's own address for Czech
            return m_language == Language::Czech ? std::string() : pageFile(m_language);
        if (what == "recording")
            return std::string(m_d.commentary->recording) + ".wav";
        if (what == "diagram" && words.size() == 1)
            return escaped(translate(m_language, form::words::kDiagram));
        if (what == "band") {
            const std::pair<std::string_view, int> all[] = {{"height", m_d.band.height}, {"textPixels", m_d.band.textPixels},
                                                            {"top", m_d.band.top}, {"side", m_d.band.side}};
            for (const auto &[name, value] : all) {
                if (arg(1) == name)
                    return std::to_string(value);
            }
            throw std::runtime_error("the band has no " + arg(1));
        }
        if (what == "narrow")
            return form::oneColumnQuery();
        if (what == "wide")
            return form::panelQuery();
        if (what == "column") {
            const form::OneColumn &column = *m_d.oneColumn;
            if (arg(1) == "smallestUnit")
                return decimal(column.smallestUnit);
            const std::pair<std::string_view, int> all[] = {{"width", column.width}, {"height", column.height},
                                                            {"band", column.band},
                                                            {"height+band", column.height + column.band}};
            for (const auto &[name, value] : all) {
                if (arg(1) == name)
                    return std::to_string(value);
            }
            throw std::runtime_error("the column has no " + arg(1));
        }
        if (what == "panel" && arg(1) == "smallestUnit")
            return decimal(m_d.stack.smallestUnit);
        if (what == "panel") {
            // The stack of panel, band and diagram, in the panel's units.
            const std::pair<std::string_view, int> all[] = {
                {"width", kWidth}, {"height+band", kHeight + m_d.band.height},
                {"height+band+diagram", kHeight + m_d.band.height + form::Drawing::kHeight}};
            for (const auto &[name, value] : all) {
                if (arg(1) == name)
                    return std::to_string(value);
            }
            throw std::runtime_error("the panel has no " + arg(1));
        }
        if (what == "diagram" && words.size() == 2 && arg(1) == "height")
            return std::to_string(form::Drawing::kHeight);
        if (what == "paints")
            return paints();
        if (what == "practice")
            return practiceDirective(m_language, words, indent);
        if (what == "style") {
            if (m_language == Language::Czech)
                return {};
            return "<link rel=\"stylesheet\" href=\"" + file("style") + "\">";
        }
        if (what == "picture") {
            const form::ControlView &c = control(arg(1));
            if (c.picture.empty())
                throw std::runtime_error(arg(1) + " shows no picture");
            return "src=\"" + c.picture + ".svg\" width=\"" + std::to_string(c.row->rect.width) + "\" height=\""
                    + std::to_string(c.row->rect.height) + "\"";
        }
        if (what == "places") {
            for (const PlacedCaption &c : m_d.captions)
                lines.push_back(place("#" + id(c), c.x, c.y));
            for (const form::ControlView &v : m_d.controls) {
                const form::panel::Rect &r = v.rect;
                lines.push_back(selector(*v.row) + " { --x: " + std::to_string(r.x) + "; --y: " + std::to_string(r.y)
                                + "; --w: " + std::to_string(r.width) + "; --h: " + std::to_string(r.height) + "; }");
            }
        } else if (what == "captionplaces") {
            return captionPlaces();
        } else if (what == "stacked") {
            return stacked(arg(1) == "all", indent);
        } else if (what == "colours") {
            const form::Snapshot s = form::View(m_language).snapshot();
            for (const Control &c : kControls) {
                if (c.kind != Kind::Field)
                    continue;
                const form::Rgb rgb = s.fields[int(fieldOf(c.role))].colour;
                lines.push_back("#" + std::string(c.name) + " { color: rgb(" + std::to_string(rgb.r) + ", "
                                + std::to_string(rgb.g) + ", " + std::to_string(rgb.b) + "); }");
            }
        } else if (what == "alternates") {
            for (const form::LanguageInfo &info : form::kLanguages) {
                if (info.offered)
                    lines.push_back("<link rel=\"alternate\" hreflang=\"" + std::string(info.code) + "\" href=\""
                                    + pageFile(info.language) + "\">");
            }
            // Each language's own address opens that language, Czech's too (index.html); the
            // folder's address is the one that picks the pupil's language (hold.js), and
            // shows Czech where none of theirs is offered.
            lines.push_back("<link rel=\"alternate\" hreflang=\"x-default\" href=\"./\">");
        } else if (what == "menu") {
            for (const form::LanguageInfo &info : form::kLanguages) {
                if (!info.offered && info.language != m_language)
                    continue;
                lines.push_back("<option value=\"" + std::string(info.code) + "\" lang=\"" + tag(info.language) + "\""
                                + (info.language == m_language ? " selected" : "") + ">" + escaped(info.name)
                                + "</option>");
            }
        } else if (what == "controls") {
            return controls(arg(1), indent);
        } else if (what == "captions") {
            for (const PlacedCaption *c : captionRange(arg(1), arg(2)))
                lines.push_back("<div id=\"" + id(*c) + "\" class=\"" + classes(*c)
                                + "\" aria-hidden=\"true\">" + escaped(c->text) + "</div>");
        } else if (what == "formulas") {
            for (const PlacedCaption *c : captionRange(arg(1), arg(2))) {
                if (c->reading == Reading::Formula)
                    lines.push_back("<p class=\"sr\">" + escaped(c->formula) + "</p>");
            }
        } else if (what == "hovers") {
            for (const form::ControlView &c : m_d.controls) {
                if (c.hoverPicture.empty())
                    continue;
                const auto [width, height] = pictureSize(m_pictures, c.hoverPicture);
                lines.push_back("<img id=\"" + std::string(c.row->hoverPicture) + "\" src=\"" + c.hoverPicture
                                + ".svg\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height)
                                + "\" alt=\"\">");
            }
        } else if (what == "areas") {
            for (const Control &c : kControls) {
                if (c.kind == Kind::CaptionArea)
                    lines.push_back("<div id=\"" + std::string(c.name) + "\" class=\"area\" data-radio=\""
                                    + std::string(radio(variantOf(c.role)).name) + "\" aria-hidden=\"true\"></div>");
            }
        } else if (what == "descriptions") {
            for (const form::ControlView &c : m_d.controls) {
                if (!c.description.empty())
                    lines.push_back("<span id=\"d-" + std::string(c.row->name) + "\">" + escaped(c.description)
                                    + "</span>");
            }
        } else if (what == "transcript") {
            lines.push_back(escaped(translate(m_language, kTranscriptHeading, "commentary")));
            for (const form::TimedCue &cue : m_d.commentary->cues)
                lines.push_back("    <span data-start=\"" + seconds(cue.startMs) + "\" data-end=\"" + seconds(cue.endMs)
                                + "\">" + escaped(cue.text) + "</span>");
        } else {
            throw std::runtime_error("unknown directive {{" + what + "}}");
        }
        return joined(lines, indent);
    }

    std::string fill(const std::string &text) const
    {
        std::string out;
        std::size_t at = 0;
        for (;;) {
            const std::size_t open = text.find("{{", at);
            if (open == std::string::npos)
                return out + text.substr(at);
            const std::size_t close = text.find("}}", open);
            if (close == std::string::npos)
                throw std::runtime_error("an unclosed {{");
            out += text.substr(at, open - at);
            const std::size_t lineStart = text.rfind('\n', open) + 1;   // npos + 1 is 0
            std::string indent = text.substr(lineStart, open - lineStart);
            if (indent.find_first_not_of(" \t") != std::string::npos)
                indent.clear();   // a directive inside a line: its lines start at the margin
            std::istringstream words(text.substr(open + 2, close - open - 2));
            std::vector<std::string> list;
            for (std::string word; words >> word;)
                list.push_back(word);
            if (list.empty())
                throw std::runtime_error("an empty {{}}");
            out += expand(list, indent);
            at = close + 2;
        }
    }

private:
    // The diagram's paints as classes of its shapes and texts (web/bindings.cpp names them
    // so), filled with the colours the core gives them on the black.
    static std::string paints()
    {
        using form::Drawing;
        const std::pair<const char *, Drawing::Paint> all[] = {
            {"heat", Drawing::Paint::Heat}, {"work", Drawing::Paint::Work}, {"waste", Drawing::Paint::Waste},
            {"axis", Drawing::Paint::Axis}, {"text", Drawing::Paint::Text}, {"ink", Drawing::Paint::Ink},
        };
        std::string out;
        for (const auto &[name, paint] : all) {
            const form::Rgb c = form::colour(paint);
            const std::string rgb = "rgb(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
            out += "#diagram ." + std::string(name) + " { fill: " + rgb + "; stroke: " + rgb + "; }\n";
        }
        out.pop_back();   // the template's line ends the last rule
        return out;
    }

    std::string m_pictures;
    Language m_language;
    form::Description m_d;
    std::vector<std::string> m_ids;   // each caption's element
};

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 1 && args[0] == "languages") {
            for (const form::LanguageInfo &info : form::kLanguages)
                std::cout << info.code << " " << pageFile(info.language) << "\n";
            return 0;
        }
        if (args.size() == 2 && args[0] == "ranges") {
            const Subset narrow = narrowSubset(languageOfCode(args[1]));
            std::cout << narrow.ranges << "\n" << kSymbolCharacters << "\n" << narrow.file << "\n";
            return 0;
        }
        if (args.size() == 2 && args[0] == "diagram-ranges") {
            const Subset diagram = diagramSubset(languageOfCode(args[1]));
            std::cout << diagram.ranges << "\n" << diagram.file << "\n";
            return 0;
        }
        if (args.size() == 5 && args[0] == "fill") {
            const std::string page = Filler(args[3], languageOfCode(args[4])).fill(readFile(args[1]));
            std::ofstream out(args[2], std::ios::binary);
            out << page;
            out.close();
            if (!out)
                throw std::runtime_error("cannot write " + args[2]);
            return 0;
        }
        std::cerr << "usage: make_page.js languages | ranges LANGUAGE | diagram-ranges LANGUAGE"
                     " | fill TEMPLATE OUTPUT PICTURES LANGUAGE\n";
    } catch (const std::exception &e) {
        std::cerr << "make_page: " << e.what() << "\n";
    }
    return 1;
}

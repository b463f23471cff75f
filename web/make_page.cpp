// Writes the page's panel from form/panel.h when the page is built, so that the page holds
// no copy of the panel: its captions and their places, the controls' places, names and
// descriptions, their pictures and hover pictures, the commentary's words with their times
// and the typing pause all come from there. web/build.sh runs it under Node.js.
//
//   make_page.js ranges
//       prints the Unicode ranges of the two typeface subsets, Narrow then Symbol, one a line
//   make_page.js diagram-ranges
//       prints the Unicode ranges of the diagram's typeface subset
//   make_page.js fill TEMPLATE OUTPUT PICTURES
//       copies TEMPLATE to OUTPUT with every {{directive}} replaced; PICTURES is the folder
//       of the page's pictures, whose sizes the hover pictures take
//
// The directives (unknown ones, and unknown names, stop the build):
//   {{title}}                   the window's name
//   {{class NAME}} {{text NAME}}   a caption's style class and text
//   {{captions FIRST LAST}}     the captions from FIRST to LAST, as laid, hidden from
//                               assistive technology (the controls carry the names)
//   {{formulas FIRST LAST}}     what a screen reader reads of the formulas among them
//   {{name NAME}}               a control's accessible name
//   {{readonly NAME}}           " readonly" where the field is read-only as the form opens
//   {{picture NAME}}            src, width and height of a control's picture
//   {{hover NAME}}              the data-hover attribute naming a button's hover picture
//   {{hovers}}                  the hover pictures themselves, loaded with the page
//   {{areas}}                   the click areas over the variants' captions
//   {{descriptions}}            every control's description, as d-NAME
//   {{transcript}}              the commentary's words, with start and end in seconds
//   {{pause}}                   the typing pause, in milliseconds
//   {{places}}                  the CSS rules of every caption's and control's place
//   {{diagram}}                 the diagram's name, which its button shows
//   {{paints}}                  the CSS rules of the diagram's paints, each its colour (fill
//                               and stroke: the page's style says which shapes have a stroke)

#include "form/Calculator.h"
#include "form/diagram.h"
#include "form/panel.h"
#include "form/utf.h"

#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace form::panel;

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

const Caption &caption(std::string_view name)
{
    for (const Caption &c : kCaptions) {
        if (c.name == name)
            return c;
    }
    throw std::runtime_error("no caption " + std::string(name));
}

const Control &controlNamed(std::string_view name)
{
    for (const Control &c : kControls) {
        if (c.name == name)
            return c;
    }
    throw std::runtime_error("no control " + std::string(name));
}

// The captions from `first` to `last`, both included, in the order they are laid.
std::vector<const Caption *> captionRange(std::string_view first, std::string_view last)
{
    std::vector<const Caption *> out;
    bool inside = false;
    for (const Caption &c : kCaptions) {
        inside = inside || c.name == first;
        if (inside)
            out.push_back(&c);
        if (inside && c.name == last)
            return out;
    }
    throw std::runtime_error("no captions from " + std::string(first) + " to " + std::string(last));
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

std::string places()
{
    std::string out;
    for (const Caption &c : kCaptions)
        out += "#" + std::string(c.name) + " { --x: " + std::to_string(c.x) + "; --y: " + std::to_string(c.y) + "; }\n";
    for (const Control &c : kControls) {
        // The title picture stands in the page's heading, which takes its place.
        const std::string selector = c.kind == Kind::Title ? "#title" : "#" + std::string(c.name);
        out += selector + " { --x: " + std::to_string(c.rect.x) + "; --y: " + std::to_string(c.rect.y)
                + "; --w: " + std::to_string(c.rect.width) + "; --h: " + std::to_string(c.rect.height) + "; }\n";
    }
    out.pop_back();   // the template's line ends the last rule
    return out;
}

// The diagram's paints as classes of its shapes and texts (web/bindings.cpp names them so),
// filled with the colours the core gives them on the black.
std::string paints()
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

class Filler
{
public:
    explicit Filler(std::string pictures) : m_pictures(std::move(pictures)) {}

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
        if (what == "title")
            return escaped(kTitle);
        if (what == "class")
            return std::string(styleClass(caption(arg(1)).font));
        if (what == "text")
            return escaped(caption(arg(1)).text);
        if (what == "name")
            return escaped(controlNamed(arg(1)).accessibleName);
        if (what == "readonly") {
            // The fields are editable from the first paint, as the core opens the form, so
            // that a pupil can type before the page's scripts are there.
            const Control &c = controlNamed(arg(1));
            if (c.kind != Kind::Field)
                throw std::runtime_error(arg(1) + " is no field");
            return form::Calculator().readOnly(fieldOf(c.role)) ? " readonly" : "";
        }
        if (what == "pause")
            return std::to_string(kTypingPauseMs);
        if (what == "places")
            return places();
        if (what == "paints")
            return paints();
        if (what == "diagram")
            return escaped(form::draw(form::Diagram{}).name);
        if (what == "picture") {
            const Control &c = controlNamed(arg(1));
            if (c.picture.empty())
                throw std::runtime_error(arg(1) + " shows no picture");
            return "src=\"" + std::string(c.picture) + ".svg\" width=\"" + std::to_string(c.rect.width)
                    + "\" height=\"" + std::to_string(c.rect.height) + "\"";
        }
        if (what == "hover") {
            const Control &c = controlNamed(arg(1));
            if (c.hoverPicture.empty())
                throw std::runtime_error(arg(1) + " has no hover picture");
            return "data-hover=\"" + std::string(c.hoverPicture) + "\"";
        }
        if (what == "captions") {
            for (const Caption *c : captionRange(arg(1), arg(2)))
                lines.push_back("<div id=\"" + std::string(c->name) + "\" class=\"" + std::string(styleClass(c->font))
                                + "\" aria-hidden=\"true\">" + escaped(c->text) + "</div>");
        } else if (what == "formulas") {
            for (const Caption *c : captionRange(arg(1), arg(2))) {
                if (c->reading == Reading::Formula)
                    lines.push_back("<p class=\"sr\">" + escaped(c->formula) + "</p>");
            }
        } else if (what == "hovers") {
            for (const Control &c : kControls) {
                if (c.hoverPicture.empty())
                    continue;
                const auto [width, height] = pictureSize(m_pictures, c.hoverPicture);
                const std::string name(c.hoverPicture);
                lines.push_back("<img id=\"" + name + "\" src=\"" + name + ".svg\" width=\"" + std::to_string(width)
                                + "\" height=\"" + std::to_string(height) + "\" alt=\"\">");
            }
        } else if (what == "areas") {
            for (const Control &c : kControls) {
                if (c.kind == Kind::CaptionArea)
                    lines.push_back("<div id=\"" + std::string(c.name) + "\" class=\"area\" data-radio=\""
                                    + std::string(radio(variantOf(c.role)).name) + "\" aria-hidden=\"true\"></div>");
            }
        } else if (what == "descriptions") {
            for (const Control &c : kControls) {
                if (!c.description.empty())
                    lines.push_back("<span id=\"d-" + std::string(c.name) + "\">" + escaped(c.description) + "</span>");
            }
        } else if (what == "transcript") {
            lines.push_back(escaped(kTranscriptHeading));
            for (const Cue &cue : kCues)
                lines.push_back("    <span data-start=\"" + seconds(cue.startMs) + "\" data-end=\"" + seconds(cue.endMs)
                                + "\">" + escaped(cue.text) + "</span>");
        } else {
            throw std::runtime_error("unknown directive {{" + what + "}}");
        }
        std::string out;
        for (std::size_t i = 0; i < lines.size(); ++i)
            out += (i ? "\n" + indent : std::string()) + lines[i];
        return out;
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
    std::string m_pictures;
};

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 1 && args[0] == "ranges") {
            std::cout << kNarrowCharacters << "\n" << kSymbolCharacters << "\n";
            return 0;
        }
        if (args.size() == 1 && args[0] == "diagram-ranges") {
            std::cout << form::kDiagramCharacters << "\n";
            return 0;
        }
        if (args.size() == 4 && args[0] == "fill") {
            const std::string page = Filler(args[3]).fill(readFile(args[1]));
            std::ofstream out(args[2], std::ios::binary);
            out << page;
            out.close();
            if (!out)
                throw std::runtime_error("cannot write " + args[2]);
            return 0;
        }
        std::cerr << "usage: make_page.js ranges | diagram-ranges | fill TEMPLATE OUTPUT PICTURES\n";
    } catch (const std::exception &e) {
        std::cerr << "make_page: " << e.what() << "\n";
    }
    return 1;
}

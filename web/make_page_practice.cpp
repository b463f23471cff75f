// The practice panel's part of the page generator (web/make_page.cpp): the {{practice WHAT}}
// directives, written from the core's description of the practice panel
// (form::practice::describe) in the page's language.
//   {{practice panel}}    the panel's place in the page, empty and hidden: its rows cost the
//                         page's first load nothing (they would take it past a slow line's
//                         first round trip), and practice.js writes them in when asked for
//   {{practice rows}}     the panel's rows as a JavaScript string of HTML, for practice.js:
//                         every row as its element, in the description's order (which is the
//                         reading and tab order), with its words, accessible name and
//                         description
//   {{practice button}}   the band's button that opens it, and the files it then loads
//   {{practice places}}   the CSS rules of every row's place, size, words' size and line
//   {{practice title}}    the window's name while practising

#include "form/layout.h"
#include "form/practice.h"
#include "form/utf.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace practice = form::practice;
using practice::Kind;
using practice::Role;

std::string html(std::u16string_view text)
{
    std::string out;
    for (const char c : form::toUtf8(text)) {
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

// The script's handle on each row: practice.js finds its elements by these.
std::string_view roleName(Role role)
{
    switch (role) {
    case Role::Heading: return "heading";
    case Role::Calculator: return "calculator";
    case Role::Level1: return "level1";
    case Role::Level2: return "level2";
    case Role::Level3: return "level3";
    case Role::Level4: return "level4";
    case Role::CodeLabel: return "code-label";
    case Role::Code: return "code";
    case Role::Counter: return "counter";
    case Role::Points: return "points";
    case Role::Problem: return "problem";
    case Role::AnswerLabel: return "answer-label";
    case Role::Answer: return "answer";
    case Role::Unit: return "unit";
    case Role::Check: return "check";
    case Role::Solution: return "solution";
    case Role::Next: return "next";
    case Role::Feedback: return "feedback";
    }
    throw std::runtime_error("a practice row without a role");
}

int levelOf(Role role)
{
    switch (role) {
    case Role::Level1: return 1;
    case Role::Level2: return 2;
    case Role::Level3: return 3;
    case Role::Level4: return 4;
    default: return 0;
    }
}

// The field a caption names, which it labels.
const form::practice::ControlView *labelled(const practice::Description &d, Role role)
{
    const Role field = role == Role::CodeLabel ? Role::Code : role == Role::AnswerLabel ? Role::Answer : Role::Heading;
    if (field == Role::Heading)
        return nullptr;
    for (const practice::ControlView &c : d.controls) {
        if (c.row->role == field)
            return &c;
    }
    return nullptr;
}

std::string rows(const practice::Description &d)
{
    // The state the panel opens in; every snapshot sets it from then on.
    const practice::Snapshot opening = practice::Session(d.language, 0, 0).snapshot();
    std::vector<std::string> lines;
    const auto add = [&](const std::string &line) { lines.push_back(line); };
    std::vector<std::string> descriptions;
    for (const practice::ControlView &c : d.controls) {
        const std::string name(c.row->name);
        const std::string row = "data-row=\"" + name + "\" data-role=\"" + std::string(roleName(c.row->role)) + "\"";
        std::string described;
        if (!c.description.empty()) {
            descriptions.push_back("<span id=\"d-" + name + "\">" + html(c.description) + "</span>");
            described = " aria-describedby=\"d-" + name + "\"";
        }
        const bool namedByText = c.accessibleName == c.text;
        const std::string label = namedByText ? std::string() : " aria-label=\"" + html(c.accessibleName) + "\"";
        switch (c.row->kind) {
        case Kind::Caption:
            if (c.row->role == Role::Heading)
                add("<h2 id=\"" + name + "\" " + row + ">" + html(c.text) + "</h2>");
            else if (const practice::ControlView *field = labelled(d, c.row->role))
                add("<label id=\"" + name + "\" " + row + " for=\"" + std::string(field->row->name) + "\">" + html(c.text)
                    + "</label>");
            else if (c.row->role == Role::Counter)
                add("<p id=\"" + name + "\" " + row + ">" + html(opening.counter) + "</p>");
            else if (c.row->role == Role::Points)
                add("<p id=\"" + name + "\" " + row + ">" + html(opening.pointsText) + "</p>");
            else if (c.row->role == Role::Unit)
                add("<p id=\"" + name + "\" " + row + ">" + html(opening.unit) + "</p>");
            else
                add("<p id=\"" + name + "\" " + row + ">" + html(c.text) + "</p>");
            break;
        case Kind::Radio: {
            const int level = levelOf(c.row->role);
            add("<label " + row + "><input id=\"" + name + "\" type=\"radio\" name=\"level\" value=\""
                + std::to_string(level) + "\"" + (level == opening.level ? " checked" : "") + label + described + ">"
                + "<span>" + html(c.text) + "</span></label>");
            break;
        }
        case Kind::Field: {
            const bool code = c.row->role == Role::Code;
            add("<input id=\"" + name + "\" " + row + " type=\"text\" inputmode=\"" + (code ? "numeric" : "decimal")
                + "\" autocomplete=\"off\" spellcheck=\"false\" aria-label=\"" + html(c.accessibleName) + "\""
                + (code ? described : " aria-describedby=\"" + std::string(practice::control(Role::Unit).name) + "\"") + ">");
            break;
        }
        case Kind::Button: {
            const bool disabled = (c.row->role == Role::Check && !opening.checkEnabled)
                || (c.row->role == Role::Solution && !opening.solutionEnabled)
                || (c.row->role == Role::Next && !opening.nextEnabled);
            add("<button id=\"" + name + "\" " + row + " type=\"button\"" + label + described
                + (disabled ? " disabled" : "") + ">" + html(c.text) + "</button>");
            break;
        }
        case Kind::Text:
            // The problem: one region that a screen reader reads whole, named by its row.
            add("<div id=\"" + name + "\" " + row + " role=\"region\" aria-label=\"" + html(c.accessibleName) + "\">"
                + "</div>");
            break;
        case Kind::Live:
            // Said once after each check: the page writes what the core says into it.
            add("<p id=\"" + name + "\" " + row + " role=\"status\" aria-live=\"polite\" aria-atomic=\"true\""
                " aria-label=\"" + html(c.accessibleName) + "\"></p>");
            break;
        }
    }
    add("<div hidden>");
    for (const std::string &line : descriptions)
        add("  " + line);
    add("</div>");
    // As a JavaScript string, one row a line.
    std::string out = "'";
    for (const std::string &line : lines) {
        for (const char c : line) {
            if (c == '\\' || c == '\'')
                out += '\\';
            out += c;
        }
        out += "\\n";
    }
    return out + "'";
}

std::string section(const practice::Description &d)
{
    const auto kChime = practice::kChime;
    return "<section id=\"practice\" hidden aria-labelledby=\"" + std::string(practice::control(Role::Heading).name)
        + "\" data-title=\"" + html(d.title) + "\" data-chime=\"" + std::to_string(kChime.hertz) + " "
        + std::to_string(kChime.milliseconds) + " " + std::to_string(kChime.percent) + "\"></section>";
}

std::string places(const practice::Description &d)
{
    std::string out;
    for (const practice::ControlView &c : d.controls) {
        const form::panel::Rect &r = c.row->rect;
        // The line the core lays the words on, so that they wrap into the lines it fitted.
        form::panel::FontSpec font = form::panel::fontSpec(c.row->font);
        font.pixels = c.pixels;
        out += (out.empty() ? "" : "\n") + std::string("#practice [data-row=\"") + std::string(c.row->name) + "\"] { --x: "
            + std::to_string(r.x) + "; --y: " + std::to_string(r.y) + "; --w: " + std::to_string(r.width)
            + "; --h: " + std::to_string(r.height) + "; --px: " + std::to_string(c.pixels)
            + "; --line: " + std::to_string(form::panel::line(font).height) + "; }";
    }
    return out;
}

} // namespace

std::string practiceDirective(form::Language language, const std::vector<std::string> &words, const std::string &)
{
    const practice::Description d = practice::describe(language);
    const std::string what = words.size() > 1 ? words[1] : std::string();
    if (what == "panel")
        return section(d);
    if (what == "rows")
        return rows(d);
    if (what == "places")
        return places(d);
    if (what == "title")
        return html(d.title);
    if (what == "button") {
        // The band's button shows the practice panel's heading; the panel's style (its places
        // and its typeface's cut, in the page's language) and script load when first asked for,
        // and the script then its module with the page's language's words alone (and the same
        // module as a script, for a page opened as a file).
        const std::string own = language == form::Language::Czech ? "" : "." + std::string(form::languageInfo(language).code);
        for (const practice::ControlView &c : d.controls) {
            if (c.row->role == Role::Heading)
                return "<button id=\"practice-button\" type=\"button\" aria-pressed=\"false\" data-style=\"practice" + own
                    + ".css\" data-script=\"practice" + own + ".js\" data-module=\"carnot_practice" + own
                    + ".wasm\" data-module-script=\"carnot_practice_wasm" + own + ".js\">" + html(c.text) + "</button>";
        }
    }
    throw std::runtime_error("unknown directive {{practice " + what + "}}");
}

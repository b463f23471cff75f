// The page's view of the form: Embind declarations only. The page's JavaScript turns DOM
// events into calls of form::View and shows the snapshot each call returns; every rule
// (keys, pastes, which field is computed, the model, where a caret stands, the arrow keys'
// walk, the commentary's words) stays in the C++ core. Embind knows no std::u16string_view,
// so text parameters arrive as std::u16string.

#include "form/panel.h"
#include "form/utf.h"
#include "form/view.h"

#include "web/glue.h"

#include <emscripten/bind.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

using namespace emscripten;
using form::Field;
using form::View;

namespace {

using form::Drawing;

// The paints' names, which are the classes of the diagram's shapes and texts in the page
// (its style gives each its colour, or the system's in forced colours).
const char *paintName(Drawing::Paint paint)
{
    switch (paint) {
    case Drawing::Paint::Heat: return "heat";
    case Drawing::Paint::Work: return "work";
    case Drawing::Paint::Waste: return "waste";
    case Drawing::Paint::Axis: return "axis";
    case Drawing::Paint::Text: return "text";
    case Drawing::Paint::Ink: return "ink";
    }
    return "text";
}

// SVG's text-anchor words, which mean what the anchors mean.
const char *anchorName(Drawing::Anchor anchor)
{
    switch (anchor) {
    case Drawing::Anchor::Start: return "start";
    case Drawing::Anchor::Middle: return "middle";
    case Drawing::Anchor::End: return "end";
    }
    return "start";
}

// To a hundredth of the diagram's unit, far below a pixel at any size it is shown (this
// build's library has no shortest form of a double).
void appendNumber(std::string &out, double value)
{
    long long hundredths = std::llround(value * 100);
    if (hundredths < 0) {
        out += '-';
        hundredths = -hundredths;
    }
    out += std::to_string(hundredths / 100);
    if (hundredths % 100) {
        out += '.';
        out += char('0' + hundredths % 100 / 10);
        if (hundredths % 10)
            out += char('0' + hundredths % 10);
    }
}

using glue::appendString;

void appendColour(std::string &out, form::Rgb c)
{
    out += "\"rgb(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")\"";
}

// The diagram as JSON:
//   { "name", "description", "width", "height",
//     "shapes": [{ "paint", "points": [x0, y0, x1, y1, ...] }],
//     "labels": [{ "x", "y", "size", "anchor", "paint", "text" }] }
// in the diagram's own units, width x height.
void appendDrawing(std::string &out, const form::Drawing &d)
{
    using form::Drawing;
    out += "{\"name\":";
    appendString(out, d.name);
    out += ",\"description\":";
    appendString(out, d.description);
    out += ",\"width\":";
    appendNumber(out, d.width);
    out += ",\"height\":";
    appendNumber(out, d.height);
    out += ",\"shapes\":[";
    for (std::size_t i = 0; i < d.shapes.size(); ++i) {
        const Drawing::Shape &shape = d.shapes[i];
        out += i ? ",{\"paint\":\"" : "{\"paint\":\"";
        out += paintName(shape.paint);
        out += "\",\"points\":[";
        for (std::size_t k = 0; k < shape.points.size(); ++k) {
            out += k ? "," : "";
            appendNumber(out, shape.points[k].x);
            out += ',';
            appendNumber(out, shape.points[k].y);
        }
        out += "]}";
    }
    out += "],\"labels\":[";
    for (std::size_t i = 0; i < d.labels.size(); ++i) {
        const Drawing::Label &label = d.labels[i];
        out += i ? ",{\"x\":" : "{\"x\":";
        appendNumber(out, label.x);
        out += ",\"y\":";
        appendNumber(out, label.y);
        out += ",\"size\":";
        appendNumber(out, label.size);
        out += ",\"anchor\":\"";
        out += anchorName(label.anchor);
        out += "\",\"paint\":\"";
        out += paintName(label.paint);
        out += "\",\"text\":";
        appendString(out, label.text);
        out += '}';
    }
    out += "]}";
}

// A snapshot as JSON, which the page parses:
//   { "variant", "fields": [{ "text", "caret", "readOnly", "colour" }] (T1, T2, E),
//     "background", "beep", "keepSelection", "restartPause", "drawing" (while shown) }
// with the colours as CSS writes them. One string crosses into JavaScript once per event,
// where an object built property by property would cross hundreds of times.
std::string json(const form::Snapshot &s)
{
    std::string out = "{\"variant\":" + std::to_string(int(s.variant)) + ",\"fields\":[";
    for (int i = 0; i < 3; ++i) {
        const form::Snapshot::FieldView &f = s.fields[i];
        out += i ? ",{\"text\":" : "{\"text\":";
        appendString(out, f.text);
        out += ",\"caret\":" + std::to_string(f.caret);
        out += f.readOnly ? ",\"readOnly\":true" : ",\"readOnly\":false";
        out += ",\"colour\":";
        appendColour(out, f.colour);
        out += '}';
    }
    out += "],\"background\":";
    appendColour(out, s.fieldBackground);
    out += s.beep ? ",\"beep\":true" : ",\"beep\":false";
    out += s.keepSelection ? ",\"keepSelection\":true" : ",\"keepSelection\":false";
    out += s.restartPause ? ",\"restartPause\":true" : ",\"restartPause\":false";
    if (s.drawing) {
        out += ",\"drawing\":";
        appendDrawing(out, *s.drawing);
    }
    out += '}';
    return out;
}

using glue::languageOfCode;

// The arrow keys on the radio button of that name: the control reached as JSON, { "to"
// (its name), "check", "selectAll" }, or "" where the key walks nowhere.
std::string arrowMove(const std::string &from, int step)
{
    using namespace form::panel;
    for (const Control &c : kControls) {
        if (c.name != from || c.kind == Kind::CaptionArea)
            continue;
        const std::optional<form::ArrowMove> move = form::arrowMove(c.role, step);
        if (!move)
            return {};
        return "{\"to\":\"" + std::string(control(move->to).name) + "\",\"check\":" + (move->check ? "true" : "false")
                + ",\"selectAll\":" + (move->selectAll ? "true" : "false") + "}";
    }
    return {};
}

} // namespace

EMSCRIPTEN_BINDINGS(carnot)
{
    enum_<calc::TCalcVariant>("Variant")
            .value("cvT1T2", calc::cvT1T2)
            .value("cvT1E", calc::cvT1E)
            .value("cvT2E", calc::cvT2E);
    enum_<Field>("Field").value("T1", Field::T1).value("T2", Field::T2).value("E", Field::E);

    function("arrowMove", &arrowMove);
    // Where the diagram stacks its pictures: a window as narrow as the one column.
    function("narrowQuery", optional_override([] { return form::narrowQuery(); }));

    // new View(language code as the page's lang has it, decimal separator); each call returns
    // the snapshot as JSON.
    class_<View>("View")
            .constructor(optional_override([](const std::string &code, const std::u16string &separator) {
                             return new View(languageOfCode(code), separator);
                         }), allow_raw_pointers())
            .function("snapshot", optional_override([](const View &v) { return json(v.snapshot()); }))
            .function("showDiagram", optional_override([](View &v, bool stacked) {
                          v.showDiagram(stacked ? form::Arrangement::Stacked : form::Arrangement::Wide);
                      }))
            .function("type", optional_override([](View &v, Field f, const std::u16string &typed, int caret,
                                                    int selected) { return json(v.type(f, typed, caret, selected)); }))
            .function("edited", optional_override([](View &v, Field f, const std::u16string &text, int caret) {
                          return json(v.edited(f, text, caret));
                      }))
            .function("paste", optional_override([](View &v, Field f, const std::u16string &clipboard, int caret,
                                                     int selected) {
                          return json(v.paste(f, clipboard, caret, selected));
                      }))
            .function("writeText", optional_override([](View &v, Field f, const std::u16string &text) {
                          return json(v.writeText(f, text));
                      }))
            .function("selectVariant", optional_override([](View &v, calc::TCalcVariant variant) {
                          return json(v.selectVariant(variant));
                      }))
            .function("pauseEnded", optional_override([](View &v) { return v.pauseEnded(); }))
            .function("cue", optional_override([](const View &v, int ms) { return std::u16string(v.cue(ms)); }));
}

// The page's view of the form: Embind declarations only. The page's JavaScript turns DOM
// events into these calls and shows what the Calculator holds afterwards; every rule (keys,
// pastes, which field is computed, the model) stays in the C++ core. Embind knows no
// std::u16string_view, so text parameters arrive as std::u16string.

#include "form/Calculator.h"
#include "form/diagram.h"
#include "form/utf.h"

#include <emscripten/bind.h>

#include <cmath>
#include <string>
#include <string_view>

using namespace emscripten;
using form::Calculator;
using form::Field;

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

void appendString(std::string &out, std::u16string_view text)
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

// The diagram of the form as it stands, as JSON, which the page parses:
//   { "name", "description", "width", "height",
//     "shapes": [{ "paint", "points": [x0, y0, x1, y1, ...] }],
//     "labels": [{ "x", "y", "size", "anchor", "paint", "text" }] }
// in the diagram's own units, Drawing::kWidth x Drawing::kHeight. One string crosses into
// JavaScript once per keystroke, where an object built property by property would cross
// hundreds of times.
std::string drawing(const Calculator &calculator)
{
    const Drawing d = form::draw(form::diagram(calculator));
    std::string out = "{\"name\":";
    appendString(out, d.name);
    out += ",\"description\":";
    appendString(out, d.description);
    out += ",\"width\":";
    appendNumber(out, Drawing::kWidth);
    out += ",\"height\":";
    appendNumber(out, Drawing::kHeight);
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
    return out;
}

} // namespace

EMSCRIPTEN_BINDINGS(carnot)
{
    enum_<calc::TCalcVariant>("Variant")
            .value("cvT1T2", calc::cvT1T2)
            .value("cvT1E", calc::cvT1E)
            .value("cvT2E", calc::cvT2E);
    enum_<Field>("Field").value("T1", Field::T1).value("T2", Field::T2).value("E", Field::E);
    enum_<form::KeyDecision::Action>("KeyAction")
            .value("LetThrough", form::KeyDecision::Action::LetThrough)
            .value("Consume", form::KeyDecision::Action::Consume)
            .value("Beep", form::KeyDecision::Action::Beep);
    value_object<form::Rgb>("Rgb")
            .field("r", &form::Rgb::r)
            .field("g", &form::Rgb::g)
            .field("b", &form::Rgb::b);

    value_object<Calculator::KeyAnswer>("KeyAnswer")
            .field("action", &Calculator::KeyAnswer::action)
            .field("keepSelection", &Calculator::KeyAnswer::keepSelection);

    class_<Calculator>("Calculator")
            .constructor<std::u16string>()
            .function("text", optional_override([](const Calculator &c, Field f) {
                          return std::u16string(c.text(f));
                      }))
            .function("readOnly", &Calculator::readOnly)
            .function("colour", &Calculator::colour)
            .function("caret", &Calculator::caret)
            .function("setDecimalSeparator", &Calculator::setDecimalSeparator)
            .function("type", optional_override([](Calculator &c, Field f, const std::u16string &typed,
                                                    int caret, int selected) {
                          return c.type(f, typed, caret, selected);
                      }))
            .function("edited", optional_override([](Calculator &c, Field f,
                                                      const std::u16string &text, int caret) {
                          c.edited(f, text, caret);
                      }))
            .function("paste", optional_override([](Calculator &c, Field f,
                                                     const std::u16string &clipboard, int caret,
                                                     int selected) {
                          c.paste(f, clipboard, caret, selected);
                      }))
            .function("writeText", optional_override([](Calculator &c, Field f, const std::u16string &text) {
                          return c.writeText(f, text);
                      }))
            .function("selectVariant", &Calculator::selectVariant)
            .function("takeAnnouncement", &Calculator::takeAnnouncement)
            .function("drawing", &drawing);
}

// The page's view of the form: Embind declarations only. The page's JavaScript turns DOM
// events into these calls and shows what the Calculator holds afterwards; every rule (keys,
// pastes, which field is computed, the model) stays in the C++ core. Embind knows no
// std::u16string_view, so text parameters arrive as std::u16string.

#include "form/Calculator.h"
#include "form/diagram.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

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

// The diagram of the form as it stands, as plain JavaScript objects (rather than Embind's
// vector handles, which the page would have to delete after every keystroke):
//   { name, description, shapes: [{ paint, points: [x0, y0, x1, y1, ...] }],
//     labels: [{ x, y, size, anchor, paint, text }] }
// in the diagram's own units, Drawing::kWidth x Drawing::kHeight.
val drawing(const Calculator &calculator)
{
    const Drawing d = form::draw(form::diagram(calculator));
    val shapes = val::array();
    for (std::size_t i = 0; i < d.shapes.size(); ++i) {
        const Drawing::Shape &shape = d.shapes[i];
        val points = val::array();
        for (std::size_t k = 0; k < shape.points.size(); ++k) {
            points.set(2 * k, shape.points[k].x);
            points.set(2 * k + 1, shape.points[k].y);
        }
        val item = val::object();
        item.set("paint", paintName(shape.paint));
        item.set("points", points);
        shapes.set(i, item);
    }
    val labels = val::array();
    for (std::size_t i = 0; i < d.labels.size(); ++i) {
        const Drawing::Label &label = d.labels[i];
        val item = val::object();
        item.set("x", label.x);
        item.set("y", label.y);
        item.set("size", label.size);
        item.set("anchor", anchorName(label.anchor));
        item.set("paint", paintName(label.paint));
        item.set("text", label.text);
        labels.set(i, item);
    }
    val out = val::object();
    out.set("name", d.name);
    out.set("description", d.description);
    out.set("width", Drawing::kWidth);
    out.set("height", Drawing::kHeight);
    out.set("shapes", shapes);
    out.set("labels", labels);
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

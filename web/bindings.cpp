// The page's view of the form: Embind declarations only. The page's JavaScript turns DOM
// events into these calls and shows what the Calculator holds afterwards; every rule (keys,
// pastes, which field is computed, the model) stays in the C++ core. Embind knows no
// std::u16string_view, so text parameters arrive as std::u16string.

#include "form/Calculator.h"

#include <emscripten/bind.h>

#include <string>

using namespace emscripten;
using form::Calculator;
using form::Field;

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
            .function("takeAnnouncement", &Calculator::takeAnnouncement);
}

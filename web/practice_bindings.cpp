// The practice panel's view of the core for the page: Embind declarations only. The page's
// practice.js turns DOM events into calls of form::practice::Session and shows the snapshot
// each call returns; the problems, the key rules of both fields, the checking, the points
// and every word stay in the C++ core.

#include "form/practice.h"
#include "form/utf.h"

#include "web/glue.h"

#include <emscripten/bind.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using namespace emscripten;
namespace practice = form::practice;

namespace {

using glue::appendString;

void appendField(std::string &out, std::string_view name, std::u16string_view text)
{
    out += ",\"";
    out += name;
    out += "\":";
    appendString(out, text);
}

void appendField(std::string &out, std::string_view name, bool value)
{
    out += ",\"";
    out += name;
    out += value ? "\":true" : "\":false";
}

void appendField(std::string &out, std::string_view name, int value)
{
    out += ",\"";
    out += name;
    out += "\":" + std::to_string(value);
}

// A snapshot as JSON, which the page parses; its keys are the Snapshot's members. One
// string crosses into JavaScript once per event.
std::string json(const practice::Snapshot &s)
{
    std::string out = "{\"level\":" + std::to_string(s.level);
    appendField(out, "code", s.code);
    appendField(out, "codeCaret", s.codeCaret);
    appendField(out, "problem", s.problem);
    appendField(out, "points", s.points);
    appendField(out, "finished", s.finished);
    appendField(out, "problemText", s.problemText);
    appendField(out, "answer", s.answer);
    appendField(out, "answerCaret", s.answerCaret);
    appendField(out, "answerReadOnly", s.answerReadOnly);
    appendField(out, "unit", s.unit);
    appendField(out, "counter", s.counter);
    appendField(out, "pointsText", s.pointsText);
    appendField(out, "feedback", s.feedback);
    appendField(out, "checkEnabled", s.checkEnabled);
    appendField(out, "solutionEnabled", s.solutionEnabled);
    appendField(out, "nextEnabled", s.nextEnabled);
    appendField(out, "beep", s.beep);
    appendField(out, "chime", s.chime);
    appendField(out, "say", s.say);
    appendField(out, "keepSelection", s.keepSelection);
    out += '}';
    return out;
}

using glue::languageOfCode;

std::optional<std::uint32_t> codeOf(const std::u16string &text)
{
    return text.empty() ? std::nullopt : practice::Session::parseCode(text);
}

// A round's problems as JSON, [{ "text", "digits", "unit" }], in the language: what a pupil
// is asked and the model's answer (with a point), for the page's tests, which type the
// core's own answers.
std::string round(int level, const std::u16string &code, const std::string &language)
{
    const std::optional<std::uint32_t> parsed = practice::Session::parseCode(code);
    std::string out = "[";
    if (parsed) {
        const form::Language lang = languageOfCode(language);
        bool first = true;
        for (const practice::Problem &p : practice::round(level, *parsed)) {
            out += first ? "{\"text\":" : ",{\"text\":";
            first = false;
            appendString(out, practice::problemText(p, lang));
            appendField(out, "digits", form::toUtf16(p.digits));
            appendField(out, "unit", practice::unitText(p.asked.unit, lang));
            out += '}';
        }
    }
    return out + "]";
}

} // namespace

EMSCRIPTEN_BINDINGS(carnot_practice)
{
    function("practiceRound", &round);

    // new PracticeSession(language code as the page's lang has it, entropy, class code as
    // text, "" for none or one that is no code); each call returns the snapshot as JSON.
    class_<practice::Session>("PracticeSession")
            .constructor(optional_override([](const std::string &language, std::uint32_t entropy,
                                              const std::u16string &code) {
                             return new practice::Session(languageOfCode(language), entropy, codeOf(code));
                         }), allow_raw_pointers())
            .function("snapshot", optional_override([](const practice::Session &s) { return json(s.snapshot()); }))
            .function("selectLevel", optional_override([](practice::Session &s, int level) {
                          return json(s.selectLevel(level));
                      }))
            .function("enterCode", optional_override([](practice::Session &s, const std::u16string &text) {
                          return json(s.enterCode(text));
                      }))
            .function("typeCode", optional_override([](practice::Session &s, const std::u16string &typed, int caret,
                                                        int selected) { return json(s.typeCode(typed, caret, selected)); }))
            .function("pasteCode", optional_override([](practice::Session &s, const std::u16string &text, int caret,
                                                         int selected) { return json(s.pasteCode(text, caret, selected)); }))
            .function("typeAnswer", optional_override([](practice::Session &s, const std::u16string &typed, int caret,
                                                          int selected) {
                          return json(s.typeAnswer(typed, caret, selected));
                      }))
            .function("pasteAnswer", optional_override([](practice::Session &s, const std::u16string &text, int caret,
                                                           int selected) {
                          return json(s.pasteAnswer(text, caret, selected));
                      }))
            .function("editedAnswer", optional_override([](practice::Session &s, const std::u16string &text, int caret) {
                          return json(s.editedAnswer(text, caret));
                      }))
            .function("checkAnswer", optional_override([](practice::Session &s) { return json(s.checkAnswer()); }))
            .function("showSolution", optional_override([](practice::Session &s) { return json(s.showSolution()); }))
            .function("nextProblem", optional_override([](practice::Session &s) { return json(s.nextProblem()); }));
}

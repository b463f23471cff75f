#pragma once

// Practice: the calculator sets the problems. A round is five problems of one level, drawn
// from a class code by a generator of our own that uses integer arithmetic only, so that the
// same code gives the same problems, word for word and digit for digit, on every face and
// every processor. Each problem's answer is the model's own result, and the checker names
// the typical mistake an answer matches. The practice panel takes the calculator's place, at
// its size and in its typefaces; it is described here once for every face, as the
// calculator's panel is in form/view.h, and every call returns the whole state.

#include "calc/Variant.h"
#include "form/Calculator.h"
#include "form/panel.h"
#include "form/words.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace form::practice {

inline constexpr int kLevels = 4;
inline constexpr int kProblemsPerRound = 5;
inline constexpr int kPointsFirstTry = 2;
inline constexpr int kPointsSecondTry = 1;
inline constexpr int kMaxPoints = kProblemsPerRound * kPointsFirstTry;
// A class code is a number the teacher says aloud: digits only, at most six.
inline constexpr int kCodeDigits = 6;
inline constexpr std::uint32_t kCodes = 1000000;

// A right answer's chime: short, quiet and higher than the refusal tone, made as each face
// makes that one (an X bell of this pitch and length, a Web Audio oscillator, the Windows
// system sound of an information message).
struct Tone {
    int hertz;
    int milliseconds;
    int percent;   // of the full volume
};
inline constexpr Tone kChime{1320, 90, 30};

// The generator: the same seed gives the same numbers everywhere (64-bit integer steps).
class Random
{
public:
    explicit Random(std::uint64_t seed);
    std::uint32_t next();
    // A whole number in [low, high], both included.
    int between(int low, int high);

private:
    std::uint64_t m_state;
};

enum class Unit { Kelvin, Celsius, Percent };

// What a problem gives or asks: a temperature (T₁, T₂ in kelvin, t₁, t₂ in degrees Celsius)
// or the efficiency, in the unit the problem states.
struct Quantity {
    Field field;
    Unit unit;

    friend bool operator==(const Quantity &, const Quantity &) = default;
};

struct Problem {
    int level = 1;     // 1 … kLevels
    int engine = -1;   // the real engine of a level-4 sentence, -1 on the other levels
    struct Given {
        Quantity quantity;
        int tenths;    // the value as the problem states it, in tenths (η = 37,5 % → 375)

        friend bool operator==(const Given &, const Given &) = default;
    };
    std::array<Given, 2> given;
    Quantity asked;
    calc::TCalcVariant variant;   // the calculator's variant that computes the answer
    // The model's inputs, in kelvin and percent (the computed quantity's stays 0), and its
    // result in the asked unit.
    double T1 = 0, T2 = 0, E = 0;
    double expected = 0;
    std::string digits;           // the model's two decimals, with a point

    friend bool operator==(const Problem &, const Problem &) = default;
};

// The five problems of a round: the same level and code give the same problems.
std::vector<Problem> round(int level, std::uint32_t code);

// The problem's text in the language, its numbers with the language's decimal separator:
// the given quantities in the calculator's notation ("T₁ = 812 K", "t₂ = 30 °C",
// "η = 35 %") and exactly one asked quantity with its unit.
std::u16string problemText(const Problem &problem, Language language);
// The asked quantity's unit as the answer field shows it after itself: "K", "°C", "%".
std::u16string_view unitText(Unit unit, Language language);

// The mistakes the checker names, when an answer matches what one of them gives.
enum class Mistake {
    None,
    CelsiusAsKelvin,    // degrees Celsius put into the formula as kelvin
    Swapped,            // T₁ and T₂ swapped
    Fraction,           // 0,4 where 40 % is asked
    RatioOnly,          // T₂/T₁ instead of 1 − T₂/T₁
    DividedByT2,        // (T₁ − T₂)/T₂
    OnePlusEta,         // T₁ = T₂ · (1 + η) instead of T₂ / (1 − η)
    KelvinForCelsius,   // an answer in K where °C was asked
    CelsiusForKelvin,   // an answer in °C where K was asked
};

struct Verdict {
    enum class Outcome { Empty, Right, Wrong };
    Outcome outcome = Outcome::Empty;
    Mistake mistake = Mistake::None;   // with Wrong: the mistake the answer matches
};

// The answer as the pupil typed it, read as a field is read (a comma or a point). Right
// within 0.5 % of the model's result; a temperature is compared in kelvin, whatever unit
// it is asked in, so that 273 used for 273,15 passes.
Verdict check(const Problem &problem, std::u16string_view answer);

// What a mistake gives for the problem, in the asked unit; nothing where the mistake cannot
// be made in it (no °C in the problem, no η asked …).
std::optional<double> mistaken(const Problem &problem, Mistake mistake);

// The worked solution, line by line: the step from °C to K where one was needed, then the
// diagram's formula line with the problem's numbers, then the step back to °C where asked.
std::vector<std::u16string> solution(const Problem &problem, Language language);

// The sentence that names a mistake in the feedback ("Zaměnili jste T₁ a T₂."); empty for
// Mistake::None.
std::u16string mistakeText(Mistake mistake, Language language);

// The verdict on a round's points out of kMaxPoints: above 95 %, above 75 %, at least 50 %,
// and below, each its own sentence.
enum class Grade { Excellent, Good, Fair, Poor };
Grade grade(int points);
std::u16string_view verdict(int points, Language language);

// The words on the buttons that switch between the calculator and the practice, for the
// band below the calculator and the practice panel's own button.
inline constexpr Message kPracticeButton{u"Procvičování", "practice",
                                         "The practice: the practice panel's heading and the button under the calculator that opens it."};
inline constexpr Message kCalculatorButton{u"Kalkulačka", "practice", "The button that goes back to the calculator."};

// Every message of the practice, once each, for the translation template.
std::span<const Message> practiceMessages();

// The practice panel, at the calculator panel's size (panel's pixels, 688 × 376).
enum class Kind {
    Caption,   // a text of the panel
    Radio,     // a level
    Field,     // the class code, the answer
    Button,    // a push button with its words
    Text,      // the problem: read whole by a screen reader
    Live,      // the feedback and points: said once after each check
};

enum class Role {
    Heading, Calculator, Level1, Level2, Level3, Level4, CodeLabel, Code, Counter, Points,
    Problem, AnswerLabel, Answer, Unit, Check, Solution, Next, Feedback,
};

struct Control {
    std::string_view name;   // the face's object name
    Kind kind;
    Role role;
    panel::Rect rect;
    panel::Font font;
    Message text = {};            // what it shows (empty: the snapshot's text)
    Message accessibleName = {};  // empty: its text
    Message description = {};
};

// The calculator's close picture (panel::Role::Close) stays where it is above this panel.
// Every control of the practice panel, in reading order, which is also the tab order of
// those that take the focus (radio buttons one stop, as a group is).
std::span<const Control> controls();
const Control &control(Role role);

struct ControlView {
    const Control *row;
    int pixels;                   // the words' size: the row's font, smaller where they need it
    std::u16string text;
    std::u16string accessibleName;
    std::u16string description;
};
struct Description {
    Language language;
    std::u16string title;   // the window's name while practising
    std::vector<ControlView> controls;
};
Description describe(Language language);

// The whole state after a call.
struct Snapshot {
    int level = 1;
    std::u16string code;          // the code field's text: the round's class code
    int codeCaret = 0;
    int problem = 0;              // 0 … kProblemsPerRound − 1
    int points = 0;               // this round's so far
    bool finished = false;        // the round is over: the verdict shows

    std::u16string problemText;
    std::u16string answer;
    int answerCaret = 0;
    bool answerReadOnly = false;  // after the solution or a right answer
    std::u16string unit;
    std::u16string counter;       // "Úloha 2 z 5"
    std::u16string pointsText;    // "Body: 3 z 10"
    std::u16string feedback;      // the live region's text, solution lines joined by '\n'
    bool checkEnabled = true;
    bool solutionEnabled = true;
    bool nextEnabled = false;

    bool beep = false;            // the refusal tone
    bool chime = false;           // a right answer's chime
    std::u16string say;           // what the live region says now, once; empty: nothing
    bool keepSelection = false;   // the call moved nothing: leave the face's selection
};

// One practice round and what goes with it on every face.
class Session
{
public:
    // Without a code the round draws one from `entropy` (the face's own randomness) and
    // shows it.
    Session(Language language, std::uint32_t entropy, std::optional<std::uint32_t> code = {});

    // A class code as given on a command line or in an address: digits only, at most six.
    static std::optional<std::uint32_t> parseCode(std::u16string_view text);

    Language language() const { return m_language; }
    Snapshot snapshot() const;

    // A level chosen, or a code entered (Enter in the code field, or the field left with a
    // changed code), start a new round; in the middle of one, its points are said first.
    Snapshot selectLevel(int level);
    Snapshot enterCode(std::u16string_view text);
    // The code field's keys: digits only, at most six; anything else beeps.
    Snapshot typeCode(std::u16string_view typed, int caret, int selected);
    Snapshot pasteCode(std::u16string_view clipboard, int caret, int selected);

    // The answer field's keys, by the calculator's own key rules.
    Snapshot typeAnswer(std::u16string_view typed, int caret, int selected);
    Snapshot pasteAnswer(std::u16string_view clipboard, int caret, int selected);
    Snapshot editedAnswer(std::u16string_view text, int caret);

    // The button, or Enter in the answer field. An empty answer asks for one and uses no
    // try; a wrong first try names the mistake it matches and asks again; a second shows the
    // solution. The round's last problem, answered or shown, ends the round: `finished`, and
    // the feedback closes with the points and the verdict.
    Snapshot checkAnswer();
    Snapshot showSolution();
    Snapshot nextProblem();    // after the round's end: the next round (the next code)

private:
    void startRound(std::uint32_t code);
    Snapshot finish(Snapshot s) const;
    Snapshot restart(std::uint32_t code);   // a new round, saying an interrupted one's points
    bool midRound() const;
    void complete();                          // the problem answered or shown
    std::u16string pointsText(int points) const;

    Language m_language;
    int m_level = 1;
    std::uint32_t m_code = 0;
    std::vector<Problem> m_problems;
    int m_index = 0;
    int m_points = 0;
    int m_tries = 0;
    bool m_done = false;           // the current problem is answered or shown
    bool m_finished = false;
    std::u16string m_answer;
    int m_caret = 0;
    std::u16string m_codeText;
    std::u16string m_feedback;
};

} // namespace form::practice

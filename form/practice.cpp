/*
 * Runs the practice: a level and a class code seed a random stream, the stream draws a round of
 * Carnot problems, and a session leads the pupil through them. A drawn draft goes through the
 * calculator's model, which supplies the answer, and is kept only if it lies within limits and
 * cannot be confused with a known mistake. The same Problem then feeds the wording, the checker
 * and the worked solution. Session holds the round's state; its actions update it and return a
 * Snapshot to display. The order and number of random draws matter: changing them gives a code
 * other problems.
 */
#include "form/practice.h"

#include "calc/EfficiencyModel.h"
#include "form/layout.h"
#include "form/rules.h"
#include "form/utf.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace form::practice {

namespace {

// The practice's words. A problem's values come in whole, as the calculator writes them
// ("T₁ = 812 K"), so that a translation moves them as a whole and keeps the notation.
constexpr std::string_view kContext = "practice";
// The placeholder names here are the ones problemText passes to fill, so a name changed in a
// sentence has to change there as well.
constexpr std::string_view kValuesNote =
    "{heater} and {cooler} are temperatures with their symbol, value and unit (\"T₁ = 812 K\", \"t₂ = 30 °C\"), {eta} the efficiency (\"η = 35 %\").";

// Its context is "unit" rather than the practice's, so it counts as a message apart from any
// practice text with the same Czech.
constexpr Message kCelsius{u"°C", "unit", "Degrees Celsius, after a number."};
constexpr Message kTitle{u"Carnot – procvičování", kContext, "The window's title while the pupil practises."};

// Levels 1 to 3: what the problem gives, then what it asks.
constexpr Message kGivenHeaterCooler{u"Ohřívač má teplotu {heater}, chladič {cooler}.", kContext, kValuesNote};
constexpr Message kGivenHeaterEta{u"Ohřívač má teplotu {heater}, účinnost stroje je {eta}.", kContext, kValuesNote};
constexpr Message kGivenCoolerEta{u"Chladič má teplotu {cooler}, účinnost stroje je {eta}.", kContext, kValuesNote};
constexpr Message kAskEta{u"Jaká je účinnost η v %?", kContext, "The question of a problem: its answer is typed in percent."};
// The letter's case carries the scale, here and in symbol(): capital T₁ is in kelvin, small t₁ in
// degrees Celsius.
constexpr Message kAskT1Kelvin{u"Jakou teplotu T₁ v kelvinech má ohřívač?", kContext};
constexpr Message kAskT1Celsius{u"Jakou teplotu t₁ ve stupních Celsia má ohřívač?", kContext};
constexpr Message kAskT2Kelvin{u"Jakou teplotu T₂ v kelvinech má chladič?", kContext};
constexpr Message kAskT2Celsius{u"Jakou teplotu t₂ ve stupních Celsia má chladič?", kContext};

// Level 4: real engines, each in a sentence of its own.
constexpr Message kSteamTurbine{
    u"Parní turbína uhelné elektrárny dostává páru o teplotě {heater}, kondenzátor má teplotu {cooler}. Jaká je nejvyšší možná účinnost η v %?",
    kContext, kValuesNote};
constexpr Message kCarEngine{
    u"Ve válci benzinového motoru automobilu hoří směs při teplotě {heater}, okolní vzduch má teplotu {cooler}. Jaká je nejvyšší možná účinnost η v %?",
    kContext, kValuesNote};
constexpr Message kGeothermal{
    u"Geotermální elektrárna čerpá z vrtu vodu o teplotě {heater}, její chladič má teplotu {cooler}. Jaká je nejvyšší možná účinnost η v %?",
    kContext, kValuesNote};
// The question is part of the sentence, so its quantity and unit must agree with what engineDraft
// asks for this engine: here t₁ in degrees Celsius. The unit beside the answer field and the
// checker follow the draft, not this text. The same holds for the other engines.
constexpr Message kShipDiesel{
    u"Lodní dieselový motor je chlazen mořskou vodou o teplotě {cooler}. Má-li mít nejvyšší možnou účinnost {eta}, jakou teplotu t₁ ve stupních Celsia musí mít plyny ve válcích?",
    kContext, kValuesNote};
constexpr Message kNuclear{
    u"Pára z parogenerátoru jaderné elektrárny má teplotu {heater}, nejvyšší možná účinnost elektrárny je {eta}. Jakou teplotu T₂ v kelvinech má kondenzátor?",
    kContext, kValuesNote};
constexpr Message kSolarThermal{
    u"Solární tepelná elektrárna ohřívá roztavenou sůl na teplotu {heater}, okolní vzduch má teplotu {cooler}. Jaká je nejvyšší možná účinnost η v %?",
    kContext, kValuesNote};
constexpr Message kGasTurbine{
    u"Plynová turbína pracuje při teplotě okolního vzduchu {cooler}. Jakou teplotu T₁ v kelvinech musí mít plyny na vstupu do turbíny, aby nejvyšší možná účinnost byla {eta}?",
    kContext, kValuesNote};
constexpr Message kStirling{
    u"Horký válec Stirlingova motoru má teplotu {heater}. Jakou teplotu t₂ ve stupních Celsia musí mít jeho studený válec, aby nejvyšší možná účinnost byla {eta}?",
    kContext, kValuesNote};

// The worked solution's steps between the two scales.
constexpr Message kToKelvin{u"{T} = {t} + 273,15 = {celsius} + 273,15 = {kelvin} K", kContext,
                            "A solution's step from degrees Celsius to kelvin: {T} and {t} are the symbols T₁ and t₁ (or T₂ and t₂), {celsius} and {kelvin} numbers."};
constexpr Message kToCelsius{u"{t} = {T} − 273,15 = {kelvin} − 273,15 = {celsius} °C", kContext,
                             "A solution's step from kelvin back to degrees Celsius."};

// The feedback.
constexpr Message kRight{u"Správně. {result}.", kContext, "A right answer; {result} is e.g. \"η = 40,00 %\". Must begin with the word for \"right\"."};
constexpr Message kWrong{u"Nesprávně.", kContext, "A wrong answer: the first word of the feedback."};
constexpr Message kTryAgain{u"Zkuste to ještě jednou.", kContext, "After a first wrong answer: the pupil has one more try."};
constexpr Message kEmpty{u"Nejdřív napište odpověď.", kContext, "Checking an empty answer: it uses no try."};
constexpr Message kRoundEnd{u"Konec kola. Body: {points} z {max}.", kContext, "The round's end, e.g. \"Body: 8 z 10\"."};
constexpr Message kInterrupted{u"Kolo bylo přerušeno. Body: {points} z {max}.", kContext,
                               "Said when a new level or code starts a new round in the middle of one."};
constexpr Message kCounter{u"Úloha {n} z {count}", kContext, "Which problem of the round this is, e.g. \"Úloha 2 z 5\"."};
constexpr Message kPoints{u"Body: {points} z {max}", kContext, "The round's points so far, e.g. \"Body: 3 z 10\"."};

constexpr Message kExcellent{u"Výborně!", kContext, "The verdict on a round with more than 95 % of the points."};
constexpr Message kGood{u"Velmi dobře.", kContext, "The verdict on more than 75 % of the points."};
constexpr Message kFair{u"Dobře, ale ještě trénujte.", kContext, "The verdict on at least half the points."};
constexpr Message kPoor{u"Zatím to nejde, zkuste to znovu.", kContext, "The verdict on less than half the points."};

constexpr Message kMistakeCelsiusAsKelvin{u"Stupně Celsia jste dosadili jako kelviny: přičtěte k nim 273,15.", kContext,
                                          "The mistake that the answer matches."};
constexpr Message kMistakeSwapped{u"Zaměnili jste teploty T₁ a T₂.", kContext, "The mistake that the answer matches."};
constexpr Message kMistakeFraction{u"To je účinnost jako desetinné číslo, ne v procentech.", kContext, "The mistake that the answer matches: 0,4 instead of 40 %."};
constexpr Message kMistakeRatioOnly{u"To je jen poměr T₂/T₁, účinnost je 1 − T₂/T₁.", kContext, "The mistake that the answer matches."};
constexpr Message kMistakeDividedByT2{u"Dělili jste teplotou T₂, ve vzorci se dělí teplotou T₁.", kContext, "The mistake that the answer matches."};
constexpr Message kMistakeOnePlusEta{u"Neplatí T₁ = T₂ · (1 + η), správně je T₁ = T₂ / (1 − η).", kContext, "The mistake that the answer matches."};
constexpr Message kMistakeKelvinForCelsius{u"To je teplota v kelvinech, ne ve stupních Celsia.", kContext, "The mistake that the answer matches."};
constexpr Message kMistakeCelsiusForKelvin{u"To je teplota ve stupních Celsia, ne v kelvinech.", kContext, "The mistake that the answer matches."};

// Returns a reference to a constant that lives as long as the program. The switch has no default,
// so a compiler that checks enum switches can point out a new Mistake without a text.
const Message &mistakeMessage(Mistake mistake)
{
    switch (mistake) {
    case Mistake::CelsiusAsKelvin: return kMistakeCelsiusAsKelvin;
    case Mistake::Swapped: return kMistakeSwapped;
    case Mistake::Fraction: return kMistakeFraction;
    case Mistake::RatioOnly: return kMistakeRatioOnly;
    case Mistake::DividedByT2: return kMistakeDividedByT2;
    case Mistake::OnePlusEta: return kMistakeOnePlusEta;
    case Mistake::KelvinForCelsius: return kMistakeKelvinForCelsius;
    case Mistake::CelsiusForKelvin: return kMistakeCelsiusForKelvin;
    case Mistake::None: break;
    }
    // None gets an empty message, because the function returns a reference and needs an object to
    // refer to.
    static constexpr Message none{};
    return none;
}

// The mistakes to try, without None. unambiguous(), check(), practiceMessages() and the size
// samples all walk this list, so a new mistake needs an entry here as well as a text in
// mistakeMessage() and a value in mistaken().
constexpr Mistake kMistakes[] = {
    Mistake::CelsiusAsKelvin, Mistake::Swapped, Mistake::Fraction, Mistake::RatioOnly,
    Mistake::DividedByT2, Mistake::OnePlusEta, Mistake::KelvinForCelsius, Mistake::CelsiusForKelvin,
};

// The panel. Its rows' words are messages of the practice's context, so that the same Czech
// elsewhere in the program keeps its own translation.
constexpr Message kLevel1{u"Úroveň 1", kContext, "A level of the practice: a radio button, 150 px wide."};
constexpr Message kLevel2{u"Úroveň 2", kContext};
constexpr Message kLevel3{u"Úroveň 3", kContext};
constexpr Message kLevel4{u"Úroveň 4", kContext};
constexpr Message kCode{u"Kód třídy", kContext, "The class code: a number the teacher says aloud, so that the whole class gets the same problems."};
constexpr Message kProblemName{u"Zadání", kContext, "The problem's text, for assistive technology."};
constexpr Message kAnswer{u"Odpověď", kContext, "The answer field and its caption."};
constexpr Message kCheck{u"Zkontrolovat", kContext, "A button, 124 px wide: checks the answer."};
constexpr Message kShowSolution{u"Ukázat řešení", kContext, "A button, 124 px wide: shows the worked solution."};
constexpr Message kNext{u"Další úloha", kContext, "A button, 124 px wide: the next problem."};
constexpr Message kFeedbackName{u"Hodnocení", kContext, "The feedback on an answer, for assistive technology."};

constexpr Message kCalculatorDescription{u"Vrátí se ke kalkulačce", kContext};
constexpr Message kLevel1Description{u"Účinnost z teplot ohřívače a chladiče v kelvinech", kContext};
constexpr Message kLevel2Description{u"Teplota ohřívače nebo chladiče z druhé teploty a účinnosti", kContext};
constexpr Message kLevel3Description{u"Teploty ve stupních Celsia", kContext};
constexpr Message kLevel4Description{u"Skutečné tepelné stroje", kContext};
constexpr Message kCodeDescription{u"Stejný kód dá celé třídě stejné úlohy", kContext};
constexpr Message kAnswerDescription{u"Číslo v jednotce, která stojí za polem", kContext};
constexpr Message kCheckDescription{u"Zkontroluje odpověď; na každou úlohu máte dva pokusy", kContext};
constexpr Message kSolutionDescription{u"Ukáže postup řešení; úloha pak nedostane body", kContext};
constexpr Message kNextDescription{u"Přejde k další úloze, po poslední k novému kolu", kContext};

// The panel's rows, laid out in the calculator panel's 688 × 376 pixels: the heading and the
// way back, the levels, the code and where the round stands, the problem, the answer with
// its buttons, and the feedback, which has room for a solution of three steps and the
// round's end.
constexpr Control kControls[] = {
    {"lblHeading", Kind::Caption, Role::Heading, {16, 8, 300, 34}, panel::Font::Narrow27, kPracticeButton},
    {"btnCalculator", Kind::Button, Role::Calculator, {528, 10, 132, 30}, panel::Font::Narrow21, kCalculatorButton, {},
     kCalculatorDescription},
    {"rbLevel1", Kind::Radio, Role::Level1, {16, 48, 150, 28}, panel::Font::Narrow21, kLevel1, {}, kLevel1Description},
    {"rbLevel2", Kind::Radio, Role::Level2, {180, 48, 150, 28}, panel::Font::Narrow21, kLevel2, {}, kLevel2Description},
    {"rbLevel3", Kind::Radio, Role::Level3, {344, 48, 150, 28}, panel::Font::Narrow21, kLevel3, {}, kLevel3Description},
    {"rbLevel4", Kind::Radio, Role::Level4, {508, 48, 164, 28}, panel::Font::Narrow21, kLevel4, {}, kLevel4Description},
    {"lblCode", Kind::Caption, Role::CodeLabel, {16, 86, 90, 28}, panel::Font::Narrow21, kCode},
    {"txtCode", Kind::Field, Role::Code, {110, 82, 100, 32}, panel::Font::Narrow21, {}, kCode, kCodeDescription},
    {"lblCounter", Kind::Caption, Role::Counter, {300, 86, 160, 28}, panel::Font::Narrow21, {}},
    {"lblPoints", Kind::Caption, Role::Points, {500, 86, 172, 28}, panel::Font::Narrow21, {}},
    {"lblProblem", Kind::Text, Role::Problem, {16, 122, 656, 76}, panel::Font::Narrow21, {}, kProblemName},
    {"lblAnswer", Kind::Caption, Role::AnswerLabel, {16, 210, 90, 28}, panel::Font::Narrow21, kAnswer},
    {"txtAnswer", Kind::Field, Role::Answer, {110, 204, 120, 36}, panel::Font::Narrow27, {}, kAnswer, kAnswerDescription},
    {"lblUnit", Kind::Caption, Role::Unit, {236, 210, 40, 28}, panel::Font::Narrow21, {}},
    {"btnCheck", Kind::Button, Role::Check, {284, 204, 124, 36}, panel::Font::Narrow21, kCheck, {}, kCheckDescription},
    {"btnSolution", Kind::Button, Role::Solution, {416, 204, 124, 36}, panel::Font::Narrow21, kShowSolution, {},
     kSolutionDescription},
    {"btnNext", Kind::Button, Role::Next, {548, 204, 124, 36}, panel::Font::Narrow21, kNext, {}, kNextDescription},
    {"lblFeedback", Kind::Live, Role::Feedback, {16, 248, 656, 122}, panel::Font::Narrow21, {}, kFeedbackName},
};

std::u16string tr(Language language, const Message &message)
{
    return std::u16string(translate(language, message));
}

// A number written with a point, in the language's way.
std::u16string shown(std::string_view ascii, Language language)
{
    // The separator is a string, not a single character, so it is appended whole. Everything else
    // in the input is ASCII digits, which widen to char16_t unchanged.
    const std::u16string_view separator = languageInfo(language).decimalSeparator;
    std::u16string out;
    for (char c : ascii) {
        if (c == '.')
            out += separator;
        else
            out += char16_t(c);
    }
    return out;
}

// Writes a number kept in tenths, leaving out a zero decimal: 350 gives "35" and 375 gives "37.5".
// The value must not be negative, as the remainder would carry a sign of its own.
std::string tenthsText(int tenths)
{
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10)
        text += '.' + std::to_string(tenths % 10);
    return text;
}

// Always writes two decimals: 30315 gives "303.15" and 30005 gives "300.05", where the added zero
// keeps the last digit in the hundredths place. Expects a value that is not negative.
std::string hundredthsText(long long hundredths)
{
    std::string text = std::to_string(hundredths / 100) + '.';
    const long long rest = hundredths % 100;
    if (rest < 10)
        text += '0';
    return text + std::to_string(rest);
}

// The model's digits ("528.55") as hundredths.
long long hundredthsOf(std::string_view digits)
{
    // The point is skipped and not interpreted, so the text must have exactly two decimals:
    // "528.55" gives 52855, while "528.5" would give 5285. Working in whole hundredths keeps the
    // shift between kelvin and Celsius exact.
    long long value = 0;
    for (char c : digits) {
        if (c >= '0' && c <= '9')
            value = value * 10 + (c - '0');
    }
    return value;
}

constexpr long long kZeroCelsius = 27315;   // 0 °C in hundredths of a kelvin
constexpr double kCelsiusOffset = 273.15;
// Relative, half a percent of the right value: for η = 40 the answers from 39.8 to 40.2 pass.
constexpr double kTolerance = 0.005;

bool isTemperature(Field field) { return field != Field::E; }

// Returns a pointer into the problem itself, valid only as long as the problem is, or null when
// the field is the one asked.
const Problem::Given *givenOf(const Problem &p, Field field)
{
    for (const Problem::Given &g : p.given) {
        if (g.quantity.field == field)
            return &g;
    }
    return nullptr;
}

// True if at least one given temperature is in degrees Celsius. Problems without any leave out the
// mistakes of mixing up the scales.
bool givesCelsius(const Problem &p)
{
    return std::any_of(p.given.begin(), p.given.end(), [](const Problem::Given &g) { return g.quantity.unit == Unit::Celsius; });
}

// A temperature given in the problem, in kelvin, as the calculator would read it typed.
std::string kelvinText(const Problem::Given &g)
{
    // Tenths of a degree times ten are hundredths, to which the offset is added in whole numbers:
    // 30 °C is stored as 300, so 3000 + 27315 = 30315, written "303.15".
    if (g.quantity.unit == Unit::Celsius)
        return hundredthsText(g.tenths * 10LL + kZeroCelsius);
    return tenthsText(g.tenths);
}

// The unit matters only for temperatures; the efficiency has one symbol whatever its unit.
std::u16string_view symbol(Quantity q)
{
    switch (q.field) {
    case Field::T1: return q.unit == Unit::Celsius ? u"t₁" : u"T₁";
    case Field::T2: return q.unit == Unit::Celsius ? u"t₂" : u"T₂";
    case Field::E: break;
    }
    return u"η";
}

// "T₁ = 812 K", kept on one line.
std::u16string phrase(Quantity q, std::u16string_view value, Language language)
{
    // The no-break spaces matter for fitting as well: wrappedLines breaks only at an ordinary
    // space, so the symbol, value and unit count as one word.
    return std::u16string(symbol(q)) + u"\u00A0=\u00A0" + std::u16string(value) + u"\u00A0" + std::u16string(unitText(q.unit, language));
}

// What the checker compares: a temperature in kelvin, whatever unit it is asked in.
double compared(const Problem &p, double value)
{
    // The relative tolerance needs a scale with a true zero. An expected 100 °C is judged as
    // 373.15 K, which allows about 1.87 degrees; half a percent of the bare 100 would allow only
    // 0.5.
    return isTemperature(p.asked.field) && p.asked.unit == Unit::Celsius ? value + kCelsiusOffset : value;
}

// Half the width of the band accepted around a value, in the scale of compared(). It depends on
// the target value, not on the pupil's answer.
double tolerance(const Problem &p, double value)
{
    return kTolerance * std::abs(compared(p, value));
}

bool near(const Problem &p, double answer, double target)
{
    // The edge itself passes: 40,2 for 40 is right, whatever the binary fractions make of it.
    return std::abs(compared(p, answer) - compared(p, target)) <= tolerance(p, target) * (1 + 1e-9);
}

// A draft of a problem: the values a level's kind of problem draws, before the model has
// computed its answer.
struct Draft {
    // Copied into the problem as it is; problemText takes an engine's sentence only at level 4.
    int level;
    // An index in the Engine enum at level 4, and −1 at the other levels.
    int engine;
    Problem::Given first;
    Problem::Given second;
    Quantity asked;
};

// The calculator's variants are named after the two quantities given, so the one asked selects the
// variant that leaves it out: η asked means T₁ and T₂ are given.
calc::TCalcVariant variantFor(Field asked)
{
    switch (asked) {
    case Field::E: return calc::cvT1T2;
    case Field::T2: return calc::cvT1E;
    case Field::T1: break;
    }
    return calc::cvT2E;
}

// Whether an answer could match two of the right answer and the mistakes: then the draw is
// taken again, so that every verdict names one thing. They must stand twice the tolerances
// apart, so that a value typed a little off still matches one alone.
bool unambiguous(const Problem &p)
{
    // Needs p.expected, T1, T2 and E already set, since mistaken() computes from them; make()
    // therefore calls this last.
    std::vector<double> values{p.expected};
    for (Mistake m : kMistakes) {
        if (const std::optional<double> v = mistaken(p, m))
            values.push_back(*v);
    }
    // Every pair is compared, mistakes with each other too, because check() must name one mistake
    // and not merely tell right from wrong.
    for (std::size_t i = 0; i < values.size(); ++i) {
        for (std::size_t j = i + 1; j < values.size(); ++j) {
            const double apart = std::abs(compared(p, values[i]) - compared(p, values[j]));
            // For η = 49.6 the bare ratio T₂/T₁ is 50.4. They stand 0.8 apart, but the tolerances
            // 0.248 and 0.252 demand more than 1.0, so the draw is refused.
            if (apart <= 2 * (tolerance(p, values[i]) + tolerance(p, values[j])))
                return false;
        }
    }
    return true;
}

// Turns a draft into a finished problem, or returns nothing when the draw has to be taken again.
// It makes no random draws itself, so a refusal costs the stream only what the draft used.
std::optional<Problem> make(const Draft &d)
{
    Problem p;
    p.level = d.level;
    p.engine = d.engine;
    p.given = {d.first, d.second};
    p.asked = d.asked;
    p.variant = variantFor(d.asked.field);
    // Each given value goes through text and the calculator's own reader, so the model gets the
    // number it would get from someone typing it in. Temperatures are passed in kelvin even when
    // the problem states them in degrees Celsius.
    for (const Problem::Given &g : p.given) {
        const double value = calc::ReadFieldValue(g.quantity.field == Field::E ? tenthsText(g.tenths) : kelvinText(g));
        (g.quantity.field == Field::T1 ? p.T1 : g.quantity.field == Field::T2 ? p.T2 : p.E) = value;
    }
    // Zero stands for an efficiency that is not given. A given one must lie between 5 and 80 %,
    // because rounding in etaFor or close temperatures can leave the useful range.
    if (p.E != 0 && (p.E < 5 || p.E > 80))
        return std::nullopt;
    // Only when both temperatures are given: the heater must be at least 50 K hotter than the
    // cooler. This also refuses draws from overlapping ranges in which the cooler came out hotter.
    if (givenOf(p, Field::T1) && givenOf(p, Field::T2) && p.T1 - p.T2 < 50)
        return std::nullopt;
    const calc::TEvaluation result = calc::Evaluate(p.variant, p.T1, p.T2, p.E);
    if (result.kind != calc::rkNumber)
        return std::nullopt;
    p.digits = result.digits;
    if (isTemperature(p.asked.field)) {
        // From here the limits are whole hundredths of a kelvin, so an asked temperature must lie
        // between 200 K and 4000 K.
        const long long kelvin = hundredthsOf(result.digits);
        if (kelvin > 400000 || kelvin < 20000)
            return std::nullopt;
        if (p.asked.unit == Unit::Celsius) {
            // An answer in degrees Celsius must be at least 1 °C, which keeps it positive and so
            // possible to type.
            if (kelvin - kZeroCelsius < 100)
                return std::nullopt;
            // The model answers in kelvin, and the problem keeps its digits in the asked unit:
            // 463.89 K is 46389, less 27315 is 19074, stored as "190.74". solution() reverses this
            // step.
            p.digits = calc::FormatTwoDecimals((long double)(kelvin - kZeroCelsius) / 100);
        }
    }
    // Read back from the rounded digits, so the checker compares with exactly the number that the
    // feedback and the solution show.
    p.expected = calc::ReadFieldValue(p.digits);
    if (!(p.expected > 0) || !unambiguous(p))
        return std::nullopt;
    return p;
}

// Division rounded to the nearest whole, halves upwards: 7 / 2 becomes (14 + 2) / 4 = 4. Holds for
// a numerator that is not negative and a positive denominator.
int rounded(long long numerator, long long denominator)
{
    return int((2 * numerator + denominator) / (2 * denominator));
}

// η in tenths of a percent that gives `target` (hundredths of a kelvin) for the temperature
// asked from the one given; half the time a whole percent, as textbooks mostly give it.
int etaFor(Field asked, long long given, long long target, Random &random)
{
    // η = (T₁ − T₂) / T₁, with the hotter one as divisor: that is the given when T₂ is asked and
    // the target when T₁ is asked. From T₁ = 812 K and a target of 300 K, 1000 · 51200 / 81200
    // rounds to 631, that is 63.1 %. The ranges drawn never put the target on the wrong side, so η
    // is not negative.
    int tenths = asked == Field::T2 ? rounded(1000 * (given - target), given) : rounded(1000 * (target - given), target);
    // Rounds to a whole percent: 631 becomes 630 and 635 becomes 640. The coin is drawn on every
    // call, whichever way it falls, so the draws after it stay in step.
    if (random.next() % 2)
        tenths = (tenths + 5) / 10 * 10;
    return tenths;
}

long long hundredthsKelvin(int whole, Unit unit)
{
    // 30 °C gives 3000 + 27315 = 30315, and 300 K gives 30000.
    return whole * 100LL + (unit == Unit::Celsius ? kZeroCelsius : 0);
}

// A temperature given, drawn whole in [low, high] of its unit.
Problem::Given temperature(Field field, Unit unit, int low, int high, Random &random)
{
    // Drawn as a whole degree but stored in tenths, as every given value is: 812 becomes 8120.
    return {{field, unit}, random.between(low, high) * 10};
}

// A problem giving one temperature and η, asking the other temperature: η is drawn so that
// the asked one comes out near a value drawn in [low, high] of the asked unit.
Draft fromEta(int level, int engine, Problem::Given given, Quantity asked, int low, int high, Random &random)
{
    // The target only steers η. The true answer is computed later by the model from the rounded η,
    // so it lands near the target and not exactly on it.
    const long long target = hundredthsKelvin(random.between(low, high), asked.unit);
    // Dividing by ten loses nothing, because temperature() draws whole degrees only.
    const long long from = hundredthsKelvin(given.tenths / 10, given.quantity.unit);
    const int eta = etaFor(asked.field, from, target, random);
    return {level, engine, given, {{Field::E, Unit::Percent}, eta}, asked};
}

Draft twoTemperatures(int level, int engine, Unit heater, int heaterLow, int heaterHigh, Unit cooler, int coolerLow,
                      int coolerHigh, Random &random)
{
    // Drawn in separate statements so that the heater always comes first. As arguments of one call
    // the order would be up to the compiler, and the same code could then give different problems.
    const Problem::Given t1 = temperature(Field::T1, heater, heaterLow, heaterHigh, random);
    const Problem::Given t2 = temperature(Field::T2, cooler, coolerLow, coolerHigh, random);
    return {level, engine, t1, t2, {Field::E, Unit::Percent}};
}

constexpr Quantity kEta{Field::E, Unit::Percent};

// The real engines of level 4, with values as they run.
enum Engine { SteamTurbine, CarEngine, Geothermal, ShipDiesel, Nuclear, SolarThermal, GasTurbine, Stirling, kEngines };

const Message &engineMessage(int engine)
{
    // The pointers stand in the order of the Engine enum and are indexed without a check, so a new
    // engine needs its text at the same place and the caller must pass a value below kEngines.
    static const Message *const messages[kEngines] = {&kSteamTurbine, &kCarEngine, &kGeothermal, &kShipDiesel,
                                                      &kNuclear, &kSolarThermal, &kGasTurbine, &kStirling};
    return *messages[engine];
}

// The two numbers after each unit are the range drawn, in that unit. An engine either gives both
// temperatures and asks η, or gives one with η and asks the other, for which the last two numbers
// are the target's range.
Draft engineDraft(int engine, Random &random)
{
    switch (Engine(engine)) {
    case SteamTurbine: return twoTemperatures(4, engine, Unit::Celsius, 480, 600, Unit::Celsius, 20, 40, random);
    case CarEngine: return twoTemperatures(4, engine, Unit::Kelvin, 2100, 2700, Unit::Kelvin, 265, 310, random);
    case Geothermal: return twoTemperatures(4, engine, Unit::Celsius, 120, 250, Unit::Celsius, 10, 35, random);
    case ShipDiesel:
        return fromEta(4, engine, temperature(Field::T2, Unit::Celsius, 5, 25, random), {Field::T1, Unit::Celsius}, 500,
                       1000, random);
    case Nuclear:
        return fromEta(4, engine, temperature(Field::T1, Unit::Celsius, 270, 320, random), {Field::T2, Unit::Kelvin}, 295,
                       320, random);
    case SolarThermal: return twoTemperatures(4, engine, Unit::Celsius, 380, 565, Unit::Kelvin, 285, 315, random);
    case GasTurbine:
        return fromEta(4, engine, temperature(Field::T2, Unit::Kelvin, 275, 305, random), {Field::T1, Unit::Kelvin}, 1200,
                       1700, random);
    case Stirling:
        return fromEta(4, engine, temperature(Field::T1, Unit::Celsius, 500, 800, random), {Field::T2, Unit::Celsius}, 25,
                       90, random);
    case kEngines: break;
    }
    // Not reached for the indices that round() shuffles, which run from 0 to kEngines − 1.
    return {};
}

// The kinds of problem of levels 1 to 3, a round taking its problems' kinds in a shuffled
// order so that a round of level 2 asks in both directions and one of level 3 has each kind.
enum class Shape { Eta, T2FromT1, T1FromT2, T2FromT1Celsius, T1FromT2Celsius };

Draft shapeDraft(int level, Shape shape, Random &random)
{
    // Level 3 states its temperatures in degrees Celsius and level 2 in kelvin. The shape alone
    // decides the unit asked, so T2FromT1 at level 3 gives Celsius and asks for kelvin.
    const bool celsius = level == 3;
    const Unit given = celsius ? Unit::Celsius : Unit::Kelvin;
    switch (shape) {
    case Shape::Eta:
        if (celsius)
            return twoTemperatures(level, -1, Unit::Celsius, 100, 1200, Unit::Celsius, 5, 60, random);
        return twoTemperatures(level, -1, Unit::Kelvin, 400, 1800, Unit::Kelvin, 270, 450, random);
    case Shape::T2FromT1:
    case Shape::T2FromT1Celsius: {
        const Quantity asked{Field::T2, shape == Shape::T2FromT1Celsius ? Unit::Celsius : Unit::Kelvin};
        const Problem::Given t1 = celsius ? temperature(Field::T1, given, 150, 1200, random)
                                          : temperature(Field::T1, given, 450, 1800, random);
        if (asked.unit == Unit::Celsius)
            return fromEta(level, -1, t1, asked, 5, 80, random);
        // The target is in kelvin at both levels, but level 3 uses the narrower range from 280 to
        // 360 K, which stays below its coolest heater, 150 °C or 423.15 K.
        return fromEta(level, -1, t1, asked, celsius ? 280 : 260, celsius ? 360 : 450, random);
    }
    case Shape::T1FromT2:
    case Shape::T1FromT2Celsius: {
        const Quantity asked{Field::T1, shape == Shape::T1FromT2Celsius ? Unit::Celsius : Unit::Kelvin};
        const Problem::Given t2 = celsius ? temperature(Field::T2, given, 5, 40, random)
                                          : temperature(Field::T2, given, 260, 400, random);
        if (asked.unit == Unit::Celsius)
            return fromEta(level, -1, t2, asked, 150, 1000, random);
        // Both lower bounds lie at or above the warmest cooler: 420 K against 40 °C (313.15 K) at
        // level 3, and 400 K against 400 K at level 2.
        return fromEta(level, -1, t2, asked, celsius ? 420 : 400, celsius ? 1300 : 2000, random);
    }
    }
    return {};
}

template <typename T, std::size_t N>
void shuffle(std::array<T, N> &items, Random &random)
{
    // Fisher–Yates from the end: each place takes one of the items not yet placed, itself
    // included. It draws exactly N − 1 numbers, and N must be at least 1 because the index is
    // unsigned.
    for (std::size_t i = N - 1; i > 0; --i)
        std::swap(items[i], items[std::size_t(random.between(0, int(i)))]);
}

} // namespace

Random::Random(std::uint64_t seed)
    : m_state(seed)
{
}

std::uint32_t Random::next()
{
    // splitmix64: a 64-bit counter scrambled by shifts and multiplications.
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    // Unsigned arithmetic wraps by definition, so the same seed gives the same numbers on every
    // platform.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // Only the upper 32 of the 64 scrambled bits are handed out.
    return std::uint32_t((z ^ (z >> 31)) >> 32);
}

// Both ends are included: between(5, 25) can give 5 and 25. An empty or single-value range returns
// low without drawing, so it does not advance the stream.
int Random::between(int low, int high)
{
    if (high <= low)
        return low;
    return low + int(next() % std::uint32_t(high - low + 1));
}

// Draws a whole round. The result depends on the level and the code alone, which is what lets a
// class share a code; nothing else may feed the stream.
std::vector<Problem> round(int level, std::uint32_t code)
{
    level = std::clamp(level, 1, kLevels);
    // Multiplying by 8 leaves room for the level, so no two pairs of code and level share a seed:
    // code 4821 at level 3 gives 38568 + 3 = 38571.
    Random random(std::uint64_t(code) * 8 + std::uint64_t(level));
    std::array<int, kProblemsPerRound> kinds{};
    if (level == 4) {
        std::array<int, kEngines> engines{};
        for (int i = 0; i < kEngines; ++i)
            engines[std::size_t(i)] = i;
        shuffle(engines, random);
        // The first places of a shuffled list of all engines, so no engine comes twice in a round.
        // There must be at least as many engines as problems.
        std::copy_n(engines.begin(), kProblemsPerRound, kinds.begin());
    } else if (level == 3) {
        kinds = {int(Shape::Eta), int(Shape::T2FromT1), int(Shape::T1FromT2), int(Shape::T2FromT1Celsius),
                 int(Shape::T1FromT2Celsius)};
        shuffle(kinds, random);
    } else if (level == 2) {
        // Two of each direction are certain and a coin decides the last, so a pupil cannot tell
        // from the earlier problems which direction comes at the end.
        kinds = {int(Shape::T2FromT1), int(Shape::T1FromT2), int(Shape::T2FromT1), int(Shape::T1FromT2),
                 int(random.next() % 2 ? Shape::T2FromT1 : Shape::T1FromT2)};
        shuffle(kinds, random);
    } else {
        kinds.fill(int(Shape::Eta));
    }
    std::vector<Problem> problems;
    for (int kind : kinds) {
        // A draw that the limits or the mistakes' rule reject is drawn again from the same
        // stream, so that the same code always ends at the same problem.
        for (;;) {
            // kind is an Engine at level 4 and a Shape at the others. The loop has no limit on
            // attempts, so every range in the drafts must leave draws that make() accepts; a range
            // that never passes would hang here.
            const Draft d = level == 4 ? engineDraft(kind, random) : shapeDraft(level, Shape(kind), random);
            if (std::optional<Problem> p = make(d)) {
                problems.push_back(std::move(*p));
                break;
            }
        }
    }
    return problems;
}

std::u16string problemText(const Problem &problem, Language language)
{
    // The quantity not given stays empty, and the emptiness later tells which sentence fits.
    std::u16string heater, cooler, eta;
    for (const Problem::Given &g : problem.given) {
        const std::u16string value = phrase(g.quantity, shown(tenthsText(g.tenths), language), language);
        (g.quantity.field == Field::T1 ? heater : g.quantity.field == Field::T2 ? cooler : eta) = value;
    }
    const auto values = [&](const Message &m) {
        return fill(translate(language, m), {{u"heater", heater}, {u"cooler", cooler}, {u"eta", eta}});
    };
    // An engine's sentence already contains its question, so it is returned alone. The index is
    // checked here because engineMessage does not check it.
    if (problem.level == 4 && problem.engine >= 0 && problem.engine < kEngines)
        return values(engineMessage(problem.engine));
    // Exactly two of the three are given: without η they are the two temperatures, and with it the
    // heater's text tells the remaining two cases apart.
    const Message &given = !eta.empty() ? (!heater.empty() ? kGivenHeaterEta : kGivenCoolerEta) : kGivenHeaterCooler;
    const bool celsius = problem.asked.unit == Unit::Celsius;
    const Message &asked = problem.asked.field == Field::E  ? kAskEta
                           : problem.asked.field == Field::T1 ? (celsius ? kAskT1Celsius : kAskT1Kelvin)
                                                              : (celsius ? kAskT2Celsius : kAskT2Kelvin);
    return values(given) + u" " + tr(language, asked);
}

std::u16string_view unitText(Unit unit, Language language)
{
    switch (unit) {
    case Unit::Kelvin: return translate(language, words::kKelvin);
    case Unit::Celsius: return translate(language, kCelsius);
    case Unit::Percent: break;
    }
    return translate(language, words::kPercent);
}

// The answer a pupil would get by making the given mistake, in the asked unit, or nothing if the
// mistake cannot occur in this problem. make() uses it to refuse ambiguous draws and check() to
// explain a wrong answer, so both work from the same numbers.
std::optional<double> mistaken(const Problem &p, Mistake mistake)
{
    // The number as printed in the problem, whatever its unit. The pointer is not checked for
    // null, so it may be called only for a field that is given.
    const auto stated = [&](Field f) { return givenOf(p, f)->tenths / 10.0; };
    const double fraction = p.E / 100;
    const bool celsiusAsked = p.asked.unit == Unit::Celsius;
    // A temperature in kelvin, in the asked unit.
    const auto asAsked = [&](double kelvin) { return celsiusAsked ? kelvin - kCelsiusOffset : kelvin; };
    std::optional<double> value;
    if (p.asked.field == Field::E) {
        switch (mistake) {
        // The printed numbers are put in unconverted: 500 °C and 30 °C give (1 − 30/500) · 100 =
        // 94, where the right answer is 60.79.
        case Mistake::CelsiusAsKelvin:
            if (givesCelsius(p))
                value = (1 - stated(Field::T2) / stated(Field::T1)) * 100;
            break;
        // For T₁ = 800 K and T₂ = 480 K the answer is 40. This mistake then gives 0.4, the bare
        // ratio 60 and division by T₂ 66.67.
        case Mistake::Fraction: value = p.expected / 100; break;
        case Mistake::RatioOnly: value = p.T2 / p.T1 * 100; break;
        case Mistake::DividedByT2: value = (p.T1 - p.T2) / p.T2 * 100; break;
        // Swapped, η comes out negative, which the field cannot take.
        default: break;
        }
    } else {
        const bool t2Asked = p.asked.field == Field::T2;
        const Field from = t2Asked ? Field::T1 : Field::T2;
        const double given = t2Asked ? p.T1 : p.T2;
        // Brings the right answer back to kelvin, so that the two mistakes of scale below can be
        // derived from one number.
        const double kelvin = celsiusAsked ? p.expected + kCelsiusOffset : p.expected;
        switch (mistake) {
        // With 500 °C, η = 40 % and T₂ asked, this gives 500 · 0.6 = 300, while the right value is
        // 773.15 · 0.6 = 463.89 K.
        case Mistake::CelsiusAsKelvin:
            // The number as it stands put into the formula, and what comes out taken as the answer.
            if (givenOf(p, from)->quantity.unit == Unit::Celsius)
                value = t2Asked ? stated(from) * (1 - fraction) : stated(from) / (1 - fraction);
            break;
        // With T₁ = 800 K and η = 40 %, T₂ should be 480; exchanging the two gives 800 / 0.6 =
        // 1333.33.
        case Mistake::Swapped:
            // The given temperature put in for the other one.
            value = asAsked(t2Asked ? given / (1 - fraction) : given * (1 - fraction));
            break;
        case Mistake::OnePlusEta:
            // The wrong formula exists only for T₁: from T₂ = 480 K and 40 % it gives 480 · 1.4 =
            // 672 in place of 800.
            if (!t2Asked)
                value = asAsked(given * (1 + fraction));
            break;
        case Mistake::KelvinForCelsius:
            if (celsiusAsked)
                value = kelvin;
            break;
        case Mistake::CelsiusForKelvin:
            // Only when the problem mentions degrees Celsius at all; in one purely in kelvin
            // nobody would end in the other scale.
            if (!celsiusAsked && givesCelsius(p))
                value = kelvin - kCelsiusOffset;
            break;
        default: break;
        }
    }
    // A value the field cannot take, zero or below, is no answer a pupil gives.
    if (value && !(*value > 0))
        return std::nullopt;
    return value;
}

// Grades one answer without changing anything. Points and tries belong to Session::checkAnswer, so
// the same answer can be checked again with the same result.
Verdict check(const Problem &problem, std::u16string_view answer)
{
    const std::u16string text = pastedText(answer);
    // Nothing but spaces and tabs, or no text at all, leaves before any grading.
    if (text.find_first_not_of(u" \t") == std::u16string::npos)
        return {};
    // A text such as a lone separator holds no number. It counts as wrong whatever value the
    // reader makes of it.
    const bool digits = std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
    const double value = calc::ReadFieldValue(toUtf8(text));
    if (!digits || !std::isfinite(value))
        return {Verdict::Outcome::Wrong};
    // The right answer is tested before the mistakes. Since unambiguous() kept their bands apart,
    // at most one value can match, and the order of the mistakes does not affect the verdict.
    if (near(problem, value, problem.expected))
        return {Verdict::Outcome::Right};
    for (Mistake m : kMistakes) {
        if (const std::optional<double> v = mistaken(problem, m); v && near(problem, value, *v))
            return {Verdict::Outcome::Wrong, m};
    }
    return {Verdict::Outcome::Wrong};
}

// Builds the steps in the order a pupil writes them: given temperatures to kelvin, the formula
// with numbers, and the result back to degrees Celsius if asked so. That is one line at least, and
// three when both givens of an η problem are in Celsius.
std::vector<std::u16string> solution(const Problem &p, Language language)
{
    std::vector<std::u16string> lines;
    const auto celsiusSymbol = [](Field f) { return symbol({f, Unit::Celsius}); };
    const auto kelvinSymbol = [](Field f) { return symbol({f, Unit::Kelvin}); };
    // Indexed by int(Field), so T1 and T2 must keep the values 0 and 1. The entry of the quantity
    // asked stays empty.
    std::u16string kelvin[2];   // T₁ and T₂ in kelvin as the formula line writes them
    std::u16string eta;
    for (const Problem::Given &g : p.given) {
        const Field f = g.quantity.field;
        if (f == Field::E) {
            eta = shown(tenthsText(g.tenths), language);
            continue;
        }
        kelvin[int(f)] = shown(kelvinText(g), language);
        if (g.quantity.unit == Unit::Celsius)
            lines.push_back(fill(translate(language, kToKelvin), {{u"T", kelvinSymbol(f)},
                                                                  {u"t", celsiusSymbol(f)},
                                                                  {u"celsius", shown(tenthsText(g.tenths), language)},
                                                                  {u"kelvin", kelvin[int(f)]}}));
    }
    const bool celsiusAsked = p.asked.unit == Unit::Celsius;
    // The formula line needs kelvin, so the subtraction made in make() is undone in whole
    // hundredths: "190.74" gives 19074 + 27315 = 46389, written "463.89".
    const std::string askedKelvin = celsiusAsked ? hundredthsText(hundredthsOf(p.digits) + kZeroCelsius) : p.digits;
    const std::u16string t1 = p.asked.field == Field::T1 ? shown(askedKelvin, language) : kelvin[int(Field::T1)];
    const std::u16string t2 = p.asked.field == Field::T2 ? shown(askedKelvin, language) : kelvin[int(Field::T2)];
    if (p.asked.field == Field::E) {
        lines.push_back(fill(translate(language, words::kFormulaEWorked),
                             {{u"T2", t2}, {u"T1", t1}, {u"eta", shown(p.digits, language)}}));
        return lines;
    }
    // η as a fraction, as the diagram writes it: "35" -> "0.35", "37.5" -> "0.375".
    const int tenths = givenOf(p, Field::E)->tenths;
    // A whole percent is written from its percents and needs two places; one with a tenth is
    // written from its tenths and needs three. This avoids a trailing zero, as in "0.350".
    std::string fraction = tenths % 10 == 0 ? std::to_string(tenths / 10) : std::to_string(tenths);
    const std::size_t places = tenths % 10 == 0 ? 2 : 3;
    // Fills up with zeros in front: 5 % gives "5" and then "0.05", and 6.3 % gives "63" and then
    // "0.063". The min keeps the unsigned subtraction from wrapping. It relies on η being below
    // 100 %.
    fraction = "0." + std::string(places - std::min(places, fraction.size()), '0') + fraction;
    const Message &worked = p.asked.field == Field::T2 ? words::kFormulaT2Worked : words::kFormulaT1Worked;
    lines.push_back(fill(translate(language, worked), {{u"T1", t1}, {u"T2", t2}, {u"fraction", shown(fraction, language)}}));
    if (celsiusAsked)
        lines.push_back(fill(translate(language, kToCelsius), {{u"t", celsiusSymbol(p.asked.field)},
                                                               {u"T", kelvinSymbol(p.asked.field)},
                                                               {u"kelvin", shown(askedKelvin, language)},
                                                               {u"celsius", shown(p.digits, language)}}));
    return lines;
}

std::u16string mistakeText(Mistake mistake, Language language)
{
    if (mistake == Mistake::None)
        return {};
    return tr(language, mistakeMessage(mistake));
}

// Both sides are multiplied out, so no division rounds a limit. Out of 10 points, 10 is Excellent,
// 8 and 9 are Good, 5 to 7 are Fair, and 4 or fewer are Poor.
Grade grade(int points)
{
    // In whole points against the percentages: more than 95 %, more than 75 %, at least half.
    if (points * 100 > 95 * kMaxPoints)
        return Grade::Excellent;
    if (points * 100 > 75 * kMaxPoints)
        return Grade::Good;
    if (points * 100 >= 50 * kMaxPoints)
        return Grade::Fair;
    return Grade::Poor;
}

std::u16string_view verdict(int points, Language language)
{
    switch (grade(points)) {
    case Grade::Excellent: return translate(language, kExcellent);
    case Grade::Good: return translate(language, kGood);
    case Grade::Fair: return translate(language, kFair);
    case Grade::Poor: break;
    }
    return translate(language, kPoor);
}

// Lists the practice's messages for translation. The list is built on the first call and not
// changed afterwards, so the span stays valid. A new message outside the panel's table has to be
// added to one of the lists here.
std::span<const Message> practiceMessages()
{
    static const std::vector<Message> all = [] {
        std::vector<Message> m{kTitle, kPracticeButton, kCalculatorButton};
        for (const Control &c : kControls) {
            for (const Message *row : {&c.text, &c.accessibleName, &c.description}) {
                // Many rows lack one of the three texts, as a field has no caption of its own;
                // those empty messages are left out.
                if (!row->czech.empty())
                    m.push_back(*row);
            }
        }
        for (const Message *w : {&kCelsius, &kGivenHeaterCooler, &kGivenHeaterEta, &kGivenCoolerEta, &kAskEta,
                                 &kAskT1Kelvin, &kAskT1Celsius, &kAskT2Kelvin, &kAskT2Celsius})
            m.push_back(*w);
        for (int e = 0; e < kEngines; ++e)
            m.push_back(engineMessage(e));
        for (const Message *w : {&kToKelvin, &kToCelsius, &kRight, &kWrong, &kTryAgain, &kEmpty, &kRoundEnd,
                                 &kInterrupted, &kCounter, &kPoints, &kExcellent, &kGood, &kFair, &kPoor})
            m.push_back(*w);
        for (Mistake mistake : kMistakes)
            m.push_back(mistakeMessage(mistake));
        // Each once, in the order first met.
        std::vector<Message> once;
        // Messages count as the same when text and context agree. The field's name "Odpověď"
        // repeats its caption, for example. The first one met is kept, with its note.
        for (const Message &message : m) {
            if (std::none_of(once.begin(), once.end(), [&](const Message &seen) {
                    return seen.czech == message.czech && seen.context == message.context;
                }))
                once.push_back(message);
        }
        return once;
    }();
    return all;
}

std::span<const Control> controls()
{
    return kControls;
}

// The role must have a row in the table, since what is found is dereferenced directly. For a role
// with several rows the first one counts.
const Control &control(Role role)
{
    return *std::find_if(std::begin(kControls), std::end(kControls), [role](const Control &c) { return c.role == role; });
}

namespace {

// The room a row's words have: a button's frame and a radio button's circle take their part.
int roomOf(const Control &c)
{
    // A button 124 px wide leaves 112 for its words, and a radio button 150 px wide leaves 124.
    switch (c.kind) {
    case Kind::Button: return c.rect.width - 12;
    case Kind::Radio: return c.rect.width - 26;
    default: break;
    }
    return c.rect.width;
}

// The largest size up to the row's own at which every text fits its room on one line.
int fittedPixels(const Control &c, std::initializer_list<std::u16string_view> texts)
{
    // A copy, which the loop shrinks and the lambda sees by reference, so each test measures at
    // the current size.
    panel::FontSpec font = panel::fontSpec(c.font);
    const int room = roomOf(c);
    const auto fits = [&] {
        return std::all_of(texts.begin(), texts.end(), [&](std::u16string_view t) { return panel::width(font, t) <= room; });
    };
    // Stops at 8 pixels even if a text is still too wide, so the loop ends for any translation.
    while (font.pixels > 8 && !fits())
        --font.pixels;
    return font.pixels;
}

// How many lines a text takes in a width, broken at its spaces as the faces break a label's
// words (a no-break space holds a quantity's symbol, value and unit together).
int wrappedLines(panel::FontSpec font, std::u16string_view text, int width)
{
    const int space = panel::width(font, u" ");
    // An empty text still takes one line, and so does an empty paragraph between two line breaks.
    int lines = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(u'\n', start), text.size());
        const std::u16string_view paragraph = text.substr(start, end - start);
        ++lines;
        // −1 marks a line with no word yet, so its first word gets no space in front and is placed
        // even when wider than the line. Such a word is counted as one line, not broken.
        int x = -1;
        std::size_t at = 0;
        while (at <= paragraph.size()) {
            const std::size_t blank = std::min(paragraph.find(u' ', at), paragraph.size());
            const int word = panel::width(font, paragraph.substr(at, blank - at));
            if (x < 0) {
                // With a width of 100, a space of 5 and words of 60, 30 and 20, the first two take
                // 95 and stay together; the third would reach 120 and starts a second line.
                x = word;
            } else if (x + space + word <= width) {
                x += space + word;
            } else {
                ++lines;
                x = word;
            }
            at = blank + 1;
        }
        start = end + 1;
    }
    return lines;
}

// The largest size up to the row's own at which every text fits the row's box, broken into
// lines; a line's height is the typeface's, and a few pixels stay free for the faces' margins.
int fittedLines(const Control &c, const std::vector<std::u16string> &texts)
{
    panel::FontSpec font = panel::fontSpec(c.font);
    const auto fits = [&] {
        // Counted anew for each size, because a smaller typeface fits more lines. Only whole lines
        // count: at 24 px each, a box 122 px high holds 5.
        const int lines = c.rect.height / panel::line(font).height;
        return std::all_of(texts.begin(), texts.end(),
                           [&](const std::u16string &t) { return wrappedLines(font, t, c.rect.width - 8) <= lines; });
    };
    while (font.pixels > 8 && !fits())
        --font.pixels;
    return font.pixels;
}

// The longest texts the problem and the feedback show in a language, from the rounds of a few
// codes: every level's problems, and the longest feedback, a second wrong answer with the
// longest mistake named, the solution, and the round's end with the longest verdict.
std::vector<std::u16string> sampleProblems(Language language)
{
    std::vector<std::u16string> texts;
    // Fixed codes, so the size found for a language is the same on every run. They are drawn by
    // the same round() that the pupil's problems come from.
    for (std::uint32_t code : {0u, 4821u, 999999u}) {
        for (int level = 1; level <= kLevels; ++level) {
            for (const Problem &p : round(level, code))
                texts.push_back(problemText(p, language));
        }
    }
    return texts;
}

std::vector<std::u16string> sampleFeedback(Language language)
{
    std::u16string mistake, verdictText;
    for (Mistake m : kMistakes) {
        const std::u16string text = mistakeText(m, language);
        // Compared by width in pixels rather than by number of characters, since letters differ in
        // width. A tie keeps the one found first.
        if (panel::width(panel::fontSpec(panel::Font::Narrow21), text) > panel::width(panel::fontSpec(panel::Font::Narrow21), mistake))
            mistake = text;
    }
    // One score for each grade: out of 10 points these are Poor, Fair, Good and Excellent. New
    // limits in grade() need matching scores here.
    for (int points : {0, 5, 8, 10}) {
        const std::u16string_view v = verdict(points, language);
        if (panel::width(panel::fontSpec(panel::Font::Narrow21), v) > panel::width(panel::fontSpec(panel::Font::Narrow21), verdictText))
            verdictText = std::u16string(v);
    }
    const std::u16string max = toUtf16(std::to_string(kMaxPoints));
    // Takes the full score, the widest one, together with the longest verdict even if grade()
    // would not pair them, so the estimate covers either.
    const std::u16string end = fill(translate(language, kRoundEnd), {{u"points", max}, {u"max", max}}) + u" " + verdictText;
    std::vector<std::u16string> texts;
    for (std::uint32_t code : {0u, 4821u}) {
        for (int level = 1; level <= kLevels; ++level) {
            for (const Problem &p : round(level, code)) {
                // Puts the text together as checkAnswer() and complete() do after a second wrong
                // answer. A change in their layout has to be repeated here, or the size is fitted
                // to the wrong text.
                std::u16string text = tr(language, kWrong) + u" " + mistake;
                for (const std::u16string &line : solution(p, language))
                    text += u"\n" + line;
                texts.push_back(text + u"\n" + end);
            }
        }
    }
    return texts;
}

} // namespace

// Gives the panel's rows in the order of the table, with their texts and fitted sizes. Each call
// draws and measures the sample rounds again, so the result is worth keeping for a language.
Description describe(Language language)
{
    Description d{language, tr(language, kTitle), {}};
    // The longest texts the counter and the points show.
    const std::u16string count = toUtf16(std::to_string(kProblemsPerRound));
    const std::u16string max = toUtf16(std::to_string(kMaxPoints));
    const std::u16string counter = fill(translate(language, kCounter), {{u"n", count}, {u"count", count}});
    const std::u16string points = fill(translate(language, kPoints), {{u"points", max}, {u"max", max}});
    // The view keeps a pointer to the row in the constant table. A row without an accessible name
    // of its own is named by its visible text.
    for (const Control &c : kControls) {
        ControlView v{&c, panel::fontSpec(c.font).pixels, tr(language, c.text),
                      tr(language, c.accessibleName.czech.empty() ? c.text : c.accessibleName), tr(language, c.description)};
        // The counter, points and unit captions are empty in the table and filled during the
        // round. They must be caught before the general caption branch, which would fit an empty
        // text. Input fields match no branch and keep their own size.
        if (c.role == Role::Counter)
            v.pixels = fittedPixels(c, {counter});
        else if (c.role == Role::Points)
            v.pixels = fittedPixels(c, {points});
        else if (c.role == Role::Unit)
            v.pixels = fittedPixels(c, {unitText(Unit::Kelvin, language), unitText(Unit::Celsius, language),
                                        unitText(Unit::Percent, language)});
        else if (c.kind == Kind::Caption || c.kind == Kind::Button || c.kind == Kind::Radio)
            v.pixels = fittedPixels(c, {v.text});
        else if (c.role == Role::Problem)
            v.pixels = fittedLines(c, sampleProblems(language));
        else if (c.role == Role::Feedback)
            v.pixels = fittedLines(c, sampleFeedback(language));
        d.controls.push_back(std::move(v));
    }
    return d;
}

Session::Session(Language language, std::uint32_t entropy, std::optional<std::uint32_t> code)
    : m_language(language)
{
    startRound(code ? *code : entropy % kCodes);
}

// Accepts only the digits 0 to 9 and allows leading zeros: "0042" gives 42. The length is checked
// first, so the number cannot grow past what that many digits hold.
std::optional<std::uint32_t> Session::parseCode(std::u16string_view text)
{
    if (text.empty() || text.size() > std::size_t(kCodeDigits))
        return {};
    std::uint32_t code = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            return {};
        code = code * 10 + std::uint32_t(c - u'0');
    }
    return code;
}

void Session::startRound(std::uint32_t code)
{
    // Codes wrap round, so going on from the last one leads to code 0. Reducing here covers every
    // caller.
    m_code = code % kCodes;
    // Uses m_level, so a caller that changes the level must do so before starting the round.
    m_problems = round(m_level, m_code);
    m_index = m_points = m_tries = 0;
    m_done = m_finished = false;
    m_answer.clear();
    m_caret = 0;
    // The field shows the code in its plain form, without leading zeros.
    m_codeText = toUtf16(std::to_string(m_code));
    m_feedback.clear();
}

// Describes the current state and changes nothing. The one-off signals (speech, sounds, keeping
// the selection) are set by the caller on the copy it returns.
Snapshot Session::snapshot() const
{
    Snapshot s;
    s.level = m_level;
    s.code = m_codeText;
    s.codeCaret = int(m_codeText.size());
    s.problem = m_index;
    s.points = m_points;
    s.finished = m_finished;
    // The index stays in range because nextProblem advances only while the round is unfinished. It
    // counts from 0, and the counter shown to the pupil from 1.
    const Problem &p = m_problems[std::size_t(m_index)];
    s.problemText = problemText(p, m_language);
    s.answer = m_answer;
    s.answerCaret = m_caret;
    s.answerReadOnly = m_done;
    s.unit = std::u16string(unitText(p.asked.unit, m_language));
    s.counter = fill(translate(m_language, kCounter), {{u"n", toUtf16(std::to_string(m_index + 1))},
                                                       {u"count", toUtf16(std::to_string(kProblemsPerRound))}});
    s.pointsText = pointsText(m_points);
    s.feedback = m_feedback;
    // The buttons follow m_done: checking and showing the solution are possible until the problem
    // is closed, and going on only after that.
    s.checkEnabled = s.solutionEnabled = !m_done;
    s.nextEnabled = m_done;
    return s;
}

std::u16string Session::pointsText(int points) const
{
    return fill(translate(m_language, kPoints), {{u"points", toUtf16(std::to_string(points))},
                                                 {u"max", toUtf16(std::to_string(kMaxPoints))}});
}

Snapshot Session::finish(Snapshot s) const
{
    return s;
}

// A round counts as begun once a try is used, a problem is closed or a later one is reached. An
// answer merely typed does not count, so changing the level then says nothing about an
// interruption.
bool Session::midRound() const
{
    return !m_finished && (m_index > 0 || m_tries > 0 || m_done);
}

Snapshot Session::restart(std::uint32_t code)
{
    // Both are read before startRound resets them; afterwards the points of the abandoned round
    // are gone.
    const bool interrupted = midRound();
    const int points = m_points;
    startRound(code);
    if (!interrupted)
        return snapshot();
    // Set after startRound, which clears the feedback.
    m_feedback = fill(translate(m_language, kInterrupted), {{u"points", toUtf16(std::to_string(points))},
                                                             {u"max", toUtf16(std::to_string(kMaxPoints))}});
    Snapshot s = snapshot();
    s.say = m_feedback;
    return s;
}

Snapshot Session::selectLevel(int level)
{
    level = std::clamp(level, 1, kLevels);
    // Choosing the level already in use keeps the running round and its points.
    if (level == m_level)
        return snapshot();
    m_level = level;
    return restart(m_code);
}

// Takes the finished code from the field, where typeCode only edits its text. A new round starts
// here and not on each digit.
Snapshot Session::enterCode(std::u16string_view text)
{
    const std::optional<std::uint32_t> code = parseCode(text);
    if (!code) {
        // An unusable code leaves the round running, and the field goes back to the code in force.
        m_codeText = toUtf16(std::to_string(m_code));
        Snapshot s = snapshot();
        s.beep = true;
        return s;
    }
    if (*code == m_code) {
        // The same code again (perhaps with leading zeros): the round goes on.
        m_codeText = toUtf16(std::to_string(m_code));
        return snapshot();
    }
    return restart(*code);
}

Snapshot Session::typeCode(std::u16string_view typed, int caret, int selected)
{
    // Edited as a copy, so a refused key leaves the stored text as it was.
    std::u16string text = m_codeText;
    caret = std::clamp(caret, 0, int(text.size()));
    // Clamped after the caret, because the selection may reach only from the caret to the end of
    // the text.
    selected = std::clamp(selected, 0, int(text.size()) - caret);
    if (typed == u"\b") {
        // Without a selection, backspace removes the character before the caret and moves it back
        // one. At the start of the field it changes nothing and does not beep.
        if (selected == 0 && caret > 0)
            text.erase(std::size_t(--caret), 1);
        else
            text.erase(std::size_t(caret), std::size_t(selected));
    } else {
        // With "4821", the caret at 1 and 2 characters selected, typing "7" gives "471" and the
        // caret goes to 2.
        text.replace(std::size_t(caret), std::size_t(selected), typed);
        caret += int(typed.size());
        const bool digits = std::all_of(typed.begin(), typed.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
        // Typed text is taken whole or not at all: one character that is no digit, or a result
        // that is too long, refuses it and keeps the selection on screen.
        if (!digits || text.size() > std::size_t(kCodeDigits)) {
            Snapshot s = snapshot();
            s.beep = true;
            s.keepSelection = true;
            return s;
        }
    }
    m_codeText = text;
    Snapshot s = snapshot();
    s.codeCaret = caret;
    return s;
}

Snapshot Session::pasteCode(std::u16string_view clipboard, int caret, int selected)
{
    // A code copied from a line of text comes with its line break, which a single-line
    // field drops, as the answer field does.
    std::u16string code(clipboard);
    std::erase_if(code, [](char16_t c) { return c == u'\n' || c == u'\r'; });
    return typeCode(code, caret, selected);
}

Snapshot Session::typeAnswer(std::u16string_view typed, int caret, int selected)
{
    // Taken before the key is decided, so a refused key returns the unchanged state with only the
    // signals added.
    Snapshot s = snapshot();
    // m_done goes in as the read-only state, which leaves it to the key rules to treat a closed
    // problem's field.
    const KeyDecision d = decideNumericKey({m_answer, caret, selected, m_done}, typed);
    switch (d.action) {
    case KeyDecision::Action::Beep:
        s.beep = true;
        s.keepSelection = true;
        return s;
    case KeyDecision::Action::LetThrough: {
        const FieldState f = letThrough({m_answer, caret, selected, m_done}, d.key);
        m_answer = f.text;
        m_caret = f.caret;
        break;
    }
    // The rules have worked out the edit themselves. Text and caret are optional, and one not
    // given stays as it is.
    case KeyDecision::Action::Consume:
        if (d.newText)
            m_answer = *d.newText;
        if (d.newCaret)
            m_caret = *d.newCaret;
        break;
    }
    return snapshot();
}

Snapshot Session::pasteAnswer(std::u16string_view clipboard, int caret, int selected)
{
    if (m_done)
        return snapshot();
    const std::u16string text = pastedText(clipboard);
    caret = std::clamp(caret, 0, int(m_answer.size()));
    selected = std::clamp(selected, 0, int(m_answer.size()) - caret);
    m_answer.replace(std::size_t(caret), std::size_t(selected), text);
    // Unlike the code field, a paste that is too long is cut at the end and not refused, and the
    // caret is held within what remains.
    if (m_answer.size() > std::size_t(kMaxLength))
        m_answer.resize(std::size_t(kMaxLength));
    m_caret = std::min(caret + int(text.size()), int(m_answer.size()));
    return snapshot();
}

// Takes over text already edited elsewhere, without the key rules or the length limit. An edit
// arriving after the problem is closed is ignored.
Snapshot Session::editedAnswer(std::u16string_view text, int caret)
{
    if (!m_done) {
        m_answer = std::u16string(text);
        m_caret = std::clamp(caret, 0, int(m_answer.size()));
    }
    return snapshot();
}

// The problem is answered or shown: on the round's last one the round ends, its points and
// the verdict following the problem's own feedback.
void Session::complete()
{
    // Call this only after m_points and m_feedback are set for the problem: on the last one it
    // appends the round's end to the feedback, and the points shown there must already include
    // this answer.
    m_done = true;
    if (m_index + 1 < kProblemsPerRound)
        return;
    m_finished = true;
    m_feedback += u"\n"
                  + fill(translate(m_language, kRoundEnd), {{u"points", toUtf16(std::to_string(m_points))},
                                                            {u"max", toUtf16(std::to_string(kMaxPoints))}})
                  + u" " + std::u16string(verdict(m_points, m_language));
}

namespace {

std::u16string joined(const std::vector<std::u16string> &lines)
{
    std::u16string out;
    for (const std::u16string &line : lines)
        out += (out.empty() ? u"" : u"\n") + line;
    return out;
}

} // namespace

Snapshot Session::checkAnswer()
{
    // Guards against a second check, which would otherwise award points twice or append the
    // round's end again.
    if (m_done)
        return snapshot();
    const Problem &p = m_problems[std::size_t(m_index)];
    const Verdict v = check(p, m_answer);
    bool chime = false;
    // Leaves the tries alone, so the pupil still has as many as before.
    if (v.outcome == Verdict::Outcome::Empty) {
        m_feedback = tr(m_language, kEmpty);
    } else if (v.outcome == Verdict::Outcome::Right) {
        // m_tries counts wrong answers only, so zero means the first try succeeded.
        m_points += m_tries == 0 ? kPointsFirstTry : kPointsSecondTry;
        m_feedback = fill(translate(m_language, kRight), {{u"result", phrase(p.asked, shown(p.digits, m_language), m_language)}});
        chime = true;
        complete();
    } else {
        std::u16string wrong = tr(m_language, kWrong);
        if (v.mistake != Mistake::None)
            wrong += u" " + mistakeText(v.mistake, m_language);
        // The first wrong answer leaves the problem open and the typed text in the field. The
        // second shows the solution and closes the problem without points.
        if (++m_tries < 2) {
            m_feedback = wrong + u" " + tr(m_language, kTryAgain);
        } else {
            m_feedback = wrong + u"\n" + joined(solution(p, m_language));
            complete();
        }
    }
    Snapshot s = snapshot();
    s.chime = chime;
    s.say = m_feedback;
    return s;
}

Snapshot Session::showSolution()
{
    if (m_done)
        return snapshot();
    // Replaces any earlier feedback, then closes the problem without adding points, whichever try
    // the pupil was on.
    m_feedback = joined(solution(m_problems[std::size_t(m_index)], m_language));
    complete();
    Snapshot s = snapshot();
    s.say = m_feedback;
    return s;
}

Snapshot Session::nextProblem()
{
    // Does nothing while the problem is open, so none can be skipped without an answer or its
    // solution.
    if (!m_done)
        return snapshot();
    if (m_finished) {
        // After the last problem a new round starts with the next code at the same level. A class
        // that moves on together therefore keeps getting the same problems.
        startRound(m_code + 1);
        return snapshot();
    }
    ++m_index;
    m_tries = 0;
    m_done = false;
    m_answer.clear();
    m_caret = 0;
    m_feedback.clear();
    return snapshot();
}

} // namespace form::practice

/*
 * Tests the practice part of the form through its public calls: building rounds of problems,
 * checking answers, wording problems and solutions, laying out the panel, and running a whole
 * session. The helpers build problems by hand, with answers from the calculator's own model, so
 * the checker can be tested apart from the generator. A problem goes from round() into
 * problemText(), check(), mistaken() and solution(), while the Session tests drive the same
 * functions by typed keys and read the outcome from the Snapshot each call returns. A round
 * depends on its level and code alone, so tests call round() again to know what a session must be
 * showing.
 */
#include "calc/EfficiencyModel.h"
#include "form/layout.h"
#include "form/practice.h"
#include "form/utf.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <set>

using namespace form::practice;
using form::Field;
using form::Language;

// Qt Test keeps the cells of a data table as QVariants, so an enum used as a column has to be
// declared as a metatype before addColumn and QFETCH can take it.
Q_DECLARE_METATYPE(Verdict::Outcome)
Q_DECLARE_METATYPE(Mistake)
Q_DECLARE_METATYPE(Grade)

namespace {

// QCOMPARE prints both values of a failed QString comparison, so texts go through here to give
// readable messages.
QString q(const std::u16string &text)
{
    return QString::fromStdU16String(text);
}

std::u16string u(const QString &text)
{
    return text.toStdU16String();
}

// A problem as the generator makes it, from what it states: the model computes its answer.
Problem problem(Problem::Given first, Problem::Given second, Quantity asked, int level = 1)
{
    // The model variant follows from what is asked: E is computed from T1 and T2, T2 from T1 and
    // E, and T1 from T2 and E. The asked quantity gets no value here; its result is kept in digits
    // and expected.
    Problem p;
    p.level = level;
    p.given = {first, second};
    p.asked = asked;
    p.variant = asked.field == Field::E ? calc::cvT1T2 : asked.field == Field::T2 ? calc::cvT1E : calc::cvT2E;
    for (const Problem::Given &g : p.given) {
        // Degrees become kelvin as decimal text that is read back as a field would read it: 227 °C
        // is stored as 2270 tenths, gives 2270 / 10 + 273 = 500 and so "500.15". The integer
        // division means that a Celsius given must be whole degrees. Kelvin and percent are just
        // the tenths divided by ten.
        double value = g.tenths / 10.0;
        if (g.quantity.unit == Unit::Celsius)
            value = calc::ReadFieldValue(std::to_string(g.tenths / 10 + 273) + ".15");
        (g.quantity.field == Field::T1 ? p.T1 : g.quantity.field == Field::T2 ? p.T2 : p.E) = value;
    }
    // The model answers in kelvin, so a temperature asked in degrees is converted after rounding:
    // the digits 300.07 become 26.92. Subtracting from the rounded digits keeps the answer in step
    // with the kelvin value the solution shows.
    p.digits = calc::Evaluate(p.variant, p.T1, p.T2, p.E).digits;
    if (asked.unit == Unit::Celsius)
        p.digits = calc::FormatTwoDecimals(calc::ReadFieldValue(p.digits) - 273.15L);
    // The expected value is read back from the digits, so it is the rounded number a pupil can see
    // and not the model's full precision.
    p.expected = calc::ReadFieldValue(p.digits);
    return p;
}

constexpr Quantity kEta{Field::E, Unit::Percent};
// Whole kelvin, stored in tenths: 500 becomes 5000. The Celsius helper below does the same, but
// the efficiency helper takes tenths directly, so eta(375) means 37.5 %.
Problem::Given kelvin(Field f, int k) { return {{f, Unit::Kelvin}, k * 10}; }
Problem::Given celsius(Field f, int c) { return {{f, Unit::Celsius}, c * 10}; }
Problem::Given eta(int tenths) { return {kEta, tenths}; }

// The checker's fixtures, each showing other mistakes.
const Problem &fixture(int which)
{
    // Built once, at the first call. The checker's table refers to these by position, 0 to 5, so a
    // new one belongs at the end. The last is written out in tenths because 546.3 K is not a whole
    // number: 546.3 · (1 − 0.5) = 273.15 K.
    static const Problem fixtures[] = {
        problem(kelvin(Field::T1, 500), kelvin(Field::T2, 300), kEta),                        // η = 40 %
        problem(celsius(Field::T1, 227), celsius(Field::T2, 27), kEta, 3),                    // η = 39,99 %
        problem(celsius(Field::T1, 327), eta(500), {Field::T2, Unit::Celsius}, 3),            // t₂ = 26,92 °C
        problem(kelvin(Field::T2, 300), eta(250), {Field::T1, Unit::Kelvin}, 2),              // T₁ = 400 K
        problem(celsius(Field::T2, 27), eta(400), {Field::T1, Unit::Kelvin}, 3),              // T₁ = 500,25 K
        problem({{Field::T1, Unit::Kelvin}, 5463}, eta(500), {Field::T2, Unit::Kelvin}, 2),   // T₂ = 273,15 K
    };
    return fixtures[which];
}

// The digits come by value, so the caller's string keeps its point while the copy gets the comma.
std::u16string withComma(std::string digits)
{
    std::replace(digits.begin(), digits.end(), '.', ',');
    return form::toUtf16(digits);
}

// The numbers of a text in their order, each with a point.
std::vector<std::string> numbers(std::u16string_view text)
{
    std::vector<std::string> out;
    std::string current;
    // The loop goes one step past the end and sees a blank there, so a number that closes the text
    // is still pushed.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char16_t c = i < text.size() ? text[i] : u' ';
        const bool digit = c >= u'0' && c <= u'9';
        // A comma or point belongs to a number only between digits; one that ends a sentence is
        // left out. "300/500 = 40,00 %" gives 300, 500 and 40.00. Subscripts such as the one in T₂
        // are other characters than 0 to 9 and are skipped.
        const bool separator = (c == u',' || c == u'.') && !current.empty() && i + 1 < text.size()
                               && text[i + 1] >= u'0' && text[i + 1] <= u'9';
        if (digit)
            current += char(c);
        else if (separator)
            current += '.';
        else if (!current.empty())
            out.push_back(std::exchange(current, {}));
    }
    return out;
}

// Sends the text one character at a time, as a keyboard would, each at the caret the previous
// snapshot reported and with nothing selected. Text already in the field stays, so a test that
// wants a fresh answer must empty the field first.
Snapshot typeAnswer(Session &s, std::u16string_view text)
{
    Snapshot last = s.snapshot();
    for (char16_t c : text)
        last = s.typeAnswer(std::u16string(1, c), last.answerCaret, 0);
    return last;
}

// A wrong answer that matches no mistake of the problem.
std::u16string wrongAnswer(const Problem &p)
{
    // Tries 1, 2, 3 and so on, and takes the first that check() calls wrong without naming a
    // mistake. For η = 40 % that is already 1, since the named mistakes there lie at 0.4, 60 and
    // 66.67.
    for (int value = 1;; ++value) {
        const std::u16string text = form::toUtf16(std::to_string(value));
        const Verdict v = check(p, text);
        if (v.outcome == Verdict::Outcome::Wrong && v.mistake == Mistake::None)
            return text;
    }
}

} // namespace

class TestPractice : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs each private slot as a test, except those ending in _data: such a slot fills
    // the table for the slot named without the suffix, which then runs once per row.
    void checkerReadsAnswersAsAFieldDoes_data();
    void checkerReadsAnswersAsAFieldDoes();
    void mistakesExistOnlyWhereTheyCanBeMade();
    void generatorStaysInsideTheLimits();
    void everyMistakeOfEveryProblemIsNamedAlone();
    void roundsMixTheirKindsOfProblem();
    void sameCodeSameNumbersInEveryLanguage();
    void solutionShowsTheConversionAndTheFormula();
    void practiceWordsAreInTheTemplate();
    void panelWordsFitInEveryLanguage();
    void panelNamesAreTheCzechOnes();
    void roundScoresTwoTriesThenTheSolution();
    void emptyAnswerUsesNoTry();
    void answerFieldKeepsTheCalculatorsKeyRules();
    void invalidCodeIsRefusedAndTheRoundKept_data();
    void invalidCodeIsRefusedAndTheRoundKept();
    void newRoundMidRoundSaysTheOldPoints();
    void verdictBands_data();
    void verdictBands();
    void nextRoundTakesTheNextCode();
};

void TestPractice::checkerReadsAnswersAsAFieldDoes_data()
{
    // The column names must match the names in QFETCH, and each row gives its cells in this order:
    // the index of the problem, the typed text, then the outcome and mistake expected.
    QTest::addColumn<int>("fixture");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<Verdict::Outcome>("outcome");
    QTest::addColumn<Mistake>("mistake");
    using O = Verdict::Outcome;
    QTest::newRow("digits as the model gives them") << 0 << "40.00" << O::Right << Mistake::None;
    QTest::newRow("a comma reads as a point") << 0 << "40,00" << O::Right << Mistake::None;
    QTest::newRow("whole number") << 0 << "40" << O::Right << Mistake::None;
    // The tolerance is relative and its edges count as right: 0.5 % of 40 is 0.2, so 39.8 to 40.2
    // passes, and 39.79 and 40.21 fail.
    QTest::newRow("upper edge of 0.5 % passes") << 0 << "40,2" << O::Right << Mistake::None;
    QTest::newRow("just above the upper edge") << 0 << "40,21" << O::Wrong << Mistake::None;
    QTest::newRow("lower edge of 0.5 % passes") << 0 << "39.8" << O::Right << Mistake::None;
    QTest::newRow("just below the lower edge") << 0 << "39,79" << O::Wrong << Mistake::None;
    QTest::newRow("fraction with a comma") << 0 << "0,4" << O::Wrong << Mistake::Fraction;
    QTest::newRow("fraction with a point") << 0 << "0.4" << O::Wrong << Mistake::Fraction;
    // The answer is T₂/T₁ without taking it from one: 300 / 500 = 60 %. The next row divides the
    // difference by the colder temperature: 200 / 300 = 66.67 %.
    QTest::newRow("ratio only") << 0 << "60" << O::Wrong << Mistake::RatioOnly;
    QTest::newRow("divided by T2") << 0 << "66,67" << O::Wrong << Mistake::DividedByT2;
    QTest::newRow("empty") << 0 << "" << O::Empty << Mistake::None;
    QTest::newRow("blanks are empty") << 0 << "  " << O::Empty << Mistake::None;
    // Text that is no number still counts as an answer, so the outcome is Wrong and not Empty.
    QTest::newRow("letters are wrong, no mistake") << 0 << "abc" << O::Wrong << Mistake::None;
    QTest::newRow("a lone point is wrong") << 0 << "." << O::Wrong << Mistake::None;
    QTest::newRow("pasted line break dropped") << 0 << "40\n" << O::Right << Mistake::None;
    QTest::newRow("degrees: right") << 1 << "39,99" << O::Right << Mistake::None;
    // The given degrees go into the formula unconverted: (227 − 27) / 227 = 88.11 %, where the
    // right way gives 200 / 500.15 = 39.99 %.
    QTest::newRow("degrees put in as kelvin") << 1 << "88,11" << O::Wrong << Mistake::CelsiusAsKelvin;
    QTest::newRow("asked in degrees: right") << 2 << "26,92" << O::Right << Mistake::None;
    // The tolerance of a temperature is taken in kelvin even when degrees are asked. 0.5 % of
    // 300.07 K is 1.50 K, so 26 °C, or 299.15 K, is near enough, though 0.5 % of 26.92 would allow
    // just 0.13.
    QTest::newRow("degrees compared in kelvin") << 2 << "26" << O::Right << Mistake::None;
    // 25.45 °C is 298.60 K, 1.47 K off and within the 1.50 allowed; 25.4 °C in the next row is
    // 298.55 K, 1.52 K off.
    QTest::newRow("degrees 0.5 % of kelvin off") << 2 << "25,45" << O::Right << Mistake::None;
    QTest::newRow("degrees beyond 0.5 % of kelvin") << 2 << "25,4" << O::Wrong << Mistake::None;
    QTest::newRow("kelvin where degrees asked") << 2 << "300,07" << O::Wrong << Mistake::KelvinForCelsius;
    // 327 · (1 − 0.5) = 163.5, with the degrees put in as if they were kelvin.
    QTest::newRow("given degrees used as kelvin") << 2 << "163,5" << O::Wrong << Mistake::CelsiusAsKelvin;
    // T₂ is computed by the formula for T₁: 600.15 / 0.5 = 1200.30 K, then taken back to degrees,
    // 927.15.
    QTest::newRow("swapped, back in degrees") << 2 << "927,15" << O::Wrong << Mistake::Swapped;
    QTest::newRow("T1 from T2: right") << 3 << "400" << O::Right << Mistake::None;
    // 300 · (1 + 0.25) = 375, where dividing by 0.75 gives the right 400. The swapped formula in
    // the next row multiplies instead: 300 · 0.75 = 225.
    QTest::newRow("T1 = T2 (1 + eta)") << 3 << "375" << O::Wrong << Mistake::OnePlusEta;
    QTest::newRow("T1 from T2: swapped") << 3 << "225" << O::Wrong << Mistake::Swapped;
    QTest::newRow("kelvin from degrees: right") << 4 << "500,25" << O::Right << Mistake::None;
    // The right 500.25 K given in degrees is 227.10, so the unit is what is wrong.
    QTest::newRow("degrees where kelvin asked") << 4 << "227,1" << O::Wrong << Mistake::CelsiusForKelvin;
    // 0.5 % of 273.15 is about 1.37, so leaving out the 0.15 does no harm.
    QTest::newRow("273 for 273,15 passes") << 5 << "273" << O::Right << Mistake::None;
    QTest::newRow("273,15 itself") << 5 << "273,15" << O::Right << Mistake::None;
}

void TestPractice::checkerReadsAnswersAsAFieldDoes()
{
    QFETCH(int, fixture);
    QFETCH(QString, answer);
    QFETCH(Verdict::Outcome, outcome);
    QFETCH(Mistake, mistake);
    // QFETCH declares a local int of the same name as the function, hence the :: to reach the
    // function.
    const Verdict v = check(::fixture(fixture), u(answer));
    QCOMPARE(v.outcome, outcome);
    QCOMPARE(v.mistake, mistake);
}

void TestPractice::mistakesExistOnlyWhereTheyCanBeMade()
{
    // Both temperatures are given in kelvin and η is asked, so there are no degrees to mix up and
    // no temperature formula to turn round. mistaken() returns an empty optional for a mistake
    // that cannot be made.
    const Problem &kelvinOnly = fixture(0);
    for (Mistake m : {Mistake::CelsiusAsKelvin, Mistake::Swapped, Mistake::OnePlusEta, Mistake::KelvinForCelsius,
                      Mistake::CelsiusForKelvin})
        QVERIFY2(!mistaken(kelvinOnly, m), qPrintable(QString::number(int(m))));
    // The value comes as the pupil would state it, here the bare fraction 0.4 for 40 %.
    QCOMPARE(*mistaken(kelvinOnly, Mistake::Fraction), 0.4);
    // T₂ is asked in degrees, so the mistakes about stating or computing η do not apply, nor does
    // the 1 + η one, which belongs to finding T₁.
    const Problem &degreesAsked = fixture(2);
    for (Mistake m : {Mistake::Fraction, Mistake::RatioOnly, Mistake::DividedByT2, Mistake::OnePlusEta,
                      Mistake::CelsiusForKelvin})
        QVERIFY2(!mistaken(degreesAsked, m), qPrintable(QString::number(int(m))));
    QVERIFY(!mistaken(fixture(3), Mistake::CelsiusForKelvin));   // no degrees anywhere
}

void TestPractice::generatorStaysInsideTheLimits()
{
    for (int level = 1; level <= kLevels; ++level) {
        // A step of 997 samples 1004 codes from 0 to 999991 at each level, which spreads the
        // sample over the whole range and keeps the run short.
        for (std::uint32_t code = 0; code < 1000000; code += 997) {
            const std::vector<Problem> problems = round(level, code);
            QCOMPARE(int(problems.size()), kProblemsPerRound);
            // Asking again with the same level and code must give equal problems; a class sharing
            // a code relies on that.
            QCOMPARE(round(level, code), problems);
            for (const Problem &p : problems) {
                // Names the level, code and wording in a failure message, enough to build the same
                // problem again.
                const QByteArray where = QByteArray::number(level) + "/" + QByteArray::number(code) + ": "
                                         + q(problemText(p, Language::Czech)).toUtf8();
                QCOMPARE(p.level, level);
                // The model's inputs inside the calculator's limits; the computed one is left 0.
                const bool t1 = p.asked.field != Field::T1, t2 = p.asked.field != Field::T2, e = p.asked.field != Field::E;
                QVERIFY2(!t1 || (p.T1 > 0 && p.T1 <= 4000), where);
                // T₂ is held against T₁ just when both are inputs; when T₁ is asked there is no
                // input to compare it with.
                QVERIFY2(!t2 || (p.T2 > 0 && (!t1 || p.T2 <= p.T1)), where);
                // 100 % is shut out because finding T₁ divides by 1 − η, which would be zero.
                QVERIFY2(!e || (p.E >= 0 && p.E < 100), where);
                for (const Problem::Given &g : p.given) {
                    // An efficiency may have one decimal, from 0.1 to 99.9 %. Temperatures are
                    // whole and above zero in their own unit, so a Celsius one is above freezing
                    // too.
                    if (g.quantity.field == Field::E)
                        QVERIFY2(g.tenths > 0 && g.tenths < 1000 && g.quantity.unit == Unit::Percent, where);
                    else
                        QVERIFY2(g.tenths % 10 == 0 && g.tenths > 0 && g.quantity.unit != Unit::Percent, where);
                }
                // Together with the next check: the two givens and the asked quantity are three
                // different ones, so nothing is given twice or given away.
                QVERIFY2(p.given[0].quantity.field != p.given[1].quantity.field, where);
                QVERIFY2(p.given[0].quantity.field != p.asked.field && p.given[1].quantity.field != p.asked.field, where);
                QVERIFY2(p.expected > 0, where);
                // The model's own digits: the calculator shows the same.
                const calc::TEvaluation model = calc::Evaluate(p.variant, p.T1, p.T2, p.E);
                QCOMPARE(model.kind, calc::rkNumber);
                if (p.asked.unit == Unit::Celsius)
                    QCOMPARE(p.digits, calc::FormatTwoDecimals(calc::ReadFieldValue(model.digits) - 273.15L));
                else
                    QCOMPARE(p.digits, model.digits);
                // The limit is tested on the model's kelvin digits, before any change to degrees.
                // It matters most for T₁, which grows as η nears 100 %.
                if (p.asked.field != Field::E)
                    QVERIFY2(calc::ReadFieldValue(model.digits) <= 4000, where);
                // The problem's own digits, typed with a comma, must pass the checker.
                QCOMPARE(check(p, withComma(p.digits)).outcome, Verdict::Outcome::Right);
                QCOMPARE(q(problemText(p, Language::Czech)).count(u'?'), 1);
                // The engine index is negative below level 4 and zero or more at level 4.
                QCOMPARE(p.engine >= 0, level == 4);
            }
            if (level == 4) {
                // A set drops repeats, so a full count proves that no engine comes twice in a
                // round.
                std::set<int> engines;
                for (const Problem &p : problems)
                    engines.insert(p.engine);
                QCOMPARE(int(engines.size()), kProblemsPerRound);
            }
        }
    }
}

void TestPractice::everyMistakeOfEveryProblemIsNamedAlone()
{
    std::set<Mistake> seen;
    for (int level = 1; level <= kLevels; ++level) {
        for (std::uint32_t code = 0; code < 1000000; code += 4999) {
            for (const Problem &p : round(level, code)) {
                // Walks the enum by number, so the mistakes must stay contiguous, with
                // CelsiusAsKelvin first after None and CelsiusForKelvin last.
                for (int m = int(Mistake::CelsiusAsKelvin); m <= int(Mistake::CelsiusForKelvin); ++m) {
                    const std::optional<double> value = mistaken(p, Mistake(m));
                    if (!value)
                        continue;
                    seen.insert(Mistake(m));
                    // As a pupil would type it: four decimals at most, a comma.
                    const std::u16string typed = u(QString::number(*value, 'f', 4).replace('.', ','));
                    // The mistake's value must be far enough from the right answer to be wrong,
                    // and far enough from the other mistakes that check() names this one. A ratio
                    // of 66.666… is typed as 66,6667, so the rounding must not upset the match
                    // either.
                    const Verdict v = check(p, typed);
                    QVERIFY2(v.outcome == Verdict::Outcome::Wrong && v.mistake == Mistake(m),
                             qPrintable(q(problemText(p, Language::Czech)) + " " + q(typed)));
                }
            }
        }
    }
    // With None at 0 and the mistakes numbered from 1, the last one's number is also their count.
    QCOMPARE(int(seen.size()), int(Mistake::CelsiusForKelvin));   // every mistake occurs somewhere
}

void TestPractice::roundsMixTheirKindsOfProblem()
{
    // Both ends of the code range and one code between them.
    for (std::uint32_t code : {0u, 4821u, 999999u}) {
        std::set<Field> asked2;
        for (const Problem &p : round(2, code)) {
            QVERIFY(p.asked.field != Field::E);
            asked2.insert(p.asked.field);
        }
        QCOMPARE(int(asked2.size()), 2);   // both directions
        std::set<std::pair<Field, Unit>> asked3;
        for (const Problem &p : round(3, code)) {
            // Level 3 is about conversion, so each problem needs at least one temperature given in
            // degrees.
            QVERIFY(std::any_of(p.given.begin(), p.given.end(),
                                [](const Problem::Given &g) { return g.quantity.unit == Unit::Celsius; }));
            asked3.insert({p.asked.field, p.asked.unit});
        }
        // Five different kinds in a round of five problems means that each kind comes exactly
        // once.
        QCOMPARE(int(asked3.size()), 5);   // η, and each temperature in K and in °C
        for (const Problem &p : round(1, code))
            QVERIFY(p.asked.field == Field::E && p.given[0].quantity.unit == Unit::Kelvin);
    }
}

void TestPractice::sameCodeSameNumbersInEveryLanguage()
{
    for (int level = 1; level <= kLevels; ++level) {
        for (const Problem &p : round(level, 4821)) {
            // numbers() writes each decimal separator as a point, so 40,00 and 40.00 compare equal
            // and one language can serve as the measure for the rest.
            const std::vector<std::string> czech = numbers(problemText(p, Language::Czech));
            const std::vector<std::u16string> czechSolution = solution(p, Language::Czech);
            for (const form::LanguageInfo &info : form::kLanguages) {
                const std::u16string text = problemText(p, info.language);
                QCOMPARE(numbers(text), czech);
                const std::vector<std::u16string> lines = solution(p, info.language);
                QCOMPARE(lines.size(), czechSolution.size());
                for (std::size_t i = 0; i < lines.size(); ++i)
                    QCOMPARE(numbers(lines[i]), numbers(czechSolution[i]));
                // Numbers with the language's own separator.
                const char16_t other = info.decimalSeparator == u"," ? u'.' : u',';
                for (const std::u16string &line : lines) {
                    // Starts at the second character and stops before the last, so both neighbours
                    // exist. Only a separator between two digits counts, which leaves ordinary
                    // commas and full stops alone.
                    for (std::size_t i = 1; i + 1 < line.size(); ++i)
                        QVERIFY(!(line[i] == other && std::iswdigit(line[i - 1]) && std::iswdigit(line[i + 1])));
                }
                if (info.language != Language::Czech)
                    QVERIFY(text != problemText(p, Language::Czech));
            }
        }
    }
}

void TestPractice::solutionShowsTheConversionAndTheFormula()
{
    QCOMPARE(solution(fixture(0), Language::Czech),
             (std::vector<std::u16string>{u"η = 1 − T₂/T₁ = 1 − 300/500 = 40,00 %"}));
    // Three steps: into kelvin, the formula, and back to degrees. 600.15 · 0.50 is 300.075, shown
    // as 300,07, and the last line goes on from those shown digits to 26,92.
    QCOMPARE(solution(fixture(2), Language::Czech),
             (std::vector<std::u16string>{u"T₁ = t₁ + 273,15 = 327 + 273,15 = 600,15 K",
                                          u"T₂ = T₁ · (1 − η) = 600,15 · (1 − 0,50) = 300,07 K",
                                          u"t₂ = T₂ − 273,15 = 300,07 − 273,15 = 26,92 °C"}));
    QCOMPARE(solution(fixture(4), Language::English),
             (std::vector<std::u16string>{u"T₂ = t₂ + 273.15 = 27 + 273.15 = 300.15 K",
                                          u"T₁ = T₂ / (1 − η) = 300.15 / (1 − 0.40) = 500.25 K"}));
    // η as a fraction has two decimals when they suffice, as in 0,50, and three when the
    // percentage has a tenth: 37.5 % is 0,375. The unit here is the Cyrillic К.
    QCOMPARE(solution(problem(kelvin(Field::T2, 300), eta(375), {Field::T1, Unit::Kelvin}, 2), Language::Ukrainian),
             (std::vector<std::u16string>{u"T₁ = T₂ / (1 − η) = 300 / (1 − 0,375) = 480,00 К"}));
}

void TestPractice::practiceWordsAreInTheTemplate()
{
    const std::span<const form::Message> all = form::messages();
    for (const form::Message &m : practiceMessages()) {
        // The Czech text and the context must both match, since the same words in another context
        // are another message.
        QVERIFY2(std::any_of(all.begin(), all.end(),
                             [&](const form::Message &x) { return x.czech == m.czech && x.context == m.context; }),
                 qPrintable(q(std::u16string(m.czech))));
        // Translated into every language, the pseudo-language's accents included.
        if (m.czech.find_first_of(u"aeiouáéěíóúůýbcdfghjklmnprstvz") != std::u16string_view::npos) {
            // Reached only for texts with a lower-case letter from the list; a bare symbol may
            // rightly be the same in each language.
            QVERIFY2(translate(Language::Pseudo, m) != m.czech, qPrintable(q(std::u16string(m.czech))));
            QVERIFY2(translate(Language::English, m) != m.czech, qPrintable(q(std::u16string(m.czech))));
        }
    }
    QCOMPARE(q(describe(Language::English).title), QString("Carnot – practice"));
    // The expected letter is the Cyrillic К, which looks like the Latin K but is a different
    // character.
    QCOMPARE(q(std::u16string(unitText(Unit::Kelvin, Language::Ukrainian))), QString("К"));
}

void TestPractice::panelWordsFitInEveryLanguage()
{
    for (const form::LanguageInfo &info : form::kLanguages) {
        const Description d = describe(info.language);
        QCOMPARE(d.controls.size(), controls().size());
        for (const ControlView &v : d.controls) {
            const Control &c = *v.row;
            // A text may be set smaller than its row's font to fit, but it stays above 8 pixels
            // and is never enlarged.
            QVERIFY(v.pixels > 8 && v.pixels <= form::panel::fontSpec(c.font).pixels);
            // Buttons and radios leave their text less than the full width: a button 100 wide must
            // hold its text in 88.
            int room = c.rect.width;
            if (c.kind == Kind::Button)
                room -= 12;
            else if (c.kind == Kind::Radio)
                room -= 26;
            // Measured at the size the description chose, not at the row's own, so this tests the
            // shrinking itself.
            const form::panel::FontSpec font{form::panel::Typeface::Narrow, v.pixels, false};
            if (!v.text.empty())
                QVERIFY2(form::panel::width(font, v.text) <= room,
                         qPrintable(QString::fromUtf8(info.code.data(), int(info.code.size())) + " " + q(v.text)));
            QVERIFY2(c.rect.x >= 0 && c.rect.y >= 0 && c.rect.x + c.rect.width <= 688 && c.rect.y + c.rect.height <= 376,
                     c.name.data());
        }
        // The counter and the points at their longest.
        Session s(info.language, 0, 4821);
        const Snapshot snap = s.snapshot();
        // Finds the size chosen for the control with this role. The result of the search is used
        // directly, so the role must exist among the controls.
        const auto pixelsOf = [&](Role role) {
            return std::find_if(d.controls.begin(), d.controls.end(), [&](const ControlView &v) { return v.row->role == role; })
                ->pixels;
        };
        QVERIFY(form::panel::width({form::panel::Typeface::Narrow, pixelsOf(Role::Points), false}, snap.pointsText)
                <= control(Role::Points).rect.width);
    }
    // Czech keeps the rows' own sizes.
    for (const ControlView &v : describe(Language::Czech).controls)
        QCOMPARE(v.pixels, form::panel::fontSpec(v.row->font).pixels);
}

void TestPractice::panelNamesAreTheCzechOnes()
{
    QStringList names;
    // The names are compared in the order of the controls, so moving a row breaks the test as much
    // as renaming it does. Captions are passed over.
    for (const ControlView &v : describe(Language::Czech).controls) {
        if (v.row->kind != Kind::Caption)
            names << q(v.accessibleName);
    }
    QCOMPARE(names, (QStringList{"Kalkulačka", "Úroveň 1", "Úroveň 2", "Úroveň 3", "Úroveň 4", "Kód třídy", "Zadání",
                                 "Odpověď", "Zkontrolovat", "Ukázat řešení", "Další úloha", "Hodnocení"}));
    QCOMPARE(q(describe(Language::Czech).title), QString("Carnot – procvičování"));
}

void TestPractice::roundScoresTwoTriesThenTheSolution()
{
    const std::vector<Problem> problems = round(1, 4821);
    // The code given settles the round; the number before it does not count then, as the next
    // check shows.
    Session s(Language::Czech, 7, 4821);
    QCOMPARE(q(s.snapshot().code), QString("4821"));
    QCOMPARE(q(s.snapshot().problemText), q(problemText(problems[0], Language::Czech)));

    // Right at the first try: two points and the chime.
    typeAnswer(s, form::toUtf16(problems[0].digits));
    Snapshot r = s.checkAnswer();
    QVERIFY(r.chime);
    QVERIFY(!r.beep);
    QCOMPARE(r.points, 2);
    // The spaces round the equals sign are no-break ones, so a plain space in the expected text
    // would not match.
    QVERIFY(q(r.say).startsWith(u"Správně. η\u00A0=\u00A0"));
    QVERIFY(r.answerReadOnly && !r.checkEnabled && r.nextEnabled);
    QCOMPARE(q(r.pointsText), QString("Body: 2 z 10"));

    // Right at the second: one point.
    r = s.nextProblem();
    QCOMPARE(q(r.counter), QString("Úloha 2 z 5"));
    QVERIFY(r.answer.empty() && r.feedback.empty() && r.checkEnabled);
    typeAnswer(s, wrongAnswer(problems[1]));
    r = s.checkAnswer();
    QCOMPARE(q(r.say), QString("Nesprávně. Zkuste to ještě jednou."));
    QVERIFY(!r.chime && !r.beep && r.checkEnabled);
    // Typing adds at the caret, so without this the right digits would be joined to the wrong
    // answer still in the field.
    s.editedAnswer(u"", 0);
    typeAnswer(s, withComma(problems[1].digits));
    r = s.checkAnswer();
    QVERIFY(r.chime);
    QCOMPARE(r.points, 3);

    // Wrong twice: the solution and no point; the mistake is named.
    s.nextProblem();
    typeAnswer(s, u"1");
    s.checkAnswer();
    s.editedAnswer(u"", 0);
    // The ratio mistake exists for each level 1 problem, because η is asked from two temperatures
    // in kelvin; that is what allows the optional to be read unchecked.
    typeAnswer(s, withComma(calc::FormatTwoDecimals(*mistaken(problems[2], Mistake::RatioOnly))));
    r = s.checkAnswer();
    QCOMPARE(r.points, 3);
    QVERIFY(r.answerReadOnly && r.nextEnabled && !r.solutionEnabled);
    const QStringList lines = q(r.say).split('\n');
    QCOMPARE(lines.value(0), "Nesprávně. " + q(mistakeText(Mistake::RatioOnly, Language::Czech)));
    // One line is enough for the solution at level 1, where nothing needs converting.
    QCOMPARE(lines.mid(1), QStringList{q(solution(problems[2], Language::Czech)[0])});
    QCOMPARE(r.feedback, r.say);
    // A checked problem takes no more keys and no more checks.
    QVERIFY(s.typeAnswer(u"5", 0, 0).answer == r.answer);
    QCOMPARE(s.checkAnswer().points, 3);

    // Shown at once: no point.
    s.nextProblem();
    r = s.showSolution();
    QCOMPARE(q(r.say), q(solution(problems[3], Language::Czech)[0]));
    QCOMPARE(r.points, 3);

    // The last one right: the round ends with its points and verdict.
    s.nextProblem();
    // 2 + 1 + 0 + 0 from the problems before and 2 for this one make 5 of 10.
    typeAnswer(s, form::toUtf16(problems[4].digits));
    r = s.checkAnswer();
    QVERIFY(r.finished);
    QCOMPARE(r.points, 5);
    QVERIFY(q(r.say).startsWith("Správně. "));
    QVERIFY(q(r.say).endsWith("\nKonec kola. Body: 5 z 10. Dobře, ale ještě trénujte."));
}

void TestPractice::emptyAnswerUsesNoTry()
{
    const std::vector<Problem> problems = round(1, 4821);
    Session s(Language::Czech, 0, 4821);
    Snapshot r = s.checkAnswer();
    QCOMPARE(q(r.say), QString("Nejdřív napište odpověď."));
    QVERIFY(r.checkEnabled && !r.answerReadOnly && !r.beep);
    typeAnswer(s, wrongAnswer(problems[0]));
    s.checkAnswer();
    s.editedAnswer(u"", 0);
    s.checkAnswer();   // empty again: still the second try to come
    typeAnswer(s, form::toUtf16(problems[0].digits));
    r = s.checkAnswer();
    QVERIFY(r.chime);
    // One point shows that the wrong answer used up a try and the two empty checks did not.
    QCOMPARE(r.points, kPointsSecondTry);
}

void TestPractice::answerFieldKeepsTheCalculatorsKeyRules()
{
    Session s(Language::Czech, 0, 4821);
    Snapshot r = s.typeAnswer(u"a", 0, 0);
    QVERIFY(r.beep && r.keepSelection && r.answer.empty());
    r = s.typeAnswer(u"-", 0, 0);
    QVERIFY(r.beep);
    typeAnswer(s, u"4,5");
    QCOMPARE(q(s.snapshot().answer), QString("4.5"));   // a comma typed comes in as a point
    r = s.typeAnswer(u",", 3, 0);
    QVERIFY(r.beep);                                    // one point only
    // The paste replaces all three characters, the old point among them, so the point it brings is
    // the only one and is accepted. The caret ends after the four new characters.
    r = s.pasteAnswer(u"12,5", 0, 3);
    QCOMPARE(q(r.answer), QString("12.5"));
    QCOMPARE(r.answerCaret, 4);
}

void TestPractice::invalidCodeIsRefusedAndTheRoundKept_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("seven digits") << "1234567";
    QTest::newRow("a letter") << "12a4";
    QTest::newRow("empty") << "";
    QTest::newRow("a sign") << "-12";
    QTest::newRow("a blank") << "12 4";
}

void TestPractice::invalidCodeIsRefusedAndTheRoundKept()
{
    QFETCH(QString, code);
    Session s(Language::Czech, 0, 4821);
    typeAnswer(s, u"1");
    // With a try used, a new round would announce the broken-off one, so the empty message below
    // also proves that no round was started.
    s.checkAnswer();   // a try used: the round is under way
    const Snapshot before = s.snapshot();
    const Snapshot r = s.enterCode(u(code));
    QVERIFY(r.beep);
    QCOMPARE(q(r.code), QString("4821"));
    QCOMPARE(r.problemText, before.problemText);
    QVERIFY(r.say.empty());
    // Typed or pasted, it does not come into the field.
    if (!code.isEmpty()) {
        // The caret stands at the end of "4821". The empty row is left out here, as there is
        // nothing to type.
        const Snapshot typed = s.typeCode(u(code), 4, 0);
        QVERIFY(typed.beep && typed.keepSelection);
        QCOMPARE(q(typed.code), QString("4821"));
        QVERIFY(s.pasteCode(u(code), 0, 4).beep);
    }
    // A valid code is taken: six digits at most.
    QCOMPARE(q(s.typeCode(u"9", 4, 0).code), QString("48219"));
    QCOMPARE(q(s.typeCode(u"\b", 5, 0).code), QString("4821"));
    // The line break is dropped from the paste, and the two digits just fill the field to its six.
    const Snapshot pasted = s.pasteCode(u"77\r\n", 4, 0);
    QVERIFY(!pasted.beep);
    QCOMPARE(q(pasted.code), QString("482177"));
    QCOMPARE(pasted.codeCaret, 6);
    // Typing and pasting change the field; entering the code is what starts its round, as the next
    // line confirms.
    QVERIFY(!s.enterCode(u"999999").beep);
    QCOMPARE(q(s.snapshot().problemText), q(problemText(round(1, 999999)[0], Language::Czech)));
}

void TestPractice::newRoundMidRoundSaysTheOldPoints()
{
    const std::vector<Problem> problems = round(1, 4821);
    Session s(Language::Czech, 0, 4821);
    // Before anything is tried there is nothing to say.
    Snapshot r = s.selectLevel(2);
    QVERIFY(r.say.empty());
    QCOMPARE(r.level, 2);
    r = s.selectLevel(1);
    QVERIFY(r.say.empty());
    typeAnswer(s, form::toUtf16(problems[0].digits));
    s.checkAnswer();
    s.nextProblem();
    // One problem is solved, so changing the level says the old points, then starts from the first
    // problem with none. The code stays and the level alone changes the problems.
    r = s.selectLevel(3);
    QCOMPARE(q(r.say), QString("Kolo bylo přerušeno. Body: 2 z 10."));
    QCOMPARE(r.level, 3);
    QCOMPARE(r.points, 0);
    QCOMPARE(r.problem, 0);
    QCOMPARE(q(r.code), QString("4821"));
    QCOMPARE(q(r.problemText), q(problemText(round(3, 4821)[0], Language::Czech)));
    // A new code in the middle of a round, in another language.
    Session en(Language::English, 0, 4821);
    typeAnswer(en, u"1");
    en.checkAnswer();
    r = en.enterCode(u"17");
    // The round is announced even at no points, because a try had been made.
    QCOMPARE(q(r.say), QString("The round was broken off. Points: 0 of 10."));
    QCOMPARE(q(r.problemText), q(problemText(round(1, 17)[0], Language::English)));
    // The same code again keeps the round.
    typeAnswer(en, u"1");
    en.checkAnswer();
    // Codes are compared as numbers: 0017 is 17, so the round and its feedback stay and the field
    // shows the short form.
    r = en.enterCode(u"0017");
    QVERIFY(!r.beep && r.say.empty());
    QCOMPARE(q(r.code), QString("17"));
    QVERIFY(!r.feedback.empty());
}

void TestPractice::verdictBands_data()
{
    QTest::addColumn<QString>("plays");   // per problem: right at once, at the second try, shown
    QTest::addColumn<int>("points");
    QTest::addColumn<Grade>("grade");
    // R is worth 2 points, S 1 and X 0, so RRRRS is 4 · 2 + 1 = 9 of 10. The rows sit on either
    // side of the bands, with 5 points exactly on the edge of the half.
    QTest::newRow("all right: above 95 %") << "RRRRR" << 10 << Grade::Excellent;
    QTest::newRow("90 %: above 75 %") << "RRRRS" << 9 << Grade::Good;
    QTest::newRow("80 %: above 75 %") << "RRRRX" << 8 << Grade::Good;
    QTest::newRow("70 %: at least half") << "RRRSX" << 7 << Grade::Fair;
    QTest::newRow("half exactly") << "RRSXX" << 5 << Grade::Fair;
    QTest::newRow("40 %: below half") << "RSSXX" << 4 << Grade::Poor;
    QTest::newRow("nothing") << "XXXXX" << 0 << Grade::Poor;
}

void TestPractice::verdictBands()
{
    QFETCH(QString, plays);
    QFETCH(int, points);
    QFETCH(Grade, grade);
    // The local variable hides the function of that name, hence the ::.
    QCOMPARE(::grade(points), grade);
    const std::vector<Problem> problems = round(2, 31);
    // With no code given, the second argument picks it: 31 gives code 31. Choosing level 2 keeps
    // it, so the session shows the same problems as the round built above.
    Session s(Language::Czech, 31, std::nullopt);
    s.selectLevel(2);
    Snapshot r;
    for (int i = 0; i < kProblemsPerRound; ++i) {
        // A session opens on its first problem, so the step forward comes before each problem but
        // the first.
        if (i > 0)
            s.nextProblem();
        const QChar play = plays[i];
        if (play == 'X') {
            r = s.showSolution();
            continue;
        }
        if (play == 'S') {
            typeAnswer(s, wrongAnswer(problems[std::size_t(i)]));
            s.checkAnswer();
            s.editedAnswer(u"", 0);
        }
        typeAnswer(s, withComma(problems[std::size_t(i)].digits));
        r = s.checkAnswer();
    }
    QVERIFY(r.finished);
    QCOMPARE(r.points, points);
    QVERIFY(q(r.say).endsWith(QString("Body: %1 z 10. ").arg(points) + q(std::u16string(verdict(points, Language::Czech)))));
}

void TestPractice::nextRoundTakesTheNextCode()
{
    Session s(Language::Czech, 0, 999999);
    for (int i = 0; i < kProblemsPerRound; ++i) {
        // Asking for the next problem while this one is open leaves the session where it is.
        QCOMPARE(s.nextProblem().problem, i);   // nothing before the problem is done
        s.showSolution();
        // Not after the last problem, where the same call would begin a new round; that is tested
        // separately below.
        if (i + 1 < kProblemsPerRound)
            s.nextProblem();
    }
    QVERIFY(s.snapshot().finished);
    // The code after 999999 is 0, and the new round starts with its points cleared.
    const Snapshot r = s.nextProblem();
    QVERIFY(!r.finished);
    QCOMPARE(q(r.code), QString("0"));   // the codes go round
    QCOMPARE(r.problem, 0);
    QCOMPARE(r.points, 0);
    QCOMPARE(q(r.problemText), q(problemText(round(1, 0)[0], Language::Czech)));
    // Without a code, the face's randomness picks one, and the round shows it.
    QCOMPARE(q(Session(Language::Czech, 1234567, std::nullopt).snapshot().code), QString("234567"));
}

// Runs the slots without creating an application object, as the tests read descriptions and
// snapshots and open no window. The moc include must follow because the Q_OBJECT class is defined
// in a .cpp file.
QTEST_APPLESS_MAIN(TestPractice)
#include "tst_practice.moc"

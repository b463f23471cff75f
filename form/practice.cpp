#include "form/practice.h"

#include "calc/EfficiencyModel.h"
#include "form/rules.h"
#include "form/utf.h"

#include <algorithm>
#include <cmath>

// A first, plain form of the practice: level 1's kind of problem on every level, Czech words
// only, and no mistakes named yet. Its API is the final one; the faces are built on it.

namespace form::practice {

Random::Random(std::uint64_t seed)
    : m_state(seed)
{
}

std::uint32_t Random::next()
{
    // splitmix64: a 64-bit counter scrambled by shifts and multiplications.
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return std::uint32_t((z ^ (z >> 31)) >> 32);
}

int Random::between(int low, int high)
{
    return low + int(next() % std::uint32_t(high - low + 1));
}

std::vector<Problem> round(int level, std::uint32_t code)
{
    Random random(std::uint64_t(code) * 8 + std::uint64_t(level));
    std::vector<Problem> problems;
    for (int i = 0; i < kProblemsPerRound; ++i) {
        Problem p;
        p.level = level;
        const int t1 = random.between(400, 1500);
        const int t2 = random.between(250, t1 - 50);
        p.given = {{{{Field::T1, Unit::Kelvin}, t1 * 10}, {{Field::T2, Unit::Kelvin}, t2 * 10}}};
        p.asked = {Field::E, Unit::Percent};
        p.variant = calc::cvT1T2;
        p.T1 = t1;
        p.T2 = t2;
        p.digits = calc::Evaluate(p.variant, p.T1, p.T2, 0).digits;
        p.expected = calc::ReadFieldValue(p.digits);
        problems.push_back(std::move(p));
    }
    return problems;
}

namespace {

std::u16string number(int tenths)
{
    std::u16string text = toUtf16(std::to_string(tenths / 10));
    if (tenths % 10)
        text += u',' + toUtf16(std::to_string(tenths % 10));
    return text;
}

std::u16string withComma(std::string digits)
{
    std::replace(digits.begin(), digits.end(), '.', ',');
    return toUtf16(digits);
}

} // namespace

std::u16string problemText(const Problem &problem, Language)
{
    return u"Ohřívač má teplotu T₁ = " + number(problem.given[0].tenths) + u" K, chladič T₂ = "
        + number(problem.given[1].tenths) + u" K. Jaká je účinnost η v %?";
}

std::u16string_view unitText(Unit unit, Language)
{
    switch (unit) {
    case Unit::Kelvin: return u"K";
    case Unit::Celsius: return u"°C";
    case Unit::Percent: break;
    }
    return u"%";
}

Verdict check(const Problem &problem, std::u16string_view answer)
{
    std::u16string text = pastedText(answer);
    if (text.empty())
        return {};
    const double value = calc::ReadFieldValue(toUtf8(text));
    if (std::abs(value - problem.expected) <= 0.005 * std::abs(problem.expected))
        return {Verdict::Outcome::Right};
    return {Verdict::Outcome::Wrong};
}

std::optional<double> mistaken(const Problem &, Mistake)
{
    return {};
}

std::vector<std::u16string> solution(const Problem &problem, Language)
{
    return {u"η = 1 − T₂/T₁ = 1 − " + number(problem.given[1].tenths) + u"/" + number(problem.given[0].tenths)
            + u" = " + withComma(problem.digits) + u" %"};
}

namespace {

constexpr Control kControls[] = {
    {"lblHeading", Kind::Caption, Role::Heading, {16, 8, 300, 34}, panel::Font::Narrow27, {u"Procvičování"}},
    {"btnCalculator", Kind::Button, Role::Calculator, {540, 10, 120, 30}, panel::Font::Narrow21, {u"Kalkulačka"}, {},
     {u"Vrátí se ke kalkulačce"}},
    {"rbLevel1", Kind::Radio, Role::Level1, {16, 50, 150, 28}, panel::Font::Narrow21, {u"Úroveň 1"}, {},
     {u"Účinnost z teplot v kelvinech"}},
    {"rbLevel2", Kind::Radio, Role::Level2, {180, 50, 150, 28}, panel::Font::Narrow21, {u"Úroveň 2"}, {},
     {u"Teplota z druhé teploty a účinnosti"}},
    {"rbLevel3", Kind::Radio, Role::Level3, {344, 50, 150, 28}, panel::Font::Narrow21, {u"Úroveň 3"}, {},
     {u"Teploty ve stupních Celsia"}},
    {"rbLevel4", Kind::Radio, Role::Level4, {508, 50, 164, 28}, panel::Font::Narrow21, {u"Úroveň 4"}, {},
     {u"Skutečné tepelné stroje"}},
    {"lblCode", Kind::Caption, Role::CodeLabel, {16, 90, 90, 28}, panel::Font::Narrow21, {u"Kód třídy"}},
    {"txtCode", Kind::Field, Role::Code, {110, 86, 100, 32}, panel::Font::Narrow21, {}, {u"Kód třídy"},
     {u"Stejný kód dá celé třídě stejné úlohy"}},
    {"lblCounter", Kind::Caption, Role::Counter, {300, 90, 160, 28}, panel::Font::Narrow21, {}},
    {"lblPoints", Kind::Caption, Role::Points, {500, 90, 172, 28}, panel::Font::Narrow21, {}},
    {"lblProblem", Kind::Text, Role::Problem, {16, 128, 656, 92}, panel::Font::Narrow21, {}, {u"Zadání"}},
    {"lblAnswer", Kind::Caption, Role::AnswerLabel, {16, 234, 90, 28}, panel::Font::Narrow21, {u"Odpověď"}},
    {"txtAnswer", Kind::Field, Role::Answer, {110, 228, 140, 36}, panel::Font::Narrow27, {}, {u"Odpověď"}},
    {"lblUnit", Kind::Caption, Role::Unit, {256, 234, 44, 28}, panel::Font::Narrow21, {}},
    {"btnCheck", Kind::Button, Role::Check, {310, 228, 118, 36}, panel::Font::Narrow21, {u"Zkontrolovat"}},
    {"btnSolution", Kind::Button, Role::Solution, {436, 228, 118, 36}, panel::Font::Narrow21, {u"Ukázat řešení"}},
    {"btnNext", Kind::Button, Role::Next, {562, 228, 110, 36}, panel::Font::Narrow21, {u"Další úloha"}},
    {"lblFeedback", Kind::Live, Role::Feedback, {16, 272, 656, 98}, panel::Font::Narrow21, {}, {u"Hodnocení"}},
};

} // namespace

std::span<const Control> controls()
{
    return kControls;
}

const Control &control(Role role)
{
    return *std::find_if(std::begin(kControls), std::end(kControls), [role](const Control &c) { return c.role == role; });
}

Description describe(Language language)
{
    Description d{language, u"Carnot – procvičování", {}};
    for (const Control &c : kControls)
        d.controls.push_back({&c, panel::fontSpec(c.font).pixels, std::u16string(c.text.czech),
                              std::u16string(c.accessibleName.czech.empty() ? c.text.czech : c.accessibleName.czech),
                              std::u16string(c.description.czech)});
    return d;
}

Session::Session(Language language, std::uint32_t entropy, std::optional<std::uint32_t> code)
    : m_language(language)
{
    startRound(code ? *code : entropy % kCodes);
}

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
    m_code = code % kCodes;
    m_problems = round(m_level, m_code);
    m_index = m_points = m_tries = 0;
    m_done = m_finished = false;
    m_answer.clear();
    m_caret = 0;
    m_codeText = toUtf16(std::to_string(m_code));
    m_feedback.clear();
}

Snapshot Session::snapshot() const
{
    Snapshot s;
    s.level = m_level;
    s.code = m_codeText;
    s.codeCaret = int(m_codeText.size());
    s.problem = m_index;
    s.points = m_points;
    s.finished = m_finished;
    const Problem &p = m_problems[std::size_t(m_index)];
    s.problemText = problemText(p, m_language);
    s.answer = m_answer;
    s.answerCaret = m_caret;
    s.answerReadOnly = m_done;
    s.unit = std::u16string(unitText(p.asked.unit, m_language));
    s.counter = u"Úloha " + toUtf16(std::to_string(m_index + 1)) + u" z 5";
    s.pointsText = u"Body: " + toUtf16(std::to_string(m_points)) + u" z 10";
    s.feedback = m_feedback;
    s.checkEnabled = s.solutionEnabled = !m_done;
    s.nextEnabled = m_done;
    return s;
}

Snapshot Session::finish(Snapshot s) const
{
    return s;
}

Snapshot Session::selectLevel(int level)
{
    m_level = std::clamp(level, 1, kLevels);
    startRound(m_code);
    return snapshot();
}

Snapshot Session::enterCode(std::u16string_view text)
{
    const std::optional<std::uint32_t> code = parseCode(text);
    if (!code) {
        m_codeText = toUtf16(std::to_string(m_code));
        Snapshot s = snapshot();
        s.beep = true;
        return s;
    }
    startRound(*code);
    return snapshot();
}

Snapshot Session::typeCode(std::u16string_view typed, int caret, int selected)
{
    std::u16string text = m_codeText;
    caret = std::clamp(caret, 0, int(text.size()));
    selected = std::clamp(selected, 0, int(text.size()) - caret);
    if (typed == u"\b") {
        if (selected == 0 && caret > 0)
            text.erase(std::size_t(--caret), 1);
        else
            text.erase(std::size_t(caret), std::size_t(selected));
    } else {
        text.replace(std::size_t(caret), std::size_t(selected), typed);
        caret += int(typed.size());
        const bool digits = std::all_of(typed.begin(), typed.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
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
    return typeCode(clipboard, caret, selected);
}

Snapshot Session::typeAnswer(std::u16string_view typed, int caret, int selected)
{
    Snapshot s = snapshot();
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
    m_answer.replace(std::size_t(std::clamp(caret, 0, int(m_answer.size()))), std::size_t(std::max(0, selected)), text);
    m_caret = caret + int(text.size());
    return snapshot();
}

Snapshot Session::editedAnswer(std::u16string_view text, int caret)
{
    if (!m_done) {
        m_answer = std::u16string(text);
        m_caret = caret;
    }
    return snapshot();
}

Snapshot Session::checkAnswer()
{
    if (m_done)
        return snapshot();
    const Problem &p = m_problems[std::size_t(m_index)];
    const Verdict v = check(p, m_answer);
    Snapshot s;
    if (v.outcome == Verdict::Outcome::Empty) {
        m_feedback = u"Napište odpověď.";
    } else if (v.outcome == Verdict::Outcome::Right) {
        m_points += m_tries == 0 ? kPointsFirstTry : kPointsSecondTry;
        m_done = true;
        m_feedback = u"Správně. " + withComma(p.digits) + u" " + std::u16string(unitText(p.asked.unit, m_language));
        s.chime = true;
    } else if (++m_tries < 2) {
        m_feedback = u"Nesprávně. Zkuste to ještě jednou.";
    } else {
        m_done = true;
        m_feedback = u"Nesprávně. " + solution(p, m_language)[0];
    }
    const bool chime = s.chime;
    s = snapshot();
    s.chime = chime;
    s.say = m_feedback;
    return s;
}

Snapshot Session::showSolution()
{
    if (!m_done) {
        m_done = true;
        m_feedback = solution(m_problems[std::size_t(m_index)], m_language)[0];
    }
    Snapshot s = snapshot();
    s.say = m_feedback;
    return s;
}

Snapshot Session::nextProblem()
{
    if (m_index + 1 < kProblemsPerRound) {
        ++m_index;
        m_tries = 0;
        m_done = false;
        m_answer.clear();
        m_caret = 0;
        m_feedback.clear();
    } else {
        startRound(m_code + 1);
    }
    return snapshot();
}

} // namespace form::practice

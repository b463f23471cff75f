#include "form/diagram.h"

#include "calc/EfficiencyModel.h"

#include <algorithm>
#include <string>

namespace form {

namespace {

// Texts here are the fields' own: ASCII digits, a point or the results' separator, perhaps
// an error word. The arithmetic below is on decimal digits, so that what the diagram says
// is exactly what the fields say, never a rounding of it.

std::string ascii(std::u16string_view text, std::u16string_view separator)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!separator.empty() && text.substr(i, separator.size()) == separator) {
            out += '.';
            i += separator.size() - 1;
        } else {
            out += text[i] < 0x80 ? char(text[i]) : '?';
        }
    }
    return out;
}

std::u16string shown(std::string_view number, std::u16string_view separator)
{
    std::u16string out;
    for (char c : number) {
        if (c == '.')
            out += separator;
        else
            out += char16_t(c);
    }
    return out;
}

// Digits with at most one point and at least one digit: a number whose digits can be
// worked with as they stand.
bool plain(std::string_view text)
{
    bool digit = false;
    bool point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

struct Digits {
    std::string whole;      // without leading zeros, "" for zero
    std::string fraction;   // as written, trailing zeros kept
};

Digits split(std::string_view number)
{
    const std::size_t point = number.find('.');
    Digits d{std::string(number.substr(0, point)),
             point == std::string_view::npos ? std::string() : std::string(number.substr(point + 1))};
    d.whole.erase(0, std::min(d.whole.find_first_not_of('0'), d.whole.size()));
    return d;
}

std::string join(std::string whole, const std::string &fraction)
{
    if (whole.empty())
        whole = "0";
    return fraction.empty() ? whole : whole + "." + fraction;
}

// 100 − η, to as many decimals as η has; η is below 100.
std::string hundredMinus(std::string_view eta)
{
    const Digits d = split(eta);
    const std::size_t decimals = d.fraction.size();
    // Both as integers of the same scale, as digit strings of the same length.
    std::string a = "100" + std::string(decimals, '0');
    std::string b = d.whole + d.fraction;
    b.insert(0, a.size() - std::min(a.size(), b.size()), '0');
    std::string out(a.size(), '0');
    int borrow = 0;
    for (std::size_t i = a.size(); i-- > 0;) {
        int digit = (a[i] - '0') - (b[i] - '0') - borrow;
        borrow = digit < 0;
        out[i] = char('0' + digit + 10 * borrow);
    }
    const std::string fraction = out.substr(out.size() - decimals);
    std::string whole = out.substr(0, out.size() - decimals);
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    return join(whole, fraction);
}

// η in percent as a fraction: the point two places to the left. "25" -> "0.25".
std::string percentAsFraction(std::string_view eta)
{
    const Digits d = split(eta);
    std::string whole = d.whole;
    std::string fraction = d.fraction;
    const std::string moved = std::string(whole.size() < 2 ? 2 - whole.size() : 0, '0') + whole;
    fraction = moved.substr(moved.size() - 2) + fraction;
    whole = moved.substr(0, moved.size() - 2);
    return join(whole, fraction);
}

const char16_t *symbol(Field field)
{
    switch (field) {
    case Field::T1: return u"T₁";
    case Field::T2: return u"T₂";
    case Field::E: break;
    }
    return u"η";
}

// A number's unit as the diagram writes it after the number: " K", " %".
std::u16string unit(Field field, Language language)
{
    return u" " + std::u16string(translate(language, field == Field::E ? words::kPercent : words::kKelvin));
}

std::u16string reasonFor(calc::TCalcVariant variant, const Calculator &calculator)
{
    const Language language = calculator.language();
    const VariantFields fields = variantFields(variant);
    std::u16string_view missing[2];
    int count = 0;
    for (Field input : {fields.firstInput, fields.secondInput}) {
        if (calculator.text(input).empty())
            missing[count++] = symbol(input);
    }
    if (count == 1)
        return fill(translate(language, words::kEnterOne), {{u"quantity", missing[0]}});
    if (count == 2)
        return fill(translate(language, words::kEnterTwo), {{u"first", missing[0]}, {u"second", missing[1]}});
    // Not a number: the result shows one of the model's words, which names the reason.
    const Message *reason = &words::kReasonLimits;
    if (calculator.resultKind() == calc::rkZeroKelvin)
        reason = &words::kReasonZeroKelvin;
    else if (calculator.resultKind() == calc::rkImpossible)
        reason = &words::kReasonImpossible;
    return fill(translate(language, *reason), {{u"word", calculator.text(fields.result)}});
}

} // namespace

Diagram diagram(const Calculator &calculator)
{
    const std::u16string &separator = calculator.decimalSeparator();
    const calc::TCalcVariant variant = calculator.variant();
    const VariantFields fields = variantFields(variant);

    // A field's number as the diagram writes it: the field's digits with the results'
    // separator (typed input always has a point).
    std::string number[3];
    std::u16string text[3];
    for (Field f : {Field::T1, Field::T2, Field::E}) {
        const std::u16string &field = calculator.text(f);
        number[int(f)] = ascii(field, f == fields.result ? std::u16string_view(separator) : u".");
        text[int(f)] = f == fields.result ? field : shown(number[int(f)], separator);
    }

    const Language language = calculator.language();
    Diagram d;
    d.language = language;
    for (Field f : {Field::T1, Field::T2, Field::E})
        d.quantities[int(f)] = std::u16string(symbol(f)) + u" = "
                               + (text[int(f)].empty() ? u"?" : text[int(f)] + unit(f, language));

    const std::u16string &result = calculator.text(fields.result);
    const bool given = !calculator.text(fields.firstInput).empty() && !calculator.text(fields.secondInput).empty();
    d.split = given && calculator.resultIsNumber();

    const std::u16string t1 = text[int(Field::T1)];
    const std::u16string t2 = text[int(Field::T2)];
    const std::u16string e = text[int(Field::E)];
    switch (variant) {
    case calc::cvT1T2:
        d.formula = translate(language, words::kFormulaE);
        if (d.split)
            d.formula = fill(translate(language, words::kFormulaEWorked), {{u"T2", t2}, {u"T1", t1}, {u"eta", e}});
        break;
    case calc::cvT1E:
        d.formula = translate(language, words::kFormulaT2);
        break;
    case calc::cvT2E:
        d.formula = translate(language, words::kFormulaT1);
        break;
    }

    if (!d.split) {
        d.reason = reasonFor(variant, calculator);
        if (given)
            d.formula += u" = " + result;
        d.sentence = d.reason;
        d.marks[0] = {u"0" + unit(Field::T1, language), 0};
        d.marks[1] = {u"T₂", 0};
        d.marks[2] = {u"T₁", 1};
        return d;
    }

    // η as the field has it, or as the model reads a pasted text that is no plain number.
    std::string eta = number[int(Field::E)];
    if (!plain(eta)) {
        const std::string read = calc::FormatTwoDecimals(calc::ReadFieldValue(eta));
        eta = read;
    }
    if (variant != calc::cvT1T2) {
        const std::u16string fraction = shown(percentAsFraction(eta), separator);
        const Message &worked = variant == calc::cvT1E ? words::kFormulaT2Worked : words::kFormulaT1Worked;
        d.formula = fill(translate(language, worked), {{u"T1", t1}, {u"T2", t2}, {u"fraction", fraction}});
    }

    d.work = std::clamp(calc::ReadFieldValue(eta) / 100, 0.0, 1.0);
    d.heat = 1 - d.work;
    const std::u16string percent = unit(Field::E, language);
    const std::u16string kelvin = unit(Field::T1, language);
    d.workShare = shown(eta, separator) + percent;
    d.heatShare = shown(hundredMinus(eta), separator) + percent;
    d.marks[0] = {u"0" + kelvin, 0};
    d.marks[1] = {u"T₂ = " + t2 + kelvin, d.heat};
    d.marks[2] = {u"T₁ = " + t1 + kelvin, 1};
    // The number the pupil asked for comes first, as the result field shows it; a listener
    // who hears only the start of the description still hears the answer.
    d.sentence = fill(translate(language, words::kSentence),
                      {{u"result", d.quantities[int(fields.result)]}, {u"work", d.workShare}, {u"heat", d.heatShare}});
    return d;
}

} // namespace form

namespace form {

namespace {

using Point = Drawing::Point;
using Paint = Drawing::Paint;
using Anchor = Drawing::Anchor;

// The room of the diagram, in its units: the T-S picture on the left, the flow of energy on
// the right, the formula along the bottom.
constexpr double kAxisX = 190;      // the temperature axis
constexpr double kZeroY = 214;      // 0 K
constexpr double kTopY = 40;        // T₁
constexpr double kCycleLeft = 206;  // the cycle's rectangle
constexpr double kCycleRight = 286;
constexpr double kAxisEnd = 300;    // the entropy axis
constexpr double kFlowLeft = 370;   // Q₁ enters
constexpr double kSplitX = 500;     // and splits
constexpr double kFlowTop = 40;
constexpr double kFlow = 100;       // the width of Q₁
constexpr double kWorkEnd = 630;
constexpr double kFormulaY = 254;

// A text no wider than `room`: the em shrinks for a long number. DejaVu Sans's characters
// average under 0.6 em here.
double fitted(double size, std::u16string_view text, double room)
{
    const double wide = 0.6 * double(text.size()) * size;
    return wide > room ? size * room / wide : size;
}

void rect(Drawing &d, double left, double top, double right, double bottom, Paint paint)
{
    if (right > left && bottom > top)
        d.shapes.push_back({{{left, top}, {right, top}, {right, bottom}, {left, bottom}}, paint});
}

void label(Drawing &d, double x, double y, double size, Anchor anchor, Paint paint, std::u16string text)
{
    d.labels.push_back({x, y, size, anchor, paint, std::move(text)});
}

double heightY(double height)
{
    return kZeroY - (kZeroY - kTopY) * height;
}

void axes(Drawing &d, Language language)
{
    rect(d, kAxisX - 1, 24, kAxisX + 1, kZeroY + 1, Paint::Axis);
    d.shapes.push_back({{{kAxisX - 6, 26}, {kAxisX + 6, 26}, {kAxisX, 12}}, Paint::Axis});
    rect(d, kAxisX - 1, kZeroY - 1, kAxisEnd, kZeroY + 1, Paint::Axis);
    d.shapes.push_back({{{kAxisEnd - 2, kZeroY - 6}, {kAxisEnd - 2, kZeroY + 6}, {kAxisEnd + 12, kZeroY}}, Paint::Axis});
    label(d, kAxisX + 10, 26, 16, Anchor::Start, Paint::Text,
          std::u16string(translate(language, words::kTemperatureAxis)));
    label(d, kAxisEnd + 18, kZeroY + 6, 16, Anchor::Start, Paint::Text,
          std::u16string(translate(language, words::kEntropyAxis)));
}

void mark(Drawing &d, const Diagram::Mark &mark, double labelY)
{
    const double y = heightY(mark.height);
    rect(d, kAxisX - 7, y - 1, kAxisX, y + 1, Paint::Axis);
    label(d, kAxisX - 10, labelY + 5, fitted(13, mark.label, kAxisX - 14), Anchor::End, Paint::Text, mark.label);
}

} // namespace

Drawing draw(const Diagram &diagram)
{
    Drawing d;
    const Language language = diagram.language;
    const auto word = [language](const Message &m) { return std::u16string(translate(language, m)); };
    d.name = word(words::kDiagram);
    d.description = diagram.sentence;
    axes(d, language);
    mark(d, diagram.marks[0], heightY(0));
    label(d, Drawing::kWidth / 2.0, kFormulaY, fitted(18, diagram.formula, Drawing::kWidth - 16), Anchor::Middle,
          Paint::Text, diagram.formula);
    if (!diagram.split) {
        const double centre = (kFlowLeft + Drawing::kWidth) / 2 - 20;
        label(d, centre, 128, fitted(18, diagram.reason, Drawing::kWidth - kFlowLeft + 20), Anchor::Middle,
              Paint::Text, diagram.reason);
        return d;
    }

    // The cycle between T₂ and T₁, and below it, down to 0 K, the heat given to the cooler:
    // together Q₁, so the heights show η.
    const double t2 = heightY(diagram.marks[1].height);
    rect(d, kCycleLeft, kTopY, kCycleRight, t2, Paint::Work);
    rect(d, kCycleLeft, t2, kCycleRight, kZeroY, Paint::Waste);
    const double middle = (kCycleLeft + kCycleRight) / 2;
    if (t2 - kTopY >= 20)
        label(d, middle, (kTopY + t2) / 2 + 6, 16, Anchor::Middle, Paint::Ink, word(words::kWork));
    if (kZeroY - t2 >= 20)
        label(d, middle, (t2 + kZeroY) / 2 + 6, 16, Anchor::Middle, Paint::Ink, word(words::kHeatOut));
    // T₂'s words keep clear of the other two marks' words; its tick stays where it belongs.
    mark(d, diagram.marks[1], std::clamp(t2, heightY(1) + 15, heightY(0) - 15));
    mark(d, diagram.marks[2], heightY(1));

    // Q₁ leaves the heater and splits: W goes on, Q₂ turns down to the cooler.
    const double work = kFlow * diagram.work;
    const double waste = kFlow - work;
    const double split = kFlowTop + work;
    rect(d, kFlowLeft, kFlowTop, kSplitX, kFlowTop + kFlow, Paint::Heat);
    rect(d, kSplitX, kFlowTop, kWorkEnd, split, Paint::Work);
    if (work > 0)
        d.shapes.push_back({{{kWorkEnd, kFlowTop - 8}, {kWorkEnd, split + 8}, {kWorkEnd + 24, (kFlowTop + split) / 2}},
                            Paint::Work});
    rect(d, kSplitX, split, kSplitX + waste, kZeroY, Paint::Waste);
    d.shapes.push_back({{{kSplitX - 8, kZeroY}, {kSplitX + waste + 8, kZeroY}, {kSplitX + waste / 2, kZeroY + 20}},
                        Paint::Waste});

    const std::u16string percent = u" " + word(words::kPercent);
    label(d, (kFlowLeft + kSplitX) / 2, kFlowTop - 10, 14, Anchor::Middle, Paint::Text,
          word(words::kHeatIn) + u" = 100" + percent);
    label(d, kFlowLeft - 8, kFlowTop + kFlow / 2 + 5, 14, Anchor::End, Paint::Text, word(words::kHeater));
    label(d, (kSplitX + kWorkEnd) / 2, kFlowTop - 10, 14, Anchor::Middle, Paint::Text,
          word(words::kWork) + u" = " + diagram.workShare);
    label(d, kSplitX - 10, kZeroY - 8, 14, Anchor::End, Paint::Text, word(words::kHeatOut) + u" = " + diagram.heatShare);
    label(d, kSplitX + waste + 14, kZeroY + 14, 14, Anchor::Start, Paint::Text, word(words::kCooler));
    return d;
}

Rgb colour(Drawing::Paint paint)
{
    switch (paint) {
    case Paint::Heat: return {235, 70, 45};
    case Paint::Work: return {255, 190, 40};
    case Paint::Waste: return {80, 150, 255};
    case Paint::Axis: return {190, 190, 190};
    case Paint::Ink: return {0, 0, 0};
    case Paint::Text: break;
    }
    return {255, 255, 255};
}

} // namespace form

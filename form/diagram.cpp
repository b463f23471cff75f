#include "form/diagram.h"

#include "calc/EfficiencyModel.h"
#include "form/advances.h"

#include <algorithm>
#include <cmath>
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
// the right, the formula along the bottom; stacked, the flow below the T-S picture.
struct Room {
    double axisX;      // the temperature axis
    double zeroY;      // 0 K
    double topY;       // T₁
    double cycleLeft;  // the cycle's rectangle
    double cycleRight;
    double axisEnd;    // the entropy axis
    double flowLeft;   // Q₁ enters
    double splitX;     // and splits
    double flowTop;
    double flow;       // the width of Q₁
    double workEnd;
    double flowZeroY;  // where Q₂ reaches the cooler
    double formulaY;
};
constexpr Room kWide{190, 214, 40, 206, 286, 300, 370, 500, 40, 100, 630, 214, 254};
constexpr Room kStacked{160, 214, 40, 176, 256, 270, 120, 200, 260, 100, 300, 434, 502};
// The heights of a formula's two lines when stacked.
constexpr double kStackedLine = 26;
// The smallest em stacked: the page draws the 344 units 320 px wide on the narrowest phone,
// and no text there is below 12 CSS px.
constexpr double kStackedSmallest = 12.0 * Drawing::kStackedWidth / 320;

// A text's width at an em of `size`, from DejaVu Sans's advances as the build read them
// from the font file. Kerning is left out: where a face kerns, a word comes out a fraction
// of a character narrower or wider, which the rooms' few units of margin take. A character
// the file lacks counts a whole em, too wide rather than over its neighbour.
double measured(double size, std::u16string_view text)
{
    const panel::detail::Face &face = panel::detail::kDiagram;
    long units = 0;
    for (const char16_t c : text) {
        const auto found = std::lower_bound(face.advances.begin(), face.advances.end(), c,
                                            [](const panel::detail::Advance &a, char16_t k) { return a.character < k; });
        units += found != face.advances.end() && found->character == c ? found->units : face.unitsPerEm;
    }
    return size * double(units) / face.unitsPerEm;
}

// A text no wider than `room`: the em shrinks for a long number or a long word.
double fitted(double size, std::u16string_view text, double room)
{
    const double wide = measured(size, text);
    return wide > room ? size * room / wide : size;
}

// The texts that have always shrunk by an estimate of their width (0.6 em a character) keep
// it as a ceiling, so that the Czech diagram keeps the sizes it has always been drawn at;
// the measured width then keeps every language's text inside its room too.
double estimated(double size, std::u16string_view text, double room)
{
    const double wide = 0.6 * double(text.size()) * size;
    return std::min(wide > room ? size * room / wide : size, fitted(size, text, room));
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

double heightY(const Room &r, double height)
{
    return r.zeroY - (r.zeroY - r.topY) * height;
}

void axes(Drawing &d, const Room &r, bool stacked, Language language)
{
    rect(d, r.axisX - 1, 24, r.axisX + 1, r.zeroY + 1, Paint::Axis);
    d.shapes.push_back({{{r.axisX - 6, 26}, {r.axisX + 6, 26}, {r.axisX, 12}}, Paint::Axis});
    rect(d, r.axisX - 1, r.zeroY - 1, r.axisEnd, r.zeroY + 1, Paint::Axis);
    d.shapes.push_back({{{r.axisEnd - 2, r.zeroY - 6}, {r.axisEnd - 2, r.zeroY + 6}, {r.axisEnd + 12, r.zeroY}}, Paint::Axis});
    // T's words reach to the flow of Q₁ (stacked: the drawing's edge), S's to Q₂'s arrowhead.
    const std::u16string temperature(translate(language, words::kTemperatureAxis));
    label(d, r.axisX + 10, 26, fitted(16, temperature, (stacked ? d.width - 8 : r.flowLeft - 10) - (r.axisX + 10)),
          Anchor::Start, Paint::Text, temperature);
    const std::u16string entropy(translate(language, words::kEntropyAxis));
    label(d, r.axisEnd + 18, r.zeroY + 6, fitted(16, entropy, (stacked ? d.width : r.splitX - 8) - 4 - (r.axisEnd + 18)),
          Anchor::Start, Paint::Text, entropy);
}

void mark(Drawing &d, const Room &r, const Diagram::Mark &mark, double labelY)
{
    const double y = heightY(r, mark.height);
    rect(d, r.axisX - 7, y - 1, r.axisX, y + 1, Paint::Axis);
    label(d, r.axisX - 10, labelY + 5, estimated(13, mark.label, r.axisX - 14), Anchor::End, Paint::Text, mark.label);
}

// The formula's two lines when stacked: up to its second " = ", and from there on.
std::pair<std::u16string, std::u16string> formulaLines(const std::u16string &formula)
{
    const std::size_t first = formula.find(u" = ");
    const std::size_t second = first == std::u16string::npos ? first : formula.find(u" = ", first + 3);
    if (second == std::u16string::npos)
        return {formula, {}};
    return {formula.substr(0, second), formula.substr(second + 1)};
}

// A sentence's two lines: split at the space nearest its middle.
std::pair<std::u16string, std::u16string> halves(const std::u16string &text)
{
    std::size_t best = std::u16string::npos;
    for (std::size_t i = text.find(u' '); i != std::u16string::npos; i = text.find(u' ', i + 1)) {
        if (best == std::u16string::npos || std::abs(double(i) - text.size() / 2.0) < std::abs(double(best) - text.size() / 2.0))
            best = i;
    }
    if (best == std::u16string::npos)
        return {text, {}};
    return {text.substr(0, best), text.substr(best + 1)};
}

} // namespace

Drawing draw(const Diagram &diagram, Arrangement arrangement)
{
    const bool stacked = arrangement == Arrangement::Stacked;
    const Room &r = stacked ? kStacked : kWide;
    Drawing d;
    if (stacked) {
        d.width = Drawing::kStackedWidth;
        d.height = Drawing::kStackedHeight;
    }
    const Language language = diagram.language;
    const auto word = [language](const Message &m) { return std::u16string(translate(language, m)); };
    d.name = word(words::kDiagram);
    d.description = diagram.sentence;
    axes(d, r, stacked, language);
    mark(d, r, diagram.marks[0], heightY(r, 0));
    if (!stacked) {
        label(d, d.width / 2.0, r.formulaY, estimated(18, diagram.formula, d.width - 16), Anchor::Middle, Paint::Text,
              diagram.formula);
    } else {
        const auto [general, worked] = formulaLines(diagram.formula);
        const double y = worked.empty() ? r.formulaY + kStackedLine / 2 : r.formulaY;
        label(d, d.width / 2.0, y, estimated(18, general, d.width - 16), Anchor::Middle, Paint::Text, general);
        if (!worked.empty())
            label(d, d.width / 2.0, y + kStackedLine, estimated(18, worked, d.width - 16), Anchor::Middle, Paint::Text,
                  worked);
    }
    if (!diagram.split) {
        // Stacked, a reason too long for one line at the smallest size takes two.
        const double size = estimated(18, diagram.reason, d.width - 16);
        const auto [first, second] = halves(diagram.reason);
        if (stacked && (size >= kStackedSmallest || second.empty())) {
            label(d, d.width / 2.0, r.flowTop + r.flow / 2, size, Anchor::Middle, Paint::Text, diagram.reason);
        } else if (stacked) {
            const double y = r.flowTop + r.flow / 2 - kStackedLine / 2;
            label(d, d.width / 2.0, y, fitted(18, first, d.width - 16), Anchor::Middle, Paint::Text, first);
            label(d, d.width / 2.0, y + kStackedLine, fitted(18, second, d.width - 16), Anchor::Middle, Paint::Text, second);
        } else
            label(d, (r.flowLeft + d.width) / 2 - 20, 128, estimated(18, diagram.reason, d.width - r.flowLeft + 20),
                  Anchor::Middle, Paint::Text, diagram.reason);
        return d;
    }

    // The cycle between T₂ and T₁, and below it, down to 0 K, the heat given to the cooler:
    // together Q₁, so the heights show η.
    const double t2 = heightY(r, diagram.marks[1].height);
    rect(d, r.cycleLeft, r.topY, r.cycleRight, t2, Paint::Work);
    rect(d, r.cycleLeft, t2, r.cycleRight, r.zeroY, Paint::Waste);
    const double middle = (r.cycleLeft + r.cycleRight) / 2;
    const double inside = r.cycleRight - r.cycleLeft - 8;
    if (t2 - r.topY >= 20)
        label(d, middle, (r.topY + t2) / 2 + 6, fitted(16, word(words::kWork), inside), Anchor::Middle, Paint::Ink,
              word(words::kWork));
    if (r.zeroY - t2 >= 20)
        label(d, middle, (t2 + r.zeroY) / 2 + 6, fitted(16, word(words::kHeatOut), inside), Anchor::Middle, Paint::Ink,
              word(words::kHeatOut));
    // T₂'s words keep clear of the other two marks' words; its tick stays where it belongs.
    mark(d, r, diagram.marks[1], std::clamp(t2, heightY(r, 1) + 15, heightY(r, 0) - 15));
    mark(d, r, diagram.marks[2], heightY(r, 1));

    // Q₁ leaves the heater and splits: W goes on, Q₂ turns down to the cooler.
    const double work = r.flow * diagram.work;
    const double waste = r.flow - work;
    const double split = r.flowTop + work;
    rect(d, r.flowLeft, r.flowTop, r.splitX, r.flowTop + r.flow, Paint::Heat);
    rect(d, r.splitX, r.flowTop, r.workEnd, split, Paint::Work);
    if (work > 0)
        d.shapes.push_back({{{r.workEnd, r.flowTop - 8}, {r.workEnd, split + 8}, {r.workEnd + 24, (r.flowTop + split) / 2}},
                            Paint::Work});
    rect(d, r.splitX, split, r.splitX + waste, r.flowZeroY, Paint::Waste);
    d.shapes.push_back({{{r.splitX - 8, r.flowZeroY}, {r.splitX + waste + 8, r.flowZeroY},
                         {r.splitX + waste / 2, r.flowZeroY + 20}},
                        Paint::Waste});

    // The words above a band may reach a little past its edges; the heater's name stands
    // between the cycle (stacked: the drawing's edge) and Q₁, Q₂'s share left of its band.
    const std::u16string percent = u" " + word(words::kPercent);
    const std::u16string heatIn = word(words::kHeatIn) + u" = 100" + percent;
    label(d, (r.flowLeft + r.splitX) / 2, r.flowTop - 10, fitted(14, heatIn, r.splitX - r.flowLeft + 8), Anchor::Middle,
          Paint::Text, heatIn);
    // Wide, a name too long for the room takes two lines, the quantity on the second.
    const std::u16string heater = word(words::kHeater);
    const double heaterY = r.flowTop + r.flow / 2 + 5;
    const double heaterRoom = r.flowLeft - 8 - (r.cycleRight + 2);
    const std::size_t heaterBreak = heater.rfind(u' ');
    if (stacked || fitted(14, heater, heaterRoom) == 14 || heaterBreak == std::u16string::npos) {
        label(d, r.flowLeft - 8, heaterY, stacked ? estimated(14, heater, r.flowLeft - 16) : fitted(14, heater, heaterRoom),
              Anchor::End, Paint::Text, heater);
    } else {
        for (const auto &[y, line] : {std::pair{heaterY - 8, heater.substr(0, heaterBreak)},
                                      std::pair{heaterY + 8, heater.substr(heaterBreak + 1)}})
            label(d, r.flowLeft - 8, y, fitted(14, line, heaterRoom), Anchor::End, Paint::Text, line);
    }
    const std::u16string workShare = word(words::kWork) + u" = " + diagram.workShare;
    label(d, (r.splitX + r.workEnd) / 2, r.flowTop - 10, fitted(14, workShare, r.workEnd - r.splitX + 8), Anchor::Middle,
          Paint::Text, workShare);
    const std::u16string heatShare = word(words::kHeatOut) + u" = " + diagram.heatShare;
    label(d, r.splitX - 10, r.flowZeroY - 8, fitted(14, heatShare, r.splitX - 10 - (stacked ? 8 : r.axisEnd + 40)),
          Anchor::End, Paint::Text, heatShare);
    // Stacked, the cooler's name stands under Q₂'s arrowhead, where the narrow room has
    // space, and inside the drawing however wide Q₂ is; wide, right of the arrowhead, up to
    // the drawing's edge, or left of it, clear of S, where a wide Q₂ leaves too little.
    const std::u16string cooler = word(words::kCooler);
    if (stacked) {
        // Kept in by the half the old estimate gave, or the measured one where that is wider,
        // so that the Czech name stands where it always has.
        const double size = fitted(14, cooler, d.width - 16);
        const double half = std::max(0.6 * double(cooler.size()) * 14, measured(size, cooler)) / 2;
        label(d, std::clamp(r.splitX + waste / 2, half + 8, d.width - half - 8), r.flowZeroY + 38, size, Anchor::Middle,
              Paint::Text, cooler);
    } else {
        const double x = r.splitX + waste + 14;
        const double right = fitted(14, cooler, d.width - x);
        const double left = fitted(14, cooler, r.splitX - 14 - (r.axisEnd + 40));
        if (right >= left)
            label(d, x, r.flowZeroY + 14, right, Anchor::Start, Paint::Text, cooler);
        else
            label(d, r.splitX - 14, r.flowZeroY + 14, left, Anchor::End, Paint::Text, cooler);
    }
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

// libFuzzer target on the model. The input is the three field texts, T1, T2 and E, split at
// the first two line feeds (missing ones are empty), as raw bytes: whatever a field could
// hand over, invalid UTF-8 included. Each is read with ReadFieldValue, and EvaluateVariant
// runs in every variant with both decimal separators. Beyond not crashing under the
// sanitizers, every answer must be one of the error words or a number the computed field
// can show:
//   digits, the separator, two digits                      "40.00"     "0,00"
//   or from 10^18 up, one digit, perhaps the separator and
//   more digits not ending in 0, "E" and the exponent      "1E18"      "2,5E19"
// and the two separators must give the same answer up to the separator. E and T2 are at
// most 100 and 4000 here, so they never take the scientific form.
#include "calc/EfficiencyModel.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool allDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// "123.45": digits, the separator, exactly two digits.
bool isFixed(std::string_view answer, char separator)
{
    const std::size_t point = answer.find(separator);
    return point != std::string_view::npos && point + 3 == answer.size()
           && allDigits(answer.substr(0, point)) && allDigits(answer.substr(point + 1));
}

// "4.02108862642170062E18": a first digit from 1, perhaps more digits after the separator
// without a trailing zero, and an exponent of at least 18.
bool isScientific(std::string_view answer, char separator)
{
    const std::size_t e = answer.find('E');
    if (e == std::string_view::npos || e == 0 || answer[0] < '1' || answer[0] > '9')
        return false;
    const std::string_view exponent = answer.substr(e + 1);
    if (!allDigits(exponent) || exponent.size() > 5 || std::stoi(std::string(exponent)) < 18)
        return false;
    const std::string_view mantissa = answer.substr(0, e);
    if (mantissa.size() == 1)
        return true;
    return mantissa.size() >= 3 && mantissa[1] == separator && allDigits(mantissa.substr(2))
           && mantissa.back() != '0';
}

bool isErrorWord(std::string_view answer)
{
    return answer == "CHYBA" || answer == "Nelze" || answer == "0K - Nelze";
}

[[noreturn]] void fail(const char *what, calc::TCalcVariant variant, const std::string &answer)
{
    std::fprintf(stderr, "%s in variant %d: \"%s\"\n", what, int(variant), answer.c_str());
    std::abort();
}

std::string_view nextField(std::string_view &rest)
{
    const std::size_t end = rest.find('\n');
    const std::string_view field = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return field;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string_view rest(reinterpret_cast<const char *>(data), size);
    const std::string_view t1Text = nextField(rest);
    const std::string_view t2Text = nextField(rest);
    const std::string_view eText = rest;   // the rest, line feeds and all

    const double t1 = calc::ReadFieldValue(t1Text);
    const double t2 = calc::ReadFieldValue(t2Text);
    const double e = calc::ReadFieldValue(eText);

    for (calc::TCalcVariant variant : {calc::cvT1T2, calc::cvT1E, calc::cvT2E}) {
        const std::string point = calc::EvaluateVariant(variant, t1, t2, e, ".");
        const std::string comma = calc::EvaluateVariant(variant, t1, t2, e, ",");
        if (isErrorWord(point)) {
            if (comma != point)
                fail("an error word that depends on the separator", variant, comma);
            continue;
        }
        const bool scientific = isScientific(point, '.');
        if (!isFixed(point, '.') && !scientific)
            fail("not a number the field can show", variant, point);
        if (scientific && variant != calc::cvT2E)
            fail("a percentage or a cooler temperature beyond 10^18", variant, point);
        std::string expected = point;
        if (const std::size_t at = expected.find('.'); at != std::string::npos)
            expected[at] = ',';
        if (comma != expected)
            fail("the comma answer differs from the point answer", variant, comma);
    }
    return 0;
}

/*
 * Holds test inputs beside the exact results expected of the calculator's three steps: reading a
 * number from typed text, working out the third of heater, cooler and efficiency from two of them,
 * and showing a value with two decimals. The three tables are built on first use and handed out by
 * reference, for a runner to loop over, comparing read values through sameDouble() and shown texts
 * character by character. For wider coverage randomResults() calls the calc functions itself on a
 * fixed stream of inputs, and digest() folds its lines into one number to set against
 * kRandomResultsDigest. That number depends on every line and on their order, so a change to the
 * generator needs a new one.
 */
#pragma once

// The cases the efficiency model must reproduce digit for digit, in plain C++ so that the
// same rows run in the Qt test here and in a plain runner cross-built for other CPUs.
// Long double values that are not integers are written as hexadecimal literals with at most
// 64 significant bits: each CPU then holds exactly the same number, whatever its long double.

#include "calc/EfficiencyModel.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace calc_cases {

inline constexpr double kInf = std::numeric_limits<double>::infinity();
// Besides being an expected value, this fills the argument a variant must not look at, as in
// "ignores T2": had it entered the arithmetic, the result could not come out as "300.00".
inline constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

struct ReadCase {
    const char *name;
    // A view with its own length, not a C string, so that a row can hold a NUL: {"12\0" "34", 5}
    // passes all five characters, where a plain literal would end after "12". It owns nothing and
    // points at the literals, which live as long as the program.
    std::string_view text;
    double value;
};

// The same double, telling the zeros apart; any not-a-number matches another.
inline bool sameDouble(double a, double b)
{
    // A not-a-number compares unequal even to itself, so the plain comparison below would fail the
    // "+NAN" rows. If only one side is a not-a-number, the result is false.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    // 0.0 == -0.0 holds, hence the look at the sign bits: "-5e-4933" must read as -0.0 and
    // "1e-4933" as 0.0.
    return a == b && std::signbit(a) == std::signbit(b);
}

inline const std::vector<ReadCase> &readCases()
{
    // Some literals are split on purpose. In "\xc2\xa0" "5" the 5 would otherwise be taken as a
    // further digit of the hexadecimal escape, and in "12\0" "34" the escape would become \034.
    // Keep the split when adding rows with escapes before digits.
    static const std::vector<ReadCase> cases{
        {"empty text", "", 0.0},
        {"lone point", ".", 0.0},
        {"lone sign", "-", 0.0},
        {"sign and point", "+.", 0.0},
        {"zero with point", "0.", 0.0},
        {"plain decimal", "12.5", 12.5},
        {"point first", ".5", 0.5},
        {"sign and point first", "-.5", -0.5},
        {"negative zero", "-0", -0.0},
        {"number before letters", "7abc", 7.0},
        {"hexadecimal stops at x", "0x10", 0.0},
        {"comma stops the number", "1,5", 1.0},
        {"second point stops the number", "1.2.3", 1.2},
        {"leading zeros", "0000000000000000000000012.5", 12.5},
        {"ASCII white space skipped", " \t\n\v\f\r42", 42.0},
        {"no-break space is no space", "\xc2\xa0" "5", 0.0},
        {"space after sign", "- 5", 0.0},
        {"full-width digit is no digit", "\xef\xbc\x95", 0.0},
        {"invalid UTF-8 after number", "5\xff\xfe", 5.0},
        {"NUL stops the number", {"12\0" "34", 5}, 12.0},
        {"exponent", "-3e2", -300.0},
        {"capital exponent, negative", "1.5E-3", 1.5e-3},
        {"exponent after point", "5.e1", 50.0},
        {"exponent without digits ignored", "2e", 2.0},
        {"exponent sign without digits ignored", "3E+x", 3.0},
        {"exponent alone is no number", "e5", 0.0},
                {"nearest double", "4000.0001", 4000.0001},
        {"19 significant digits kept, the rest cut", "1.0000000000000001110224", 1.0},
        {"20th digit cut, not rounded", "0.12345678901234567899", 0.1234567890123456789},
        {"digits beyond 19 still move the point", "123456789012345678901234",
         1234567890123456789e5},
        {"leading fraction zeros not significant",
         "0.0000000000000000000000000001234567890123456789", 1.234567890123456789e-28},
        {"exponent 999 is beyond double", "1e999", kInf},
        {"negative beyond double", "-1e400", -kInf},
        {"largest double", "1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"rounds up past the largest double", "1.7976931348623159e308", kInf},
        {"subnormal", "4e-320", 4e-320},
        {"below the smallest subnormal", "2e-324", 0.0},
        {"exponent at the limit", "1e4932", kInf},
        {"exponent over the limit", "1e4933", kInf},
        {"exponent over the limit, negative number", "-0.001e4933", -kInf},
        {"exponent over the limit decides before the digits", "0e5000", kInf},
        {"negative exponent over the limit", "1e-4933", 0.0},
        {"negative exponent over the limit, negative number", "-5e-4933", -0.0},
        {"long exponent saturates", "1e99999999999999999999999", kInf},
        {"zeros of the exponent", "7e0000000000000000000000001", 70.0},
        {"plus infinity", "+INF", kInf},
        {"minus infinity", "-INF", -kInf},
        {"text after infinity ignored", " +INFINITY", kInf},
        {"infinity without sign", "INF", 0.0},
        {"infinity in small letters", "+inf", 0.0},
        {"infinity in mixed letters", "-Inf", 0.0},
        {"two letters of infinity", "+IN", 0.0},
        {"plus not-a-number", "+NAN", kNan},
        {"minus not-a-number", "-NAN", kNan},
        {"not-a-number without sign", "NAN", 0.0},
        {"not-a-number in small letters", "+nan", 0.0},
    };
    return cases;
}

// A megabyte of text each; they must come back at once with the right value.
inline std::vector<std::pair<std::string, double>> longCases()
{
    constexpr std::size_t kMegabyte = 1 << 20;
    std::vector<std::pair<std::string, double>> cases;
    // Digits past the 19th are dropped but still count as places before the point, so the value is
    // near 10^1048576, far beyond double.
    cases.emplace_back(std::string(kMegabyte, '9'), kInf);
    cases.emplace_back("0." + std::string(kMegabyte, '0') + "5", 0.0);
    // Leading zeros use up none of the 19 digits kept; if they did, the 7 would be lost.
    cases.emplace_back(std::string(kMegabyte, '0') + "7", 7.0);
    cases.emplace_back("12.5" + std::string(kMegabyte, '9'), 12.59999999999999999);
    // The written exponent is within the limit of 4932 but cannot make up for a million places:
    // 10^(1048576 - 4932) is still infinite. The next row is its mirror image, 5 * 10^(4932 -
    // 1048577), which is zero.
    cases.emplace_back("1" + std::string(kMegabyte, '0') + "e-4932", kInf);
    cases.emplace_back("0." + std::string(kMegabyte, '0') + "5e4932", 0.0);
    // The exponent itself has a million digits, so a reader that adds them up without a ceiling
    // would overflow its counter.
    cases.emplace_back("2e" + std::string(kMegabyte, '9'), kInf);
    cases.emplace_back(std::string(kMegabyte, ' ') + "3", 3.0);
    std::string junk;
    // 7919 is odd, so every 256 steps run through all byte values once. The first byte, at i = 0,
    // is 13, a carriage return, which ends the number right after the 6 whatever follows.
    for (std::size_t i = 0; junk.size() < kMegabyte; ++i)
        junk += static_cast<char>((i * 7919 + 13) % 256);  // every byte value, NUL included
    cases.emplace_back("6" + junk, 6.0);
    return cases;
}

// One call of calc::EvaluateVariant(). The variant names the two quantities that are given; the
// third is to be ignored and is mostly 0 in the table. The expected text is either a number or one
// of the messages, compared as it stands.
struct EvaluateCase {
    const char *name;
    calc::TCalcVariant variant;
    double t1, t2, e;
    const char *separator;
    const char *shown;
};

// The plain rows show the three formulas: (500 - 300) / 500 is 40 %, 400 * (1 - 0.25) is 300 and
// 300 / (1 - 0.25) is 400. The other rows fix the order of the checks: an efficiency of exactly
// 100 gives its own message even where the temperature is out of range, while 150 gives "CHYBA".
// The 4000 limit applies to temperatures put in, not to the heater worked out.
inline const std::vector<EvaluateCase> &evaluateCases()
{
    using namespace calc;
    // The double next below 100, which is 100 - 2^-46. Exact arithmetic would give 400000 * 2^46 =
    // 28147497671065600000 for a cooler of 4000, yet the row "largest result" expects
    // 2.81414860010824586E19. The table records what extended precision yields, rounding included,
    // so its digits must not be replaced by exactly computed ones.
    const double belowHundred = std::nextafter(100.0, 0.0);
    static const std::vector<EvaluateCase> cases{
        // Efficiency from T1 and T2.
        {"plain efficiency", cvT1T2, 500, 300, 0, ".", "40.00"},
        {"comma as separator", cvT1T2, 500, 300, 0, ",", "40,00"},
        {"equal temperatures give zero", cvT1T2, 4000, 4000, 0, ".", "0.00"},
        {"cooler hotter than heater", cvT1T2, 300, 500, 0, ".", "CHYBA"},
        {"both zero", cvT1T2, 0, 0, 0, ".", "CHYBA"},
        {"heater above 4000", cvT1T2, 4000.0001, 300, 0, ".", "CHYBA"},
        {"cooler at zero", cvT1T2, 500, 0, 0, ".", "CHYBA"},
        {"negative cooler", cvT1T2, 500, -1, 0, ".", "CHYBA"},
        {"ignores E", cvT1T2, 500, 300, kNan, ".", "40.00"},
        {"exact tie at 0.125 rounds up", cvT1T2, 800, 799, 0, ".", "0.13"},
        {"extended precision decides 93.73", cvT1T2, 2520, 158.13, 0, ".", "93.73"},
        {"largest efficiency typed", cvT1T2, 4000, 0.0001, 0, ".", "100.00"},
        {"smallest efficiency typed", cvT1T2, 4000, 3999.9999, 0, ".", "0.00"},
        {"not-a-number heater", cvT1T2, kNan, 300, 0, ".", "CHYBA"},
        {"infinite heater", cvT1T2, kInf, 300, 0, ".", "CHYBA"},
        // T2 from T1 and E.
        {"plain cooler", cvT1E, 400, 0, 25, ".", "300.00"},
        {"zero efficiency keeps T1", cvT1E, 400, 0, 0, ".", "400.00"},
        {"negative zero efficiency is zero", cvT1E, 400, 0, -0.0, ".", "400.00"},
        {"ignores T2", cvT1E, 400, kNan, 25, ".", "300.00"},
        {"efficiency 100", cvT1E, 400, 0, 100, ".", "0K - Nelze"},
        {"efficiency 100 wins over heater 0", cvT1E, 0, 0, 100, ".", "0K - Nelze"},
        {"efficiency 100 wins over heater 5000", cvT1E, 5000, 0, 100, ".", "0K - Nelze"},
        {"efficiency 100 wins over not-a-number heater", cvT1E, kNan, 0, 100, ".", "0K - Nelze"},
        {"efficiency above 100", cvT1E, 400, 0, 150, ".", "CHYBA"},
        {"negative efficiency", cvT1E, 400, 0, -1, ".", "CHYBA"},
        {"heater 0", cvT1E, 0, 0, 99.99, ".", "CHYBA"},
        {"heater above 4000, cooler", cvT1E, 4000.0001, 0, 25, ".", "CHYBA"},
        {"not-a-number efficiency, cooler", cvT1E, 400, 0, kNan, ".", "CHYBA"},
        {"18 digits tie up where the value lies below", cvT1E, 3643, 0, 49.5, ".", "1839.72"},
        {"exact tie at 177.125", cvT1E, 545, 0, 67.5, ".", "177.13"},
        {"efficiency just below 100", cvT1E, 4000, 0, belowHundred, ".", "0.00"},
        // T1 from T2 and E.
        {"plain heater", cvT2E, 0, 300, 25, ".", "400.00"},
        {"ignores T1", cvT2E, kNan, 300, 25, ".", "400.00"},
        {"no upper limit on the result", cvT2E, 0, 4000, 99.99, ".", "40000000.00"},
        {"extended precision, 0.01 below its value", cvT2E, 0, 4000, 99.9999, ".",
         "3999999999.87"},
        {"extended precision rounds up to 800000000", cvT2E, 0, 4000, 99.9995, ".",
         "800000000.00"},
        {"efficiency 100, heater", cvT2E, 0, 4000, 100, ".", "Nelze"},
        {"efficiency 100 wins over cooler 0", cvT2E, 0, 0, 100, ".", "Nelze"},
        {"cooler 0", cvT2E, 0, 0, 50, ".", "CHYBA"},
        {"cooler above 4000", cvT2E, 0, 4000.5, 50, ".", "CHYBA"},
        {"negative efficiency, heater", cvT2E, 0, 300, -1, ".", "CHYBA"},
        {"infinite efficiency", cvT2E, 0, 300, kInf, ".", "CHYBA"},
        {"not-a-number cooler", cvT2E, 0, kNan, 50, ".", "CHYBA"},
        {"pasted efficiency, scientific", cvT2E, 0, 4000, 99.9999999999999, ".",
         "4.02108862642170062E18"},
        {"scientific with comma", cvT2E, 0, 4000, 99.9999999999999, ",",
         "4,02108862642170062E18"},
        {"largest result", cvT2E, 0, 4000, belowHundred, ".", "2.81414860010824586E19"},
        {"16 digits before the point", cvT2E, 0, 4000, 99.9999999999, ".", "3999928459919345.82"},
        {"17 digits before the point", cvT2E, 0, 4000, 99.99999999999, ".", "39982235810486626.60"},
    };
    return cases;
}

struct FormatCase {
    const char *name;
    // Needs a long double with the range of the 80-bit format: the rows go from 2^-16000 to just
    // below 2^16384, far outside double.
    long double x;
    const char *separator;
    const char *shown;
};

// The rows pin down a rounding in two stages, first to 18 significant digits, then to two
// decimals. 0x1.fffffffffffffffep-4 lies less than 1e-20 below 0.125, becomes 0.125 in the first
// stage and shows as 0.13; 0x1.ffffffffffffp-4 lies about 2e-16 below, stays under the tie and
// shows as 0.12. From 10^18 on, judged after the first stage, the scientific form takes over.
inline const std::vector<FormatCase> &formatCases()
{
    constexpr long double kHuge = std::numeric_limits<long double>::infinity();
    // Values written in decimal here, such as 12.5L or 1.23e20L, fit into 64 bits exactly. One
    // that does not, such as 1.005, has to be given in hexadecimal, or a wider long double would
    // hold a different number.
    static const std::vector<FormatCase> cases{
        {"integer", 4000.0L, ".", "4000.00"},
        {"one decimal", 0.5L, ".", "0.50"},
        {"comma", 12.5L, ",", "12,50"},
        {"zero", 0.0L, ".", "0.00"},
        {"negative zero has no sign", -0.0L, ".", "0.00"},
        {"negative", -2.5L, ".", "-2.50"},
        {"exact tie rounds away from zero", 0.125L, ".", "0.13"},
        {"negative tie rounds away from zero", -0.125L, ".", "-0.13"},
        {"a hair below the tie rounds up", 0x1.fffffffffffffffep-4L, ".", "0.13"},
        {"below the tie in 18 digits", 0x1.ffffffffffffp-4L, ".", "0.12"},
        {"1.005 held below rounds up", 0x8.0a3d70a3d70a3d7p-3L, ".", "1.01"},
        {"2.675 held below rounds up", 0xa.b33333333333333p-2L, ".", "2.68"},
        {"carry into a new digit", 0xc.7fd70a3d70a3d71p+3L, ".", "100.00"},
        {"carry through many nines", 0xf.423ffeb851eb852p+16L, ".", "1000000.00"},
        {"a hair below one", 0xf.ffffffffffffffep-4L, ".", "1.00"},
        {"negative rounding to zero has no sign", -0x8.3126e978d4fdf3bp-11L, ".", "0.00"},
        {"negative tie below a hundredth", -0xa.3d70a3d70a3d70ap-11L, ".", "-0.01"},
        {"tiny", 0x1p-16000L, ".", "0.00"},
        {"18 digits of a value below 0.001", 0x8.3126e978d4fdf3bp-13L, ".", "0.00"},
        // x * 1000 is ...584.503 exactly, held in extended precision as the tie ...584.5,
        // which rounds to even: .58 where exact rounding would give .59.
        {"rounded in extended before the integer", 0xf.cbe37f8ef1b2b44p+43L, ".",
         "138946956523405.58"},
        {"one rounding where the estimate was one digit short", 0xf.637443086d276b3p+46L, ".",
         "1082868910660425.85"},
        // The decimal exponent estimated from the binary one is one short for these: the
        // scale must still give 18 digits, not 19 rounded twice.
        {"estimate short below 2^34, third decimal 4", 0xe.a25b7151e66662ep+30L, ".",
         "15713360980.47"},
        {"estimate short below 2^34, tie not made", 0xb.88e3b487051eb4cp+30L, ".",
         "12385316129.75"},
        {"estimate short at 15 digits, third decimal 5", 0xe.2f0cc49bad0f811p+43L, ".",
         "124761923706216.49"},
        {"only 18 digits shown", 0xa.f715175ad2e1dp+50L, ".", "12345678901234567.20"},
        {"largest fixed form", 0xd.e0b6b3a763ffff4p+56L, ".", "999999999999999999.00"},
        {"rounds to 10^18: scientific", 0xd.e0b6b3a763ffff8p+56L, ".", "1E18"},
        {"10^18", 1e18L, ".", "1E18"},
        {"negative 10^18", -1e18L, ".", "-1E18"},
        {"2.5 * 10^19", 2.5e19L, ".", "2.5E19"},
        {"2.5 * 10^19 with comma", 2.5e19L, ",", "2,5E19"},
        {"1.23 * 10^20", 1.23e20L, ".", "1.23E20"},
        {"largest extended value", 0xf.fffffffffffffffp+16380L, ".", "1.18973149535723176E4932"},
        {"infinity", kHuge, ".", "+INF"},
        {"negative infinity", -kHuge, ".", "-INF"},
        {"not-a-number", std::numeric_limits<long double>::quiet_NaN(), ".", "+NAN"},
    };
    return cases;
}

// Many more results than the tables hold, the same on every CPU: the inputs come from bits
// of a fully specified generator, never from a library's distributions, one draw per
// statement (the order of arguments is the compiler's choice). Each line is one result:
// read values as hexadecimal doubles, shown texts as they are.
inline std::vector<std::string> randomResults()
{
    // The standard fixes this generator's output for a given seed, so every library yields the
    // same stream. A draw added, removed or moved shifts all the inputs after it.
    std::mt19937_64 random(4000);
    const auto below = [&](std::uint64_t n) { return random() % n; };
    const auto typed = [&](std::uint64_t limit) {        // at most four decimals, as typed
        // Whole ten-thousandths from 0 up to and including the limit, so typed(100) can give
        // exactly 100. A draw of 5000000 becomes 500.0.
        return double(below(limit * 10000 + 1)) / 10000;
    };
    std::vector<std::string> lines;
    char hex[64];

    // The digits are repeated so that they make up 31 of the 44 characters; most texts then
    // contain a number, with the signs, points, exponents and letters of INF and NAN breaking in.
    const std::string_view alphabet = "0123456789012345678901234567890..eE+-INFA x,";
    for (int i = 0; i < 10000; ++i) {
        std::string text;
        for (std::uint64_t n = below(24); n > 0; --n)
            text += alphabet[below(alphabet.size())];
        // Hexadecimal output shows the double's exact bits, with no decimal rounding that could
        // hide a difference in the last place.
        std::snprintf(hex, sizeof hex, "%a", calc::ReadFieldValue(text));
        lines.emplace_back(hex);
    }

    for (int i = 0; i < 30000; ++i) {
        // All three are drawn before the case is chosen, even if it then replaces them. The limit
        // of 4100 lets some temperatures exceed the permitted 4000.
        double t1 = typed(4100), t2 = typed(4100), e = typed(100);
        switch (below(4)) {
        case 0:                                          // pasted: any double in the range
            // The shift leaves 53 bits, which a double holds exactly. Scaled by 2^-41 they stay
            // below 2^12 = 4096, and the efficiency, by 2^-46, below 2^7 = 128, so both valid and
            // excessive values occur.
            t1 = std::ldexp(double(random() >> 11), -41);
            t2 = std::ldexp(double(random() >> 11), -41);
            e = std::ldexp(double(random() >> 11), -46);
            break;
        case 1:                                          // pasted: just below 100 %
            e = 100;
            // Goes down 1 to 3000 neighbouring doubles, each 2^-46 apart, where 1 - E / 100 is
            // tiny and rounding weighs most.
            for (std::uint64_t n = below(3000) + 1; n > 0; --n)
                e = std::nextafter(e, 0.0);
            break;
        default:
            break;
        }
        // The same three numbers go through every variant, giving three lines per round, in this
        // fixed order.
        for (const auto variant : {calc::cvT1T2, calc::cvT1E, calc::cvT2E})
            lines.push_back(calc::EvaluateVariant(variant, t1, t2, e));
    }

    for (int i = 0; i < 30000; ++i) {
        const bool negative = i % 4 == 0;
        if (i % 2 == 0) {
            // Near a tie at the third decimal: one division, rounded alike everywhere.
            const calc::Extended tie = calc::Extended(below(100000000) * 10 + 5)
                    / calc::Extended(10000);
            lines.push_back(calc::FormatTwoDecimals(negative ? calc::Extended(-tie) : tie));
        } else {
            // All 64 random bits fit the significand, so the conversion is exact. The scale runs
            // from 2^-120 to 2^39, which takes in values that show as 0.00 as well as ones near
            // 2^103 in scientific form.
            const auto significand = static_cast<long double>(random());
            const long double x = std::ldexp(significand, int(below(160)) - 120);
            lines.push_back(calc::FormatTwoDecimals(negative ? -x : x));
        }
    }
    return lines;
}

// FNV-1a over the lines, each ended by a line feed.
inline std::uint64_t digest(const std::vector<std::string> &lines)
{
    std::uint64_t hash = 0xcbf29ce484222325;
    for (const std::string &line : lines) {
        // The line feed marks where a line ends: without it "ab", "c" and "a", "bc" would hash
        // alike. The cast matters where char is signed, since a byte from 0x80 up would otherwise
        // spread its sign over the upper bits. The product wraps modulo 2^64, as the hash intends.
        for (const char c : line + "\n")
            hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3;
    }
    return hash;
}

// The digest of randomResults() as the 80-bit hardware gives it on x86-64. On a mismatch,
// compare the lines of "calc_examples --dump" from both machines.
inline constexpr std::uint64_t kRandomResultsDigest = 0xbbc11238c13d3f9f;

} // namespace calc_cases

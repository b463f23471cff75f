#include "calc/EfficiencyModel.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include <fast_float/fast_float.h>

namespace calc {

namespace {

bool isAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');   // tab, LF, VT, FF, CR
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr int kSignificantDigits = 19;
constexpr int kExponentLimit = 4932;

// The value of kept digits * 10^exponent, nearest double. fast_float rounds correctly, knows
// no locale and builds for every target, the WebAssembly one included, whose library has no
// floating-point from_chars; beyond the double range it gives infinity or zero.
double nearestDouble(std::string_view digits, std::int64_t exponent)
{
    const auto count = static_cast<std::int64_t>(digits.size());
    if (count - 1 + exponent > std::numeric_limits<double>::max_exponent10)
        return std::numeric_limits<double>::infinity();
    if (count + exponent < -400)       // far below the smallest subnormal, about 4.9e-324
        return 0.0;
    // 19 digits, "e" and an exponent that the tests above keep to four characters.
    std::array<char, kSignificantDigits + 8> buffer{};
    char *end = std::copy(digits.begin(), digits.end(), buffer.begin());
    *end++ = 'e';
    end = std::to_chars(end, buffer.data() + buffer.size(), exponent).ptr;
    double value = 0.0;
    fast_float::from_chars(buffer.data(), end, value, fast_float::chars_format::general);
    return value;
}

// 10^k in the model's type, as the formatting scales by it: exact for k from 0 to 27, the
// nearest value for k from -1 to -27. Further down, a product of nearest values of 10^-n and
// 10^-(32 * 2^j); that serves only magnitudes beyond 10^45, whose 18th digit then comes out
// as the exactly rounded one for all but a few percent of values.
Extended powerOfTen(int k)
{
    // The values nearest 10^-1 ... 10^-27, as significand and binary exponent.
    static constexpr std::array<std::pair<std::uint64_t, int>, 27> kSmall{{
        {0xcccccccccccccccd, -67},  {0xa3d70a3d70a3d70a, -70},  {0x83126e978d4fdf3b, -73},
        {0xd1b71758e219652c, -77},  {0xa7c5ac471b478423, -80},  {0x8637bd05af6c69b6, -83},
        {0xd6bf94d5e57a42bc, -87},  {0xabcc77118461cefd, -90},  {0x89705f4136b4a597, -93},
        {0xdbe6fecebdedd5bf, -97},  {0xafebff0bcb24aaff, -100}, {0x8cbccc096f5088cc, -103},
        {0xe12e13424bb40e13, -107}, {0xb424dc35095cd80f, -110}, {0x901d7cf73ab0acd9, -113},
        {0xe69594bec44de15b, -117}, {0xb877aa3236a4b449, -120}, {0x9392ee8e921d5d07, -123},
        {0xec1e4a7db69561a5, -127}, {0xbce5086492111aeb, -130}, {0x971da05074da7bef, -133},
        {0xf1c90080baf72cb1, -137}, {0xc16d9a0095928a27, -140}, {0x9abe14cd44753b53, -143},
        {0xf79687aed3eec551, -147}, {0xc612062576589ddb, -150}, {0x9e74d1b791e07e48, -153},
    }};
    // The values nearest 10^-32, 10^-64, ... 10^-4096.
    static constexpr std::array<std::pair<std::uint64_t, int>, 8> kLarge{{
        {0xcfb11ead453994ba, -170},  {0xa87fea27a539e9a5, -276},  {0xddd0467c64bce4a1, -489},
        {0xc0314325637a193a, -914},  {0x9049ee32db23d21c, -1764}, {0xa2a682a5da57c0be, -3465},
        {0xceae534f34362de4, -6867}, {0xa6dd04c8d2ce9fde, -13670},
    }};
    const auto small = [](int n) {                 // 10^-n for n in 1..27
        return extendedFromBits(kSmall[n - 1].first, kSmall[n - 1].second);
    };
    if (k >= 0) {
        std::uint64_t low = 1;                     // 10^19 still fits in 64 bits
        for (int i = 0; i < k % 19; ++i)
            low *= 10;
        Extended power(low);
        for (int i = 0; i < k / 19; ++i)
            power *= Extended(10000000000000000000u);
        return power;
    }
    const int n = -k;
    const int low = n % 32;
    Extended power(1);
    if (low > 27)
        power = small(27) * small(low - 27);
    else if (low > 0)
        power = small(low);
    for (std::size_t j = 0; j < kLarge.size(); ++j) {
        if ((n >> (5 + j)) & 1)
            power *= extendedFromBits(kLarge[j].first, kLarge[j].second);
    }
    return power;
}

// Half to even; v lies in [0, 2^64).
Extended roundToInteger(const Extended &v)
{
    using std::floor;
    Extended whole = floor(v);
    const Extended rest = v - whole;               // exact
    const Extended half(0.5);
    if (rest > half || (rest == half && (static_cast<std::uint64_t>(whole) & 1) != 0))
        whole += 1;
    return whole;
}

// floor(binaryExponent * log10(2)): the number of decimal digits of a value in
// [2^binaryExponent, 2^(binaryExponent+1)) less one, or one less than that. The double
// product stays far from an integer over the whole exponent range.
int decimalExponentEstimate(int binaryExponent)
{
    return static_cast<int>(std::floor(binaryExponent * 0.30102999566398120));
}

std::string formatExtended(const Extended &x, std::string_view separator)
{
    using std::isinf;
    using std::isnan;
    using std::signbit;
    if (isnan(x))
        return signbit(x) ? "-NAN" : "+NAN";
    if (isinf(x))
        return signbit(x) ? "-INF" : "+INF";
    const bool negative = x < 0;
    const Extended magnitude = negative ? Extended(-x) : x;

    // Below 2^-10 (under 0.001) the 18 digits are at most 0.00100000000000000: always
    // 0.00. The cut also keeps the scale at 10^21 at most, where powers of ten are exact.
    using std::ldexp;
    if (magnitude < ldexp(Extended(1), -10))
        return std::string("0").append(separator).append("00");

    // 18 significant digits: scale by the power of ten that brings the magnitude to 18
    // digits before the point, round half to even, and only where that rounding carried to
    // 10^18, divide by ten and round again. The estimate of the decimal exponent from the
    // binary one may be one short (for instance from 10^10 up to 2^34); the scaled value then
    // has 19 digits, and the scaling is done again with the next power instead, because
    // rounding those 19 digits and then the 18 would round twice and can move the third
    // decimal. The rounding of the scaled value in extended precision is meant: it decides
    // the last digit, which shows in results of 15 or more digits before the point. The
    // scale is a product by the power of ten as held in extended precision, from 10^18 up by
    // the nearest 0.1 or 0.01. Dividing by 10 or 100 instead gives the same digits for every
    // result of a typed T2 (all were compared), but not for every value.
    using std::frexp;
    int binaryExponent = 0;
    frexp(magnitude, &binaryExponent);             // magnitude < 2^binaryExponent
    int exponent10 = decimalExponentEstimate(binaryExponent - 1);
    const Extended limit(1000000000000000000u);    // 10^18
    Extended scaled = magnitude * powerOfTen(17 - exponent10);
    if (scaled >= limit) {
        ++exponent10;
        scaled = magnitude * powerOfTen(17 - exponent10);
    }
    Extended digits = roundToInteger(scaled);
    if (digits >= limit) {
        digits = roundToInteger(digits / Extended(10));
        ++exponent10;
    }
    std::array<char, 18> text{};
    std::uint64_t rest = static_cast<std::uint64_t>(digits);
    for (auto it = text.rbegin(); it != text.rend(); ++it, rest /= 10)
        *it = static_cast<char>('0' + rest % 10);
    const std::string_view significant(text.data(), text.size());

    std::string result = negative ? "-" : "";
    if (exponent10 >= 18) {
        result += significant.front();
        const std::string_view tail = significant.substr(1, significant.find_last_not_of('0'));
        if (!tail.empty())
            result.append(separator).append(tail);
        return result.append("E").append(std::to_string(exponent10));
    }

    // The digits through the second decimal, as hundredths; the third decimal rounds.
    // exponent10 is at least -4 here, so at most the first decimals are missing.
    const int kept = exponent10 + 3;
    std::string hundredths;
    if (kept > 0)
        hundredths = significant.substr(0, std::min<std::size_t>(kept, significant.size()));
    if (kept > 18)
        hundredths.append(kept - 18, '0');
    const char decider = kept >= 0 && kept < 18 ? significant[kept] : '0';
    if (decider >= '5') {
        auto it = hundredths.rbegin();
        for (; it != hundredths.rend() && *it == '9'; ++it)
            *it = '0';
        if (it == hundredths.rend())
            hundredths.insert(hundredths.begin(), '1');
        else
            ++*it;
    }
    if (hundredths.size() < 3)
        hundredths.insert(0, 3 - hundredths.size(), '0');
    const std::size_t firstDigit =
            std::min(hundredths.find_first_not_of('0'), hundredths.size() - 3);
    if (hundredths.find_first_not_of('0') == std::string::npos)
        result.clear();                            // rounds to zero: no sign
    result.append(hundredths, firstDigit, hundredths.size() - 2 - firstDigit)
            .append(separator)
            .append(hundredths, hundredths.size() - 2, 2);
    return result;
}

} // namespace

double ReadFieldValue(std::string_view text)
{
    const std::size_t size = text.size();
    const auto at = [&](std::size_t i) { return i < size ? text[i] : '\0'; };
    std::size_t i = 0;
    while (i < size && isAsciiSpace(text[i]))
        ++i;
    bool negative = false;
    if (at(i) == '+' || at(i) == '-') {
        negative = at(i) == '-';
        ++i;
        const std::string_view word = text.substr(i, 3);
        if (word == "INF")
            return negative ? -std::numeric_limits<double>::infinity()
                            : std::numeric_limits<double>::infinity();
        if (word == "NAN")
            return negative ? -std::numeric_limits<double>::quiet_NaN()
                            : std::numeric_limits<double>::quiet_NaN();
    }
    const double zero = negative ? -0.0 : 0.0;

    // Value = kept digits * 10^(shift + written exponent). Counters grow at most by one per
    // character, and the exponent stops growing once past any limit: no overflow, one pass.
    std::array<char, kSignificantDigits> kept{};
    int keptCount = 0;
    std::int64_t shift = 0;
    bool anyDigit = false;
    bool afterPoint = false;
    for (;; ++i) {
        const char c = at(i);
        if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else if (isDigit(c)) {
            anyDigit = true;
            if (keptCount == 0 && c == '0') {
                shift -= afterPoint ? 1 : 0;       // a leading zero only places the point
            } else if (keptCount < kSignificantDigits) {
                kept[keptCount++] = c;
                shift -= afterPoint ? 1 : 0;
            } else {
                shift += afterPoint ? 0 : 1;       // dropped, but still a place before the point
            }
        } else {
            break;
        }
    }
    if (!anyDigit)
        return 0.0;

    std::int64_t exponent = 0;
    if (at(i) == 'e' || at(i) == 'E') {
        std::size_t j = i + 1;
        const bool negativeExponent = at(j) == '-';
        if (at(j) == '+' || at(j) == '-')
            ++j;
        if (isDigit(at(j))) {
            for (; isDigit(at(j)); ++j)
                exponent = std::min<std::int64_t>(exponent * 10 + (at(j) - '0'), 1000000);
            // Decided by the written exponent alone, before the digits are looked at.
            if (exponent > kExponentLimit && negativeExponent)
                return zero;
            if (exponent > kExponentLimit)
                return negative ? -std::numeric_limits<double>::infinity()
                                : std::numeric_limits<double>::infinity();
            if (negativeExponent)
                exponent = -exponent;
        }
    }
    if (keptCount == 0)
        return zero;
    const double magnitude =
            nearestDouble(std::string_view(kept.data(), keptCount), shift + exponent);
    return negative ? -magnitude : magnitude;
}

std::string FormatTwoDecimals(long double x, std::string_view decimalSeparator)
{
    return formatExtended(toExtended(x), decimalSeparator);
}

#if CARNOT_EXTENDED_IS_SOFTWARE
std::string FormatTwoDecimals(const Extended &x, std::string_view decimalSeparator)
{
    return formatExtended(x, decimalSeparator);
}
#endif

TEvaluation Evaluate(TCalcVariant variant, double T1, double T2, double E,
                     std::string_view decimalSeparator)
{
    // Limits compare the doubles as read; arithmetic is in the model's type, one rounding
    // per operation in the order written. 0.01 is the value nearest to it, just below:
    // 0.01 * 100 still rounds to exactly 1.
    const Extended hundredth = extendedFromBits(0xa3d70a3d70a3d70a, -70);
    const Extended one(1);
    const Extended t1(T1), t2(T2), e(E);
    switch (variant) {
    case cvT1T2:
        if (T1 > 0 && T2 <= T1 && T2 > 0 && T1 <= 4000 && T2 <= 4000)
            return {rkNumber, formatExtended((t1 - t2) / t1 * Extended(100), decimalSeparator)};
        return {rkError, {}};
    case cvT1E:
        if (T1 > 0 && E >= 0 && E < 100 && T1 <= 4000)
            return {rkNumber, formatExtended((one - hundredth * e) * t1, decimalSeparator)};
        return {E == 100 ? rkZeroKelvin : rkError, {}};
    case cvT2E:
        // No upper limit on the computed T1: 4000 K bounds what is entered, and the
        // divisor stays above 0 for every E below 100.
        if (T2 > 0 && T2 <= 4000 && E >= 0 && E < 100)
            return {rkNumber, formatExtended(t2 / (one - hundredth * e), decimalSeparator)};
        return {E == 100 ? rkImpossible : rkError, {}};
    }
    return {rkError, {}};
}

std::string_view ResultWord(TResultKind kind)
{
    switch (kind) {
    case rkImpossible: return "Nelze";
    case rkZeroKelvin: return "0K - Nelze";
    case rkError:
    case rkNumber: break;
    }
    return "CHYBA";
}

std::string EvaluateVariant(TCalcVariant variant, double T1, double T2, double E,
                            std::string_view decimalSeparator)
{
    TEvaluation result = Evaluate(variant, T1, T2, E, decimalSeparator);
    if (result.kind == rkNumber)
        return std::move(result.digits);
    return std::string(ResultWord(result.kind));
}

} // namespace calc

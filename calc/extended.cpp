#include "calc/extended.h"

#include <cmath>

namespace calc {

Extended extendedFromBits(std::uint64_t significand, int exponent)
{
    using std::ldexp;
    return ldexp(Extended(significand), exponent);   // both steps exact
}

Extended toExtended(long double x)
{
#if CARNOT_EXTENDED_IS_SOFTWARE
    if (!std::isfinite(x) || x == 0) {
        // Infinities, not-a-number and zeros keep their sign; double holds them all.
        return Extended(static_cast<double>(x));
    }
    // The 64 leading bits of the significand and what lies below them decide the
    // rounding; a library conversion from a longer long double might just cut them off.
    int exponent = 0;
    const long double scaled = std::ldexp(std::frexp(std::fabs(x), &exponent), 64);
    const long double whole = std::floor(scaled);               // in [2^63, 2^64)
    const long double rest = scaled - whole;                    // exact
    std::uint64_t significand = static_cast<std::uint64_t>(whole);
    exponent -= 64;
    if (rest > 0.5L || (rest == 0.5L && (significand & 1) != 0)) {
        if (significand == std::numeric_limits<std::uint64_t>::max()) {
            significand = std::uint64_t(1) << 63;
            exponent += 1;
        } else {
            significand += 1;
        }
    }
    const Extended magnitude = extendedFromBits(significand, exponent);
    return x < 0 ? Extended(-magnitude) : magnitude;
#else
    return x;
#endif
}

} // namespace calc

#pragma once

// The one floating type the model computes in: a 64-bit significand, the exponent range
// of the 80-bit format and every operation rounded to nearest, ties to even. Where long
// double is that format (x86-64) the hardware does it; elsewhere (aarch64 Linux has a
// 128-bit long double, other targets a plain double) a software type of the same shape
// gives the same digits. CARNOT_SOFT_EXTENDED picks the software type on x86-64 too, so
// that both paths run the same tests on one machine.

#include <cfloat>
#include <cstdint>
#include <limits>

#if defined(CARNOT_SOFT_EXTENDED) || LDBL_MANT_DIG != 64 || LDBL_MAX_EXP != 16384
#define CARNOT_EXTENDED_IS_SOFTWARE 1
#include <boost/multiprecision/cpp_bin_float.hpp>
#else
#define CARNOT_EXTENDED_IS_SOFTWARE 0
#endif

namespace calc {

#if CARNOT_EXTENDED_IS_SOFTWARE
// Binary exponents -16382 to 16383 as in the 80-bit format, but no subnormals: the model
// never comes near them, its smallest nonzero value being a double (about 1e-324) divided
// by at most 4000. Expression templates off: each operation rounds, as the hardware does.
using Extended = boost::multiprecision::number<
        boost::multiprecision::cpp_bin_float<64, boost::multiprecision::digit_base_2, void,
                                             std::int16_t, -16382, 16383>,
        boost::multiprecision::et_off>;
#else
using Extended = long double;
#endif

static_assert(std::numeric_limits<Extended>::digits == 64, "needs a 64-bit significand");

// significand * 2^exponent, exact: how constants are written so that both paths hold the
// very same bits, whatever a decimal literal would become in the software type.
//   extendedFromBits(0xa3d70a3d70a3d70a, -70) -> the value nearest 0.01, just below it
Extended extendedFromBits(std::uint64_t significand, int exponent);

// The value nearest to a long double of any format (exact on x86-64, rounded to nearest
// even from the 113 bits of a quadruple).
//   toExtended(0.125L) -> 0.125
Extended toExtended(long double x);

} // namespace calc

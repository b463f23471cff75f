#pragma once

// The efficiency of an ideal heat engine between a heater at T1 and a cooler at T2 (kelvin),
// in percent: from any two of the three quantities the third, checked against the limits the
// window states, as the exact text the computed field shows. No state, no locale: the caller
// passes the decimal separator of the results; input is always read with a point.

#include "calc/Variant.h"
#include "calc/extended.h"

#include <string>
#include <string_view>

namespace calc {

// The longest leading number of a UTF-8 text, rounded to the nearest double; text without
// one reads as 0. After white space (ASCII only) and an optional sign: digits with at most
// one point, then perhaps an exponent. Digits after the 19th significant one only move the
// point. An exponent above 4932 reads as infinity of the number's sign, below -4932 as zero.
// INF and NAN count only in capitals and only after a sign. Any text is safe and takes time
// in proportion to its length.
//   "12.5" -> 12.5    "7abc" -> 7     " \t-3e2" -> -300    "0x10" -> 0    "1,5" -> 1
//   "" or "." or "-" or "e5" -> 0     "1e999" -> inf       "5e-4933" -> 0 "0e5000" -> inf
//   "+INF" -> inf     "-INFINITY" -> -inf    "+NAN" -> nan  "INF" or "+inf" -> 0
double ReadFieldValue(std::string_view text);

// x with two decimals, by way of its 18 significant digits: the third decimal of those
// digits decides, 5 and above rounding away from zero; from 10^18 up, all 18 digits in
// scientific form. Zero and what rounds to it have no sign. Infinities and not-a-number,
// which no valid result is, come out as the words ReadFieldValue reads back.
//   1839.7149999999999999689 -> "1839.72"    0.125 -> "0.13"    999.9951 -> "1000.00"
//   -0.004 -> "0.00"    -2.5 -> "-2.50"     1e18 -> "1E18"     2.5e19 -> "2.5E19"
//   4021088626421700624.75 -> "4.02108862642170062E18"    12.5 with "," -> "12,50"
//   inf -> "+INF"    -inf -> "-INF"    nan -> "+NAN"
std::string FormatTwoDecimals(long double x, std::string_view decimalSeparator = ".");
#if CARNOT_EXTENDED_IS_SOFTWARE
std::string FormatTwoDecimals(const Extended &x, std::string_view decimalSeparator = ".");
#endif

// The text of the computed field for the variant; the value of the computed quantity is
// ignored. Limits: T1 in (0; 4000], T2 in (0; T1] and at most 4000, E in [0; 100). A failed
// limit gives "CHYBA", except E exactly 100 when T2 or T1 is computed: "0K - Nelze" or
// "Nelze". A value that reads as not-a-number fails every limit.
//   cvT1T2, T1 500, T2 300      -> "40.00"       cvT1T2, T1 300, T2 500 -> "CHYBA"
//   cvT1E,  T1 400, E 25        -> "300.00"      cvT1E,  E 100          -> "0K - Nelze"
//   cvT2E,  T2 4000, E 99.9999  -> "3999999999.87"       cvT2E, E 100   -> "Nelze"
std::string EvaluateVariant(TCalcVariant variant, double T1, double T2, double E,
                            std::string_view decimalSeparator = ".");

struct TEvaluation {
    TResultKind kind;
    std::string digits;   // with rkNumber only: FormatTwoDecimals of the result
};

// The same evaluation as EvaluateVariant, as a kind and the digits; EvaluateVariant is this
// with the Czech word of the kind.
TEvaluation Evaluate(TCalcVariant variant, double T1, double T2, double E,
                     std::string_view decimalSeparator = ".");

// The Czech word of a kind other than rkNumber: "CHYBA", "Nelze" or "0K - Nelze".
std::string_view ResultWord(TResultKind kind);

} // namespace calc

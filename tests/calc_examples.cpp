// The model's cases without Qt, for CPUs where no Qt is at hand: built by a cross compiler
// and run under emulation (scripts/cross-aarch64.sh), it proves that the digits there are
// the digits here. Prints each failure; the exit status is the number of failures.
// "calc_examples --dump" prints the random results instead, to compare two machines.

#include "calc/EfficiencyModel.h"
#include "calc_cases.h"

#include <cfloat>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Failures {
    int count = 0;
    void add(const char *group, const char *name, const std::string &detail)
    {
        ++count;
        std::printf("FAIL %s(%s): %s\n", group, name, detail.c_str());
    }
};

std::string hex(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    using namespace calc_cases;
    if (argc > 1 && std::strcmp(argv[1], "--dump") == 0) {
        for (const std::string &line : randomResults())
            std::printf("%s\n", line.c_str());
        return 0;
    }

    Failures failures;
    int checked = 0;
    for (const auto &row : readCases()) {
        const double read = calc::ReadFieldValue(row.text);
        if (!sameDouble(read, row.value))
            failures.add("read", row.name, "read " + hex(read) + ", expected " + hex(row.value));
        ++checked;
    }
    int index = 0;
    for (const auto &[text, value] : longCases()) {
        const double read = calc::ReadFieldValue(text);
        const std::string name = "long text " + std::to_string(index++);
        if (!sameDouble(read, value))
            failures.add("read", name.c_str(), "read " + hex(read) + ", expected " + hex(value));
        ++checked;
    }
    for (const auto &row : evaluateCases()) {
        const std::string shown =
                calc::EvaluateVariant(row.variant, row.t1, row.t2, row.e, row.separator);
        if (shown != row.shown)
            failures.add("evaluate", row.name, "shown " + shown + ", expected " + row.shown);
        ++checked;
    }
    for (const auto &row : formatCases()) {
        const std::string shown = calc::FormatTwoDecimals(row.x, row.separator);
        if (shown != row.shown)
            failures.add("format", row.name, "shown " + shown + ", expected " + row.shown);
        ++checked;
    }
    if (digest(randomResults()) != kRandomResultsDigest)
        failures.add("random", "digest", "differs from the hardware path's");
    ++checked;

#if LDBL_MANT_DIG > 64
    // A longer long double is rounded to 64 bits, to nearest and ties to even.
    struct Rounding {
        const char *name;
        long double x;
        std::uint64_t significand;   // of the expected magnitude, times 2^exponent
        int exponent;
    };
    const Rounding roundings[] = {
        {"tie to even, down", 1.0L + 0x1p-64L, 0x8000000000000000, -63},
        {"tie to even, up", 1.0L + 0x3p-64L, 0x8000000000000002, -63},
        {"above the tie", 1.0L + 0x1p-64L + 0x1p-100L, 0x8000000000000001, -63},
        {"below the tie", 1.0L + 0x1p-64L - 0x1p-100L, 0x8000000000000000, -63},
        {"carry into the exponent", 2.0L - 0x1p-100L, 0x8000000000000000, -62},
        {"negative tie", -(1.0L + 0x3p-64L), 0x8000000000000002, -63},
    };
    for (const auto &row : roundings) {
        const calc::Extended magnitude = calc::extendedFromBits(row.significand, row.exponent);
        const calc::Extended expected = row.x < 0 ? calc::Extended(-magnitude) : magnitude;
        if (calc::toExtended(row.x) != expected)
            failures.add("conversion", row.name, "not rounded to nearest even");
        ++checked;
    }
#endif

    std::printf("%d cases, %d failed (%s extended type)\n", checked, failures.count,
                CARNOT_EXTENDED_IS_SOFTWARE ? "software" : "hardware");
    return failures.count;
}

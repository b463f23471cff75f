/*
 * Calls the calculation model's functions directly, with no window, and compares reading,
 * evaluating and formatting with the tables in calc_cases. Each "_data" method fills a Qt table
 * and its partner runs once per row, taking either the values themselves or an index with which it
 * looks the case up again. The locale test changes a setting of the whole process, so it restores
 * that before it compares anything. The last two tests go beyond the tables: one digest over many
 * generated results, and a direct comparison of software and hardware arithmetic where the build
 * has both.
 */
#include "calc/EfficiencyModel.h"
#include "calc_cases.h"

#include <QTest>

#include <clocale>
#include <cstdio>
#include <random>

using calc_cases::sameDouble;

class TestCalc : public QObject
{
    Q_OBJECT

private slots:
    void readFieldValue_data();
    void readFieldValue();
    void longText_data();
    void longText();
    void evaluateVariant_data();
    void evaluateVariant();
    void formatTwoDecimals_data();
    void formatTwoDecimals();
    void czechLocaleChangesNothing();
    void randomResultsAsOnX86();
#if CARNOT_EXTENDED_IS_SOFTWARE && LDBL_MANT_DIG == 64
    // The definition below stands under the same condition; change both together, or the build
    // breaks.
    void softwareRoundsAsHardware();
#endif
};

void TestCalc::readFieldValue_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("value");
    // The length is passed explicitly, so a zero byte inside a text does not cut it short.
    for (const auto &row : calc_cases::readCases())
        QTest::newRow(row.name) << QByteArray(row.text.data(), qsizetype(row.text.size()))
                                << row.value;
}

void TestCalc::readFieldValue()
{
    QFETCH(QByteArray, text);
    QFETCH(double, value);
    const double read = calc::ReadFieldValue(std::string_view(text.constData(), text.size()));
    // QCOMPARE on doubles accepts nearly equal values, hence sameDouble; %a prints the exact bits
    // of a mismatch.
    QVERIFY2(sameDouble(read, value),
             qPrintable(QString::asprintf("read %a, expected %a", read, value)));
}

void TestCalc::longText_data()
{
    // Only the index goes into the table, which keeps the huge texts out of it.
    QTest::addColumn<int>("index");
    const char *names[] = {"megabyte of nines",
                           "megabyte of zeros after the point",
                           "megabyte of leading zeros",
                           "megabyte of decimals after the 19th digit",
                           "exponent cannot bring a megabyte of digits back",
                           "exponent cannot bring a megabyte of zeros back",
                           "megabyte of exponent",
                           "megabyte of white space",
                           "megabyte of every byte"};
    const auto count = calc_cases::longCases().size();
    // The names are matched to the cases by position. On a mismatch QCOMPARE returns here, before
    // the loop can read past the end of names.
    QCOMPARE(count, std::size(names));
    for (int i = 0; i < int(count); ++i)
        QTest::newRow(names[i]) << i;
}

void TestCalc::longText()
{
    QFETCH(int, index);
    // Held in a local because text and value below refer into it.
    const auto cases = calc_cases::longCases();
    const auto &[text, value] = cases[std::size_t(index)];
    const double read = calc::ReadFieldValue(text);
    QVERIFY2(sameDouble(read, value),
             qPrintable(QString::asprintf("read %a, expected %a", read, value)));
}

void TestCalc::evaluateVariant_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<double>("t1");
    QTest::addColumn<double>("t2");
    QTest::addColumn<double>("e");
    QTest::addColumn<QByteArray>("separator");
    QTest::addColumn<QByteArray>("shown");
    for (const auto &row : calc_cases::evaluateCases()) {
        // The variant travels as an int and is cast back in evaluateVariant().
        QTest::newRow(row.name) << int(row.variant) << row.t1 << row.t2 << row.e
                                << QByteArray(row.separator) << QByteArray(row.shown);
    }
}

void TestCalc::evaluateVariant()
{
    QFETCH(int, variant);
    QFETCH(double, t1);
    QFETCH(double, t2);
    QFETCH(double, e);
    QFETCH(QByteArray, separator);
    QFETCH(QByteArray, shown);
    const std::string result = calc::EvaluateVariant(calc::TCalcVariant(variant), t1, t2, e,
                                                     separator.toStdString());
    QCOMPARE(QByteArray::fromStdString(result), shown);
}

void TestCalc::formatTwoDecimals_data()
{
    QTest::addColumn<int>("index");   // long double has no QMetaType
    const auto &cases = calc_cases::formatCases();
    for (int i = 0; i < int(cases.size()); ++i)
        QTest::newRow(cases[std::size_t(i)].name) << i;
}

void TestCalc::formatTwoDecimals()
{
    QFETCH(int, index);
    // The reference is used after this statement, so formatCases() has to return storage that
    // lasts, not a temporary.
    const auto &row = calc_cases::formatCases()[std::size_t(index)];
    QCOMPARE(QByteArray::fromStdString(calc::FormatTwoDecimals(row.x, row.separator)),
             QByteArray(row.shown));
}

// The C library reads and writes "1,5" under Czech settings; the model must not notice.
void TestCalc::czechLocaleChangesNothing()
{
    // Copied at once, since a later setlocale may overwrite the string it returned.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    QVERIFY2(std::setlocale(LC_ALL, "cs_CZ.UTF-8"), "the cs_CZ.UTF-8 locale is not generated");
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 1.5);
    const QByteArray libraryWrites(printed);
    // Reading stops at the comma, so the expected value is 1, not 1.5.
    const double comma = calc::ReadFieldValue("1,5");
    const double point = calc::ReadFieldValue("12.5");
    // 0.125 is exact in binary and so a true tie: 0.13 shows it rounded away from zero, where
    // half-to-even would give 0.12.
    const std::string formatted = calc::FormatTwoDecimals(0.125L);
    // 1 - 300/500 = 0.4, shown as 40.00.
    const std::string evaluated = calc::EvaluateVariant(calc::cvT1T2, 500, 300, 0);
    const std::string evaluatedComma = calc::EvaluateVariant(calc::cvT1T2, 500, 300, 0, ",");
    // Restored before the comparisons: a failing QCOMPARE returns at once and would leave the
    // later tests under Czech settings.
    std::setlocale(LC_ALL, before.c_str());

    QCOMPARE(libraryWrites, QByteArray("1,5"));     // the locale is really in force
    QCOMPARE(comma, 1.0);
    QCOMPARE(point, 12.5);
    QCOMPARE(formatted, std::string("0.13"));
    QCOMPARE(evaluated, std::string("40.00"));
    QCOMPARE(evaluatedComma, std::string("40,00"));
}

// Thousands of results beyond the tables, against their digest from the hardware path.
void TestCalc::randomResultsAsOnX86()
{
    // A mismatch says that some result differs, but not which one.
    QCOMPARE(calc_cases::digest(calc_cases::randomResults()), calc_cases::kRandomResultsDigest);
}

#if CARNOT_EXTENDED_IS_SOFTWARE && LDBL_MANT_DIG == 64
// Where the hardware has the 80-bit format, the software type must give the same bits for
// every operation the model uses: the library's rounding is what the digits rest on.
// Significands with few bits set make exact ties, which random ones almost never do.
void TestCalc::softwareRoundsAsHardware()
{
    // The fixed seed makes a failing pair come up again on every run.
    std::mt19937_64 random(20241215);
    const auto operand = [&](int spread) {
        // The top bit is always set, so the significand uses its full 64 bits.
        std::uint64_t bits = random() | (std::uint64_t(1) << 63);
        // Half the time three more random words are ANDed in, leaving each lower bit set with a
        // chance of 1/16, about four of the 63.
        if (random() % 2)
            bits &= (random() & random() & random()) | (std::uint64_t(1) << 63);
        // The significand lies in [2^63, 2^64), so taking off 63 puts the value's own exponent
        // between -spread and spread.
        const int exponent = int(random() % std::uint64_t(2 * spread + 1)) - spread - 63;
        const long double value = std::ldexp(static_cast<long double>(bits), exponent);
        return random() % 4 ? value : -value;
    };
    const auto same = [](long double hardware, const calc::Extended &software) {
        return calc::toExtended(hardware) == software;
    };
    for (int i = 0; i < 100000; ++i) {
        // Odd rounds keep the exponents within 70 of zero, so that sums often overlap and have to
        // round. Even rounds go to 4000, far outside double, so conversions also meet infinity and
        // zero; a product still stays below 2^8002, within the 80-bit range.
        const long double a = operand(i % 2 ? 70 : 4000);
        const long double b = operand(i % 2 ? 70 : 4000);
        const calc::Extended x = calc::toExtended(a), y = calc::toExtended(b);
        const double d = static_cast<double>(a);
        // Names the first operation that disagrees, or stays null when all agree.
        const char *failed = !same(a + b, x + y)                     ? "sum"
                : !same(a - b, x - y)                                ? "difference"
                : !same(a * b, x * y)                                ? "product"
                : !same(a / b, x / y)                                ? "quotient"
                : (a < b) != (x < y) || (a == b) != (x == y)         ? "comparison"
                : calc::Extended(d) != calc::toExtended(d)           ? "conversion from double"
                : !sameDouble(static_cast<double>(x), d)             ? "conversion to double"
                                                                     : nullptr;
        if (failed)
            QFAIL(qPrintable(QString::asprintf("%s of %La and %La", failed, a, b)));
    }
}
#endif

// No application object is created; nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestCalc)
#include "tst_calc.moc"

// Every way text reaches a field, on a real X server with the Czech keyboard layout of every
// Czech classroom: dead keys composed by Qt's compose input context (the key left of
// Backspace is ´, with Shift ˇ; the digits need Shift), the X selection pasted with the
// middle button, Shift+Insert, and a long result as the field shows it. Keys and clicks go
// through the server with xdotool (XTest); refusals are counted as XKB bell events.
// tests/e2e.sh starts a private Xvfb and runs this with DISPLAY set.
#include "toolkit/host.h"
#include "ui/Main.h"

#include <QApplication>
#include <QClipboard>
#include <QProcess>
#include <QTest>

#include "xbells.h"

#include <memory>

namespace {

bool run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

void xdotool(const QStringList &arguments)
{
    QVERIFY2(run(QStringLiteral("xdotool"), arguments), qPrintable(arguments.join(u' ')));
}


void clickAt(const QWidget *widget, int button = 1)
{
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click",
             QString::number(button)});
}

// The dead-key sequences a pupil meets on the Czech layout, and what they compose.
struct Sequence {
    const char *deadKey;
    const char *then;
    const char16_t *composed;
};
constexpr Sequence kSequences[] = {
    {"dead_caron", "0", u"₀"},          // Shift+´, then Shift+é (the 0)
    {"dead_acute", "e", u"é"},
    {"dead_caron", "c", u"č"},
    {"dead_acute", "space", u"'"},
};

} // namespace

class TestEndToEndText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void deadKeysAreRefusedInAnInputField();
    void deadKeysAreRefusedInTheComputedField_data();
    void deadKeysAreRefusedInTheComputedField();
    void middleClickPastesAResultAsItReads();
    void longResultShowsItsFirstDigits();

private:
    void typeInto(toolkit::Edit *field, const QString &digits);
    void selectVariant(toolkit::RadioButton *radio);

    std::unique_ptr<XBells> m_bells;
    toolkit::Host m_host;
    std::unique_ptr<ui::TForm1> m_form;
};

void TestEndToEndText::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(run(QStringLiteral("setxkbmap"), {"cz"}));
    QByteArray query;
    QVERIFY(run(QStringLiteral("setxkbmap"), {"-query"}, &query));
    QVERIFY2(query.contains("layout:     cz"), query.constData());
    m_bells = std::make_unique<XBells>();
    QVERIFY(m_bells->ok());
    QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(","));
}

void TestEndToEndText::init()
{
    m_host = toolkit::Host::standard();
    m_host.showError = [](QWidget *, const QString &message) { QFAIL(qPrintable(message)); };
    m_form = std::make_unique<ui::TForm1>(m_host);
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    m_bells->reset();
}

void TestEndToEndText::cleanup()
{
    m_form.reset();
    QTest::qWait(50);   // let the server forget the window before the next test
}

// Digits on the Czech layout need Shift; xdotool presses it as a pupil would.
void TestEndToEndText::typeInto(toolkit::Edit *field, const QString &digits)
{
    clickAt(field);
    QTRY_COMPARE(QApplication::focusWidget(), field);
    xdotool({"key", "End"});
    xdotool({"type", "--delay", "20", digits});
    QTRY_VERIFY2(field->text().endsWith(digits), qPrintable(field->text()));
}

void TestEndToEndText::selectVariant(toolkit::RadioButton *radio)
{
    clickAt(radio);
    QTRY_VERIFY(radio->isChecked());
}

void TestEndToEndText::deadKeysAreRefusedInAnInputField()
{
    typeInto(m_form->txtT1, "500");
    QCOMPARE(m_bells->count(), 0);
    int bells = 0;
    for (const Sequence &s : kSequences) {
        xdotool({"key", s.deadKey});
        xdotool({"key", s.then});
        ++bells;
        QTRY_COMPARE(m_bells->count(), bells);
        QVERIFY2(m_form->txtT1->text() == u"500",
                 qPrintable(QStringLiteral("after %1: %2").arg(QString::fromUtf16(s.composed), m_form->txtT1->text())));
    }
    QCOMPARE(m_form->txtE->text(), QString());

    // Typing goes on as before, and the result follows what the fields read.
    xdotool({"type", ".5"});
    QTRY_COMPARE(m_form->txtT1->text(), QStringLiteral("500.5"));
    typeInto(m_form->txtT2, "300");
    QTRY_COMPARE(m_form->txtE->text(), QStringLiteral("40,06"));
    QCOMPARE(m_bells->count(), bells);
}

void TestEndToEndText::deadKeysAreRefusedInTheComputedField_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<QString>("result");
    QTest::newRow("efficiency computed") << int(calc::cvT1T2) << "40,00";
    QTest::newRow("T2 computed") << int(calc::cvT1E) << "300,00";
    QTest::newRow("error word computed") << int(calc::cvT2E) << "CHYBA";
}

void TestEndToEndText::deadKeysAreRefusedInTheComputedField()
{
    QFETCH(int, variant);
    QFETCH(QString, result);

    toolkit::Edit *computed = nullptr;
    switch (calc::TCalcVariant(variant)) {
    case calc::cvT1T2:
        typeInto(m_form->txtT1, "500");
        typeInto(m_form->txtT2, "300");
        computed = m_form->txtE;
        break;
    case calc::cvT1E:
        selectVariant(m_form->chkT1E);
        typeInto(m_form->txtT1, "400");
        typeInto(m_form->txtE, "25");
        computed = m_form->txtT2;
        break;
    case calc::cvT2E:
        selectVariant(m_form->chkT2E);
        typeInto(m_form->txtT2, "5000");
        typeInto(m_form->txtE, "25");
        computed = m_form->txtT1;
        break;
    }
    QTRY_COMPARE(computed->text(), result);
    clickAt(computed);
    QTRY_COMPARE(QApplication::focusWidget(), computed);
    m_bells->reset();

    int bells = 0;
    for (const Sequence &s : kSequences) {
        for (bool selectAll : {false, true}) {
            xdotool({"key", selectAll ? "shift+Home" : "End"});
            xdotool({"key", s.deadKey});
            xdotool({"key", s.then});
            ++bells;
            QTRY_COMPARE(m_bells->count(), bells);
            QVERIFY2(computed->text() == result,
                     qPrintable(QStringLiteral("after %1: %2").arg(QString::fromUtf16(s.composed), computed->text())));
        }
    }
    xdotool({"key", "dead_caron"});
    xdotool({"key", "r"});
    ++bells;
    QTRY_COMPARE(m_bells->count(), bells);
    QCOMPARE(computed->text(), result);
}

// A result shown with the Czech comma, selected in one field and pasted into another with the
// middle button, is computed as it reads there.
void TestEndToEndText::middleClickPastesAResultAsItReads()
{
    selectVariant(m_form->chkT1E);
    typeInto(m_form->txtT1, "2520");
    QGuiApplication::clipboard()->setText(QStringLiteral("93,73"), QClipboard::Selection);
    clickAt(m_form->txtE, 2);
    QTRY_COMPARE(m_form->txtE->text(), QStringLiteral("93.73"));
    QCOMPARE(m_form->txtT2->text(), QStringLiteral("158,00"));   // 176,40 is the answer for 93

    // Not into the computed field.
    clickAt(m_form->txtT2, 2);
    QTest::qWait(200);
    QCOMPARE(m_form->txtT2->text(), QStringLiteral("158,00"));

    // Shift+Insert pastes the clipboard over the selection.
    QGuiApplication::clipboard()->setText(QStringLiteral("450,5"));
    clickAt(m_form->txtT1);
    QTRY_COMPARE(QApplication::focusWidget(), m_form->txtT1);
    xdotool({"key", "End", "shift+Home", "shift+Insert"});
    QTRY_COMPARE(m_form->txtT1->text(), QStringLiteral("450.5"));
    QCOMPARE(m_form->txtT2->text(), QStringLiteral("28,25"));
    QCOMPARE(m_bells->count(), 0);
}

// The field shows the part of its text around the caret; a result set by the program shows
// its first digits, so the pupil reads the magnitude right.
void TestEndToEndText::longResultShowsItsFirstDigits()
{
    selectVariant(m_form->chkT2E);
    typeInto(m_form->txtT2, "4000");
    typeInto(m_form->txtE, "99.9999");
    toolkit::Edit *result = m_form->txtT1;
    QTRY_COMPARE(result->text(), QStringLiteral("3999999999,87"));
    const int middle = result->height() / 2;
    // What the field shows at its left and right edge, once it has painted.
    QTRY_COMPARE(result->cursorPositionAt(QPoint(4, middle)), 0);
    QVERIFY(result->cursorPositionAt(QPoint(result->width() - 4, middle)) < result->text().size());

    xdotool({"key", "BackSpace", "BackSpace"});
    QTRY_COMPARE(result->text(), QStringLiteral("40000000,00"));
    QTRY_COMPARE(result->cursorPositionAt(QPoint(4, middle)), 0);
    // The typed field keeps its caret at the end, where typing put it.
    QCOMPARE(m_form->txtE->text(), QStringLiteral("99.99"));
    QCOMPARE(m_form->txtE->cursorPosition(), 5);
}

QTEST_MAIN(TestEndToEndText)
#include "tst_e2e_text.moc"

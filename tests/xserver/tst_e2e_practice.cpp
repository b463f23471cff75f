// The practice on a real X server with the Czech keyboard layout: the window on the xcb
// platform in front of the backdrop, keys and clicks sent through the server with xdotool
// (XTest), the chime and the refusal tone observed as XKB bell events with their pitch; and
// the real carnot process going from the practice to the calculator and back.
// tests/e2e.sh starts a private Xvfb and runs this with DISPLAY set.
#include "app/Pozadi.h"
#include "form/practice.h"
#include "toolkit/host.h"
#include "ui/Practice.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "xbells.h"
#include "xclient.h"

#include <memory>
#include <optional>
#include <vector>

namespace practice = form::practice;
using practice::Role;

namespace {

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void xdotool(const QStringList &arguments)
{
    QVERIFY2(run(QStringLiteral("xdotool"), arguments), qPrintable(arguments.join(u' ')));
}

// The server handles XTest events in order, so the click lands where the pointer moved.
void clickAt(QPoint global)
{
    xdotool({"mousemove", QString::number(global.x()), QString::number(global.y()), "click", "1"});
}

void click(const QWidget *widget)
{
    clickAt(widget->mapToGlobal(widget->rect().center()));
}

QString qs(const std::u16string &text)
{
    return QString::fromStdU16String(text);
}

} // namespace

class TestEndToEndPractice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void aRoundWithRealKeys();
    void aCodeThatIsNoCodeIsRefusedWithTheTone();
    void digitsComeWithShiftOrFromTheKeypad();
    void theProgramGoesToTheCalculatorAndBack();
    void aBadCodeOnTheCommandLineEndsWithStatusTwo();

private:
    QWidget *find(Role role) const { return m_window->control(role); }
    QLineEdit *answer() const { return static_cast<QLineEdit *>(find(Role::Answer)); }
    QString shown(Role role) const { return static_cast<QLabel *>(find(role))->text(); }
    practice::Snapshot now() const { return m_window->session().snapshot(); }
    // Types into the answer field on the keyboard and checks it with Enter.
    void answerWith(const QString &typed);
    void waitForTheWindow();

    std::unique_ptr<XBells> m_bells;
    std::unique_ptr<XClient> m_client;
    toolkit::Host m_host;
    std::unique_ptr<app::TForm2> m_backdrop;
    std::unique_ptr<ui::TPractice> m_window;
};

void TestEndToEndPractice::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // The pupil's keyboard: digits on the number row need Shift.
    QVERIFY(run(QStringLiteral("setxkbmap"), {"cz"}));
    m_bells = std::make_unique<XBells>();
    QVERIFY(m_bells->ok());
    m_client = std::make_unique<XClient>(qEnvironmentVariable("DISPLAY"));
    QVERIFY(m_client->ok());
}

void TestEndToEndPractice::init()
{
    m_host = toolkit::Host::standard();   // the real bells
    m_host.showError = [](QWidget *, const QString &message) { QFAIL(qPrintable(message)); };
    m_backdrop = std::make_unique<app::TForm2>(m_host);
    m_window = std::make_unique<ui::TPractice>(m_host, 0, 4821, m_backdrop.get());
    m_backdrop->setCalculator(m_window.get());
    m_backdrop->showMaximized();
    m_backdrop->activateWindow();
    waitForTheWindow();
    m_bells->reset();
}

void TestEndToEndPractice::cleanup()
{
    m_window.reset();
    m_backdrop.reset();
    QTest::qWait(50);   // let the server forget the windows before the next test
}

void TestEndToEndPractice::waitForTheWindow()
{
    QTRY_VERIFY(m_window->isVisible());
    QTRY_VERIFY(m_window->isActiveWindow());
}

void TestEndToEndPractice::answerWith(const QString &typed)
{
    if (QApplication::focusWidget() != answer()) {
        click(answer());
        QTRY_COMPARE(QApplication::focusWidget(), answer());
    }
    // Ctrl+A is refused by the key rules, as in the calculator: Shift+Home selects.
    xdotool({"key", "End", "shift+Home"});
    if (!typed.isEmpty()) {
        xdotool({"type", "--delay", "20", typed});
        QTRY_COMPARE(answer()->text(), QString(typed).replace(u',', u'.'));
    }
    const std::u16string before = now().feedback;
    xdotool({"key", "Return"});
    // Each check of a round's walk below says something other than the one before it.
    QTRY_VERIFY(now().feedback != before);
}

// Code 4821 at level 1, the answers from the core: right at the first try, right at the
// second, shown after two wrong tries (an empty check between them uses no try), and two
// more right, which end the round with 7 points of 10 and the verdict.
void TestEndToEndPractice::aRoundWithRealKeys()
{
    const std::vector<practice::Problem> problems = practice::round(1, 4821);
    const auto rightOf = [&](int i) { return QString::fromStdString(problems[std::size_t(i)].digits).replace(u'.', u','); };
    const XBells::Bell chime{practice::kChime.hertz, practice::kChime.milliseconds, practice::kChime.percent};
    const XBells::Bell settings = m_bells->settings();
    const auto next = [&](int i) {
        // On the keyboard: from the read-only answer Tab reaches the next problem's button
        // (the two that are out of use are passed by).
        QCOMPARE(QApplication::focusWidget(), answer());
        xdotool({"key", "Tab"});
        QTRY_COMPARE(QApplication::focusWidget(), find(Role::Next));
        xdotool({"key", "space"});
        QTRY_COMPARE(shown(Role::Problem), qs(practice::problemText(problems[std::size_t(i)], form::Language::Czech)));
        QTRY_COMPARE(QApplication::focusWidget(), answer());
    };

    QCOMPARE(shown(Role::Problem), qs(practice::problemText(problems[0], form::Language::Czech)));
    QCOMPARE(static_cast<QLineEdit *>(find(Role::Code))->text(), QStringLiteral("4821"));

    // 1: right at once, with the decimal comma: 2 points and the chime.
    answerWith(rightOf(0));
    QVERIFY2(shown(Role::Feedback).startsWith(QStringLiteral("Správně.")), qPrintable(shown(Role::Feedback)));
    QCOMPARE(m_window->announced(), shown(Role::Feedback));
    QTRY_COMPARE(m_bells->count(), 1);
    const XBells::Bell rung = m_bells->last();
    QVERIFY2(rung == chime, qPrintable(QStringLiteral("%1 Hz, %2 ms, %3 %").arg(rung.pitch).arg(rung.duration).arg(rung.percent)));
    QCOMPARE(m_bells->settings(), settings);   // the user's bell as it was
    QCOMPARE(now().points, 2);
    QCOMPARE(shown(Role::Points), qs(now().pointsText));
    QVERIFY(answer()->isReadOnly());
    next(1);

    // 2: wrong, silently; then right: 1 point.
    answerWith(QStringLiteral("1"));
    QVERIFY2(shown(Role::Feedback).startsWith(QStringLiteral("Nesprávně.")), qPrintable(shown(Role::Feedback)));
    QVERIFY(!answer()->isReadOnly());
    answerWith(rightOf(1));
    QVERIFY(shown(Role::Feedback).startsWith(QStringLiteral("Správně.")));
    QTRY_COMPARE(m_bells->count(), 2);
    QCOMPARE(now().points, 3);
    next(2);

    // 3: an empty check asks for an answer and uses no try; two wrong ones show the solution.
    answerWith(QString());
    QCOMPARE(shown(Role::Feedback), qs(now().feedback));
    QVERIFY(!shown(Role::Feedback).startsWith(QStringLiteral("Nesprávně.")));
    answerWith(QStringLiteral("1"));
    QVERIFY(!answer()->isReadOnly());
    answerWith(QStringLiteral("2"));
    QVERIFY(shown(Role::Feedback).startsWith(QStringLiteral("Nesprávně.")));
    QVERIFY(answer()->isReadOnly());
    for (const std::u16string &line : practice::solution(problems[2], form::Language::Czech))
        QVERIFY2(shown(Role::Feedback).contains(qs(line)), qPrintable(shown(Role::Feedback)));
    QCOMPARE(now().points, 3);
    QCOMPARE(m_bells->count(), 2);
    next(3);

    // 4 and 5: right at once; the points and the verdict end the round.
    answerWith(rightOf(3));
    QCOMPARE(now().points, 5);
    next(4);
    answerWith(rightOf(4));
    QTRY_COMPARE(m_bells->count(), 4);
    QCOMPARE(now().points, 7);
    QVERIFY(now().finished);
    QCOMPARE(shown(Role::Points), qs(now().pointsText));
    QVERIFY2(shown(Role::Points).contains(QStringLiteral("7")), qPrintable(shown(Role::Points)));
    QCOMPARE(shown(Role::Feedback), qs(now().feedback));
    const QString verdict = qs(std::u16string(practice::verdict(7, form::Language::Czech)));
    QVERIFY2(shown(Role::Feedback).contains(verdict), qPrintable(shown(Role::Feedback)));
    QCOMPARE(m_window->announced(), shown(Role::Feedback));
}

// Digits only, six at most; a code field left empty gets the round's code back. Each refusal
// is the refusal tone, not the chime, and the problems stay.
void TestEndToEndPractice::aCodeThatIsNoCodeIsRefusedWithTheTone()
{
    auto *code = static_cast<QLineEdit *>(find(Role::Code));
    const QString problem = shown(Role::Problem);
    click(code);
    QTRY_COMPARE(QApplication::focusWidget(), code);
    xdotool({"key", "End"});
    xdotool({"type", "a"});
    QTRY_COMPARE(m_bells->count(), 1);
    QVERIFY(m_bells->last().pitch != practice::kChime.hertz);
    xdotool({"type", "123"});   // the seventh digit
    QTRY_COMPARE(m_bells->count(), 2);
    QCOMPARE(code->text(), QStringLiteral("482112"));
    xdotool({"key", "shift+Home", "Delete", "Return"});
    QTRY_COMPARE(m_bells->count(), 3);
    QTRY_COMPARE(code->text(), QStringLiteral("4821"));
    QCOMPARE(shown(Role::Problem), problem);
}

// On the Czech layout a digit is Shift with the number row's key, or the keypad's key.
void TestEndToEndPractice::digitsComeWithShiftOrFromTheKeypad()
{
    click(answer());
    QTRY_COMPARE(QApplication::focusWidget(), answer());
    xdotool({"key", "shift+plus", "shift+ecaron", "KP_3", "period", "KP_5"});
    QTRY_COMPARE(answer()->text(), QStringLiteral("123.5"));
    QCOMPARE(m_bells->count(), 0);
}

// The real program asked for the practice shows it in the calculator's place; "Kalkulačka"
// puts the calculator there, with the way back below it, which brings the same round back.
void TestEndToEndPractice::theProgramGoesToTheCalculatorAndBack()
{
    m_window.reset();
    m_backdrop.reset();
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(qEnvironmentVariable("CARNOT_BIN"), {"--practice=4821"});
    QVERIFY(program.waitForStarted());
    const QSize panel(688, 376);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const QPoint origin((screen.width() - panel.width()) / 2, (screen.height() - panel.height()) / 2);
    std::optional<XWindow> shownPanel;
    QVERIFY(QTest::qWaitFor([&] { return (shownPanel = m_client->windowOf(program.processId(), panel)).has_value(); }, 20000));
    QCOMPARE(shownPanel->geometry.topLeft(), origin);
    const Window practiceWindow = shownPanel->id;
    const auto others = [&] {
        QList<XWindow> found;
        for (const XWindow &w : m_client->windowsOf(program.processId())) {
            if (w.geometry.size() != panel && w.geometry.size() != screen)
                found.append(w);
        }
        return found;
    };
    QVERIFY(others().isEmpty());   // no way back to show while practising

    const practice::Control &calculator = practice::control(Role::Calculator);
    clickAt(origin + QPoint(calculator.rect.x + calculator.rect.width / 2, calculator.rect.y + calculator.rect.height / 2));
    QVERIFY(QTest::qWaitFor([&] {
        shownPanel = m_client->windowOf(program.processId(), panel);
        return shownPanel && shownPanel->id != practiceWindow;
    }, 10000));
    QCOMPARE(shownPanel->geometry.topLeft(), origin);
    QList<XWindow> launcher;
    QVERIFY(QTest::qWaitFor([&] { return !(launcher = others()).isEmpty(); }, 10000));
    QCOMPARE(launcher.size(), 1);
    QVERIFY2(launcher[0].geometry.top() >= origin.y() + panel.height()
                 && launcher[0].geometry.right() <= origin.x() + panel.width(),
             "the way back stands in the band below the calculator");

    clickAt(launcher[0].geometry.center());
    QVERIFY(QTest::qWaitFor([&] {
        shownPanel = m_client->windowOf(program.processId(), panel);
        return shownPanel && shownPanel->id == practiceWindow;
    }, 10000));
    QCOMPARE(shownPanel->geometry.topLeft(), origin);
    QVERIFY(QTest::qWaitFor([&] { return others().isEmpty(); }, 10000));

    xdotool({"key", "alt+F4"});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 0, program.readAll().constData());
}

void TestEndToEndPractice::aBadCodeOnTheCommandLineEndsWithStatusTwo()
{
    QProcess program;
    program.start(qEnvironmentVariable("CARNOT_BIN"), {"--practice=48x1"});
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitCode(), 2);
    QVERIFY(program.readAllStandardError().contains("--practice"));
    QVERIFY(m_client->windowsOf(program.processId()).isEmpty());
}

QTEST_MAIN(TestEndToEndPractice)
#include "tst_e2e_practice.moc"

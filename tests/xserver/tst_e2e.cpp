// The program on a real X server: the windows on the xcb platform, keys and clicks sent
// through the server with xdotool (XTest) on its real keyboard layout, the bell observed
// as XKB bell events, and the real carnot process ended every way a user can end it.
// tests/e2e.sh starts a private Xvfb and runs this with DISPLAY set.
#include "app/Pozadi.h"
#include "toolkit/host.h"
#include "ui/Main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include "xclient.h"

#include "xbells.h"

#include <memory>
#include <optional>

namespace {

void xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 0);
}


QPoint centreOf(const QWidget *widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

// The server handles XTest events in order, so the click lands where the pointer moved.
// (xdotool's --sync would wait forever when the pointer is already there.)
void clickAt(QPoint global)
{
    xdotool({"mousemove", QString::number(global.x()), QString::number(global.y()), "click", "1"});
}

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsCentredInFrontOfTheBackdrop();
    void typingOnTheKeyboardRecalculates();
    void keyFilterOnTheRealLayout();
    void arrowKeysSwitchVariants();
    void backdropClickKeepsTheCalculatorInFront();
    void pointerLightsUpTheCommentaryButtons();

    void everyWayOfEndingExitsWithZero_data();
    void everyWayOfEndingExitsWithZero();
    void commentaryPlaysRestartsAndStops();

private:
    struct Windows {
        std::optional<XWindow> calculator;
        std::optional<XWindow> backdrop;
    };
    // Starts the real program with SDL's disk driver writing what it plays to `played`,
    // and waits until both its windows are mapped.
    Windows startCarnot(QProcess &program, const QString &played);
    static QPoint calculatorOrigin();
    void waitForCalculator();
    QString carnot() const { return qEnvironmentVariable("CARNOT_BIN"); }

    std::unique_ptr<XBells> m_x;
    std::unique_ptr<XClient> m_client;
    toolkit::Host m_host;
    std::unique_ptr<app::TForm2> m_backdrop;
    std::unique_ptr<ui::TForm1> m_form;
};

void TestEndToEnd::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    m_x = std::make_unique<XBells>();
    QVERIFY(m_x->ok());
    m_client = std::make_unique<XClient>(qEnvironmentVariable("DISPLAY"));
    QVERIFY(m_client->ok());
    QVERIFY(QFile::exists(carnot()));
}

void TestEndToEnd::init()
{
    m_host = toolkit::Host::standard();
    m_host.showError = [](QWidget *, const QString &message) { QFAIL(qPrintable(message)); };
    m_backdrop = std::make_unique<app::TForm2>(m_host);
    m_form = std::make_unique<ui::TForm1>(m_host, m_backdrop.get());
    m_backdrop->setCalculator(m_form.get());
    m_backdrop->showMaximized();
    m_backdrop->activateWindow();
    waitForCalculator();
    m_x->reset();
}

void TestEndToEnd::cleanup()
{
    m_form.reset();
    m_backdrop.reset();
    QTest::qWait(50);   // let the server forget the windows before the next test
}

TestEndToEnd::Windows TestEndToEnd::startCarnot(QProcess &program, const QString &played)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("SDL_AUDIODRIVER", "disk");
    environment.insert("SDL_DISKAUDIOFILE", played);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(carnot(), {});
    Windows windows;
    if (!program.waitForStarted())
        return windows;
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const auto mapped = [&](std::optional<XWindow> &window, QSize size) {
        window = m_client->windowOf(program.processId(), size);
        return window.has_value();
    };
    // The caller checks what was found; an unmapped window stays empty.
    if (QTest::qWaitFor([&] { return mapped(windows.calculator, {688, 376}); }, 20000))
        (void)QTest::qWaitFor([&] { return mapped(windows.backdrop, screen); }, 5000);
    QTest::qWait(300);   // let it paint and take the focus
    return windows;
}

QPoint TestEndToEnd::calculatorOrigin()
{
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    return {(screen.width() - 688) / 2, (screen.height() - 376) / 2};
}

void TestEndToEnd::waitForCalculator()
{
    QTRY_VERIFY(m_form->isVisible());
    QTRY_VERIFY(m_form->isActiveWindow());
}

void TestEndToEnd::startsCentredInFrontOfTheBackdrop()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QTRY_COMPARE(m_backdrop->geometry(), screen);
    QCOMPARE(m_form->frameGeometry().size(), QSize(688, 376));
    QCOMPARE(m_form->geometry().topLeft(),
             QPoint((screen.width() - 688) / 2, (screen.height() - 376) / 2));
    QCOMPARE(QApplication::focusWidget(), m_form->chkT1T2);
    QVERIFY(m_form->chkT1T2->isChecked());

    // What a person sees: black around, the calculator's colour, its title, the close glyph.
    QTest::qWait(200);
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QPoint origin = m_form->geometry().topLeft();
    QCOMPARE(shot.pixelColor(5, 5), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(origin + QPoint(4, 360)), QColor(247, 247, 239));
    QCOMPARE(shot.pixelColor(origin + QPoint(672, 3)), QColor(115, 115, 115));
    int dark = 0;
    for (int y = 8; y < 39; ++y)
        for (int x = 8; x < 280; ++x)
            dark += qGray(shot.pixel(origin + QPoint(x, y))) < 80;
    QVERIFY2(dark > 200, "the title's letters are dark");
}

void TestEndToEnd::typingOnTheKeyboardRecalculates()
{
    clickAt(centreOf(m_form->txtT1));
    QTRY_COMPARE(QApplication::focusWidget(), m_form->txtT1);
    xdotool({"type", "--delay", "20", "500"});
    QTRY_COMPARE(m_form->txtT1->text(), QStringLiteral("500"));
    QCOMPARE(m_form->txtE->text(), QString());

    xdotool({"key", "Tab"});
    QTRY_COMPARE(QApplication::focusWidget(), m_form->txtT2);
    xdotool({"type", "3"});
    QTRY_COMPARE(m_form->txtE->text(), QStringLiteral("99.40"));
    xdotool({"type", "00"});
    QTRY_COMPARE(m_form->txtE->text(), QStringLiteral("40.00"));

    xdotool({"key", "ctrl+h", "ctrl+h", "ctrl+h"});   // backspace never empties a field
    QTRY_COMPARE(m_form->txtT2->text(), QStringLiteral("0"));
    QCOMPARE(m_form->txtE->text(), QStringLiteral("CHYBA"));
    xdotool({"key", "shift+Home", "Delete"});
    QTRY_COMPARE(m_form->txtT2->text(), QString());
    QCOMPARE(m_form->txtE->text(), QString());
}

void TestEndToEnd::keyFilterOnTheRealLayout()
{
    clickAt(centreOf(m_form->txtT1));
    QTRY_COMPARE(QApplication::focusWidget(), m_form->txtT1);
    xdotool({"type", "12"});
    xdotool({"key", "comma"});
    xdotool({"type", "5"});
    QTRY_COMPARE(m_form->txtT1->text(), QStringLiteral("12.5"));
    QCOMPARE(m_x->count(), 0);

    xdotool({"key", "period"});             // a second point
    xdotool({"key", "a"});
    xdotool({"key", "minus"});
    xdotool({"key", "ctrl+v"});
    QTRY_COMPARE(m_x->count(), 4);
    QCOMPARE(m_form->txtT1->text(), QStringLiteral("12.5"));

    m_x->reset();
    xdotool({"key", "ctrl+h"});
    QTRY_COMPARE(m_form->txtT1->text(), QStringLiteral("12."));
    QCOMPARE(m_x->count(), 0);
}

void TestEndToEnd::arrowKeysSwitchVariants()
{
    QCOMPARE(QApplication::focusWidget(), m_form->chkT1T2);
    xdotool({"key", "Down"});
    QTRY_VERIFY(m_form->chkT1E->isChecked());
    QVERIFY(m_form->txtT2->isReadOnly());
    xdotool({"key", "Down"});
    QTRY_VERIFY(m_form->chkT2E->isChecked());
    QVERIFY(m_form->txtT1->isReadOnly());
    xdotool({"key", "Down"});
    QTRY_COMPARE(QApplication::focusWidget(), m_form->txtT1);

    // The T2-and-efficiency variant from the keyboard, to its impossible case.
    xdotool({"key", "Tab"});
    xdotool({"type", "300"});
    xdotool({"key", "Tab"});
    xdotool({"type", "25"});
    QTRY_COMPARE(m_form->txtT1->text(), QStringLiteral("400.00"));
    xdotool({"key", "BackSpace", "BackSpace"});
    xdotool({"type", "100"});
    QTRY_COMPARE(m_form->txtT1->text(), QStringLiteral("Nelze"));
}

void TestEndToEnd::backdropClickKeepsTheCalculatorInFront()
{
    clickAt(QPoint(10, 10));
    QTest::qWait(200);
    QTRY_VERIFY(m_form->isActiveWindow());
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    QCOMPARE(shot.pixelColor(m_form->geometry().topLeft() + QPoint(4, 360)), QColor(247, 247, 239));
    xdotool({"key", "Tab", "5"});   // keys still reach the calculator
    QTRY_COMPARE(m_form->txtT1->text(), QStringLiteral("5"));
}

void TestEndToEnd::pointerLightsUpTheCommentaryButtons()
{
    const QImage normal = m_form->Image21->picture();
    xdotool({"mousemove", QString::number(centreOf(m_form->Image21).x()),
             QString::number(centreOf(m_form->Image21).y() - 5)});
    QTRY_COMPARE(m_form->Image21->picture(), m_form->KomCer->picture());
    QCOMPARE(m_form->Image21->height(), 26);
    xdotool({"mousemove", "5", "5"});
    QTRY_COMPARE(m_form->Image21->picture(), normal);
    QCOMPARE(m_form->Image21->height(), 27);

    // On the bottom row, which only the taller normal picture covers, the button stays lit
    // while the pointer moves along it, and goes dark once the pointer is off it.
    const QPoint bottomRow = m_form->Image21->mapToGlobal(QPoint(10, 26));
    for (int step = 0; step < 4; ++step) {
        xdotool({"mousemove", QString::number(bottomRow.x() + step), QString::number(bottomRow.y())});
        QTest::qWait(100);
        QCOMPARE(m_form->Image21->picture(), m_form->KomCer->picture());
    }
    xdotool({"mousemove", QString::number(bottomRow.x()), QString::number(bottomRow.y() + 3)});
    QTRY_COMPARE(m_form->Image21->picture(), normal);
}

void TestEndToEnd::everyWayOfEndingExitsWithZero_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("playing");
    for (bool playing : {false, true}) {
        const char *during = playing ? ", commentary playing" : "";
        QTest::addRow("close glyph%s", during) << "glyph" << playing;
        QTest::addRow("Alt+F4%s", during) << "altf4" << playing;
        QTest::addRow("window manager closes the calculator%s", during) << "close-calculator" << playing;
        QTest::addRow("closing the backdrop%s", during) << "close-backdrop" << playing;
    }
}

void TestEndToEnd::everyWayOfEndingExitsWithZero()
{
    QFETCH(QString, way);
    QFETCH(bool, playing);
    m_form.reset();
    m_backdrop.reset();

    // SDL's disk driver writes what plays to a file: the sound is seen to play before the end.
    const QString played = QDir::temp().filePath(QStringLiteral("carnot-e2e-ending.raw"));
    QFile::remove(played);
    QProcess program;
    const auto [calculator, backdrop] = startCarnot(program, played);
    QVERIFY(calculator && backdrop);

    if (playing) {
        clickAt(calculatorOrigin() + QPoint(528 + 10, 344 + 10));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(played).size() > 44100, 10000);
    }
    if (way == "glyph")
        clickAt(calculatorOrigin() + QPoint(677, 8));
    else if (way == "altf4")
        xdotool({"key", "alt+F4"});
    else if (way == "close-calculator")
        m_client->requestClose(calculator->id);
    else
        m_client->requestClose(backdrop->id);

    QVERIFY(program.waitForFinished(20000));
    const QByteArray output = program.readAll();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 0, output.constData());
    QVERIFY2(!output.contains("Sanitizer") && !output.contains("runtime error"), output.constData());
    QFile::remove(played);
}

void TestEndToEnd::commentaryPlaysRestartsAndStops()
{
    m_form.reset();
    m_backdrop.reset();

    QFile clip(QStringLiteral(":/AUDIO1.wav"));
    QVERIFY(clip.open(QIODevice::ReadOnly));
    const QByteArray samples = clip.readAll().mid(44);
    const QString played = QDir::temp().filePath(QStringLiteral("carnot-e2e-audio.raw"));
    QFile::remove(played);

    QProcess program;
    QVERIFY(startCarnot(program, played).calculator);

    const QPoint play = calculatorOrigin() + QPoint(528 + 10, 344 + 10);
    const QPoint stop = calculatorOrigin() + QPoint(648 + 12, 344 + 12);

    // About 0.6 s of the recording, spoken part included, comes out sample for sample;
    // the device may put a buffer of silence ahead of it.
    const qsizetype firstPart = 44100 * 2 * 6 / 10;
    clickAt(play);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(played).size() >= firstPart + 44100, 10000);
    {
        QFile out(played);
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QByteArray written = out.readAll();
        const qsizetype start = written.indexOf(samples.left(firstPart));
        QVERIFY(start >= 0);
        QVERIFY(start < 2 * 44100);   // at most a second of the device's silence first
        QCOMPARE(written.left(start).count('\0'), start);
    }

    // Play again: the recording starts over, so its beginning comes out a second time.
    clickAt(play);
    const QByteArray opening = samples.mid(44100 * 2 * 4 / 10, 44100);   // speech, not silence
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QFile out(played);
            return out.open(QIODevice::ReadOnly) && out.readAll().count(opening) >= 2;
        }(),
        10000);

    // Stop: nothing more is written.
    clickAt(stop);
    QTest::qWait(300);
    const qint64 stoppedAt = QFileInfo(played).size();
    QTest::qWait(500);
    QCOMPARE(QFileInfo(played).size(), stoppedAt);

    clickAt(play);   // and ending while it plays still exits cleanly
    QTest::qWait(200);
    xdotool({"key", "alt+F4"});
    QVERIFY(program.waitForFinished(20000));
    const QByteArray output = program.readAll();
    QVERIFY2(program.exitCode() == 0, output.constData());
    QVERIFY2(!output.contains("Sanitizer") && !output.contains("runtime error"), output.constData());
    QFile::remove(played);
}

QTEST_MAIN(TestEndToEnd)
#include "tst_e2e.moc"

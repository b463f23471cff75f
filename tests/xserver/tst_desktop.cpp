// carnot on desktops other than the design's 96-dpi X screen: high-resolution X screens,
// where the whole calculator must scale uniformly and stay centred, and a Wayland session,
// where it runs through XWayland unless told to run natively.
// Every case starts its own servers (Xvfb, and for Wayland a weston compositor nested in
// one) and the real carnot process, and watches it from outside through the X protocol and
// screenshots; this test itself runs on Qt's offscreen platform.
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "xclient.h"
#include "xserver.h"

#include <cmath>
#include <csignal>
#include <memory>
#include <optional>

namespace {

constexpr QSize kCalculator(688, 376);
constexpr QRgb kWindowColour = qRgb(247, 247, 239);
constexpr QRgb kBlack = qRgb(0, 0, 0);

// An Xvfb screen of `size`, with the XTEST extension the input needs.
QStringList xvfbScreen(QSize size)
{
    return {"-screen", "0", QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()), "+extension",
            "XTEST"};
}

// Keys and pointer through the XTest extension of `display`.
void xdotool(const QString &display, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("xdotool"), arguments);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 0);
}

// The pixels that differ from the window colour inside `area`, as a bounding box.
QRect inkBox(const QImage &shot, QRect area)
{
    QRect box;
    area &= shot.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (shot.pixel(x, y) != kWindowColour)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Where the calculator shows: the bounding box of its background colour.
QRect shownCalculator(const QImage &shot)
{
    QRect box;
    for (int y = 0; y < shot.height(); y += 1) {
        const auto *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
        int first = -1, last = -1;
        for (int x = 0; x < shot.width(); ++x) {
            if (line[x] == kWindowColour) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        if (first >= 0)
            box |= QRect(first, y, last - first + 1, 1);
    }
    return box;
}

// Everything outside `calculator` is the black backdrop (every 2nd pixel looked at). A
// compositor draws its pointer into the picture: a spot of at most 32 × 32 pixels may differ.
bool blackAround(const QImage &shot, QRect calculator)
{
    QRect differing;
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width(); x += 2) {
            if (!calculator.contains(x, y) && shot.pixel(x, y) != kBlack)
                differing |= QRect(x, y, 1, 1);
        }
    }
    return differing.width() <= 32 && differing.height() <= 32;
}

// Out of the way in a corner of a nested compositor's screen; moved twice, since a move to
// where the pointer already is sends the compositor nothing.
void parkPointer(const QString &display)
{
    xdotool(display, {"mousemove", "1200", "1000"});
    xdotool(display, {"mousemove", "1279", "1023"});
}

QRectF scaled(QRect r, double scale)
{
    return QRectF(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale);
}

// Parts of the calculator, in the design's pixels: pictures, captions in both typefaces, a
// field with its frame, and the close glyph.
struct Part {
    const char *what;
    QRect area;
};
constexpr Part kParts[] = {
    {"title picture", {8, 8, 272, 31}},
    {"limits heading", {407, 16, 230, 25}},
    {"variant caption", {120, 72, 150, 31}},
    {"eta before the result", {464, 250, 45, 34}},
    {"heater field", {53, 245, 110, 39}},
    {"close glyph", {672, 3, 10, 10}},
    {"play button", {528, 344, 94, 27}},
};

} // namespace

class TestDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void scalesUniformlyAndStaysCentred_data();
    void scalesUniformlyAndStaysCentred();

    void waylandSessionRunsThroughXWayland_data();
    void waylandSessionRunsThroughXWayland();
    void nativeWaylandWhenAskedFor();

private:
    struct Shown {
        QRect calculator;   // the window, in device pixels
        QImage shot;
    };
    void runOnXvfb(QSize screen, const QByteArray &resources, const QStringList &environment,
                   Shown &shown);
    QProcessEnvironment programEnvironment() const;
    void startWeston();
    void checkWestonScreen();
    void startProgram(QProcess &program, const QProcessEnvironment &environment);
    void endAndExpectZero(QProcess &program);

    QString m_carnot;
    QTemporaryDir m_runtime;    // XDG_RUNTIME_DIR: private, as the sockets in it must be
    Shown m_design;             // at 96 dpi

    std::unique_ptr<XServer> m_westonHost;
    std::unique_ptr<QProcess> m_weston;
    QString m_waylandDisplay;
    QString m_xwaylandDisplay;
};

void TestDesktop::initTestCase()
{
    m_carnot = qEnvironmentVariable("CARNOT_BIN");
    QVERIFY2(QFile::exists(m_carnot), "CARNOT_BIN names the program");
    QVERIFY(m_runtime.isValid());
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty(), "Xvfb is installed");
    runOnXvfb({1280, 720}, {}, {}, m_design);
}

void TestDesktop::cleanupTestCase()
{
    if (m_weston) {
        m_weston->terminate();
        m_weston->waitForFinished(10000);
    }
}

QProcessEnvironment TestDesktop::programEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));   // this test's own offscreen
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    return environment;
}

void TestDesktop::startProgram(QProcess &program, const QProcessEnvironment &environment)
{
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    endWithThisTest(program);
    program.start(m_carnot, {});
    QVERIFY(program.waitForStarted());
}

void TestDesktop::endAndExpectZero(QProcess &program)
{
    QVERIFY(program.waitForFinished(20000));
    const QByteArray output = program.readAll();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 0, output.constData());
    QVERIFY2(!output.contains("Sanitizer") && !output.contains("runtime error"), output.constData());
}

// Starts carnot on a fresh Xvfb with the given X resources and environment, finds its
// calculator, waits until it is painted, takes a screenshot and ends it with Alt+F4.
void TestDesktop::runOnXvfb(QSize screen, const QByteArray &resources, const QStringList &environment,
                            Shown &shown)
{
    XServer server;
    QVERIFY(server.start(QStringLiteral("Xvfb"), xvfbScreen(screen)));
    XClient x(server.display());
    QVERIFY(x.ok());
    if (!resources.isEmpty())
        x.setResources(resources);

    QProcessEnvironment env = programEnvironment();
    env.insert(QStringLiteral("DISPLAY"), server.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const QString &assignment : environment)
        env.insert(assignment.section(u'=', 0, 0), assignment.section(u'=', 1));
    QProcess program;
    startProgram(program, env);
    if (QTest::currentTestFailed())
        return;

    // The calculator is the program's window that is not the full-screen backdrop.
    QList<XWindow> windows;
    QTRY_VERIFY_WITH_TIMEOUT((windows = x.windowsOf(program.processId())).size() == 2, 20000);
    const bool backdropFirst = windows[0].geometry.size() == screen;
    QCOMPARE(windows[backdropFirst ? 0 : 1].geometry, QRect(QPoint(0, 0), screen));
    shown.calculator = windows[backdropFirst ? 1 : 0].geometry;
    const double scale = double(shown.calculator.width()) / kCalculator.width();
    const QPoint bottomLeftInside = shown.calculator.topLeft() + QPoint(4, int(360 * scale));
    QTRY_VERIFY_WITH_TIMEOUT((shown.shot = x.grab()).pixel(bottomLeftInside) == kWindowColour, 10000);
    QTest::qWait(300);      // the rest of the first paint
    shown.shot = x.grab();

    xdotool(server.display(), {"key", "alt+F4"});
    endAndExpectZero(program);
}

void TestDesktop::scalesUniformlyAndStaysCentred_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QByteArray>("resources");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<double>("scale");

    // Screens chosen so that each is 1280 × 720 in the design's pixels.
    QTest::newRow("X server at 144 dpi") << QSize(1920, 1080) << QByteArray("Xft.dpi:\t144\n")
                                         << QStringList() << 1.5;
    QTest::newRow("X server at 192 dpi") << QSize(2560, 1440) << QByteArray("Xft.dpi:\t192\n")
                                         << QStringList() << 2.0;
    QTest::newRow("QT_SCALE_FACTOR=2") << QSize(2560, 1440) << QByteArray()
                                       << QStringList{"QT_SCALE_FACTOR=2"} << 2.0;
}

void TestDesktop::scalesUniformlyAndStaysCentred()
{
    QFETCH(QSize, screen);
    QFETCH(QByteArray, resources);
    QFETCH(QStringList, environment);
    QFETCH(double, scale);

    // At the design's dpi: exactly the design's size, centred.
    QCOMPARE(m_design.calculator,
             QRect(QPoint((1280 - 688) / 2, (720 - 376) / 2), kCalculator));

    Shown shown;
    runOnXvfb(screen, resources, environment, shown);
    if (QTest::currentTestFailed())
        return;
    const QSize size(qRound(688 * scale), qRound(376 * scale));
    QCOMPARE(shown.calculator.size(), size);
    QCOMPARE(shown.calculator.topLeft(),
             QPoint((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2));

    // The window is the calculator's colour to its edges, and black beyond them.
    const QImage &shot = shown.shot;
    const QRect c = shown.calculator;
    for (QPoint inside : {c.topLeft() + QPoint(1, 60), c.bottomLeft() + QPoint(1, -1),
                          c.bottomRight() + QPoint(-1, -1)})
        QCOMPARE(shot.pixel(inside), kWindowColour);
    QVERIFY(blackAround(shot, c));

    // Each part sits at the design's place times the scale, and is as large times the scale:
    // its ink (whatever differs from the window colour) is compared with the ink at 96 dpi.
    const QPoint o96 = m_design.calculator.topLeft();
    for (const Part &part : kParts) {
        const QRect margin = part.area.adjusted(-3, -3, 3, 3);
        const QRect ink96 = inkBox(m_design.shot, margin.translated(o96)).translated(-o96);
        const QRect ink = inkBox(shot, scaled(margin, scale).toAlignedRect().translated(c.topLeft()))
                              .translated(-c.topLeft());
        const QRectF expected = scaled(ink96, scale);
        // An edge may move by a device pixel or two as font hinting meets the new size.
        const double tolerance = 2.0;
        const bool close = std::abs(ink.left() - expected.left()) <= tolerance
                           && std::abs(ink.top() - expected.top()) <= tolerance
                           && std::abs(ink.x() + ink.width() - expected.right()) <= tolerance
                           && std::abs(ink.y() + ink.height() - expected.bottom()) <= tolerance;
        QVERIFY2(close, qPrintable(QStringLiteral("%1: ink at (%2,%3) %4×%5, expected (%6,%7) %8×%9")
                                       .arg(QLatin1String(part.what))
                                       .arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())
                                       .arg(expected.x()).arg(expected.y())
                                       .arg(expected.width()).arg(expected.height())));
    }

    // Pictures are filtered as they are enlarged, not doubled into blocks: in the title,
    // aligned 2 × 2 blocks are rarely four equal pixels outside its flat background.
    if (scale == 2.0) {
        int blocks = 0, uniform = 0;
        for (int y = 16; y < 16 + 62; y += 2) {
            for (int x = 16; x < 16 + 544; x += 2) {
                const QPoint p = c.topLeft() + QPoint(x, y);
                const QRgb a = shot.pixel(p);
                if (a == kWindowColour)
                    continue;
                ++blocks;
                uniform += shot.pixel(p + QPoint(1, 0)) == a && shot.pixel(p + QPoint(0, 1)) == a
                           && shot.pixel(p + QPoint(1, 1)) == a;
            }
        }
        QVERIFY(blocks > 1000);
        QVERIFY2(uniform < blocks / 2, qPrintable(QStringLiteral("%1 of %2 blocks are doubled pixels")
                                                      .arg(uniform).arg(blocks)));
    }
}

// A weston compositor with its desktop shell, nested as a window in a private Xvfb so that
// it has a seat: keys and pointer sent to that Xvfb reach the focused client. No panel, and a
// grey desktop that would show wherever the backdrop failed to cover.
void TestDesktop::startWeston()
{
    if (m_weston)
        return;
    if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty())
        QSKIP("weston is not installed (Debian packages weston, qt6-wayland, xwayland)");
    m_westonHost = std::make_unique<XServer>();
    QVERIFY(m_westonHost->start(QStringLiteral("Xvfb"), xvfbScreen({1280, 1024})));

    const QString config = m_runtime.filePath(QStringLiteral("weston.ini"));
    QFile ini(config);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // No animations: a window shows at once, whole and at its size.
    ini.write("[shell]\npanel-position=none\nbackground-color=0xff808080\nanimation=none\n"
              "startup-animation=none\nclose-animation=none\nfocus-animation=none\n");
    ini.close();

    m_waylandDisplay = QStringLiteral("wayland-carnot-test");
    m_weston = std::make_unique<QProcess>();
    QProcessEnvironment env = programEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_westonHost->display());
    m_weston->setProcessEnvironment(env);
    m_weston->setProcessChannelMode(QProcess::MergedChannels);
    endWithThisTest(*m_weston);
    m_weston->start(QStringLiteral("weston"),
                    {"--backend=x11-backend.so", "--use-pixman", "--width=1280", "--height=1024",
                     "--socket=" + m_waylandDisplay, "--xwayland", "--idle-time=0", "--config=" + config});
    QVERIFY(m_weston->waitForStarted());
    QByteArray log;
    const auto ready = [&] {
        m_weston->waitForReadyRead(100);
        log += m_weston->readAll();
        return log.contains("xserver listening on display :") && log.contains("weston-desktop-shell");
    };
    QTRY_VERIFY2_WITH_TIMEOUT(ready(), log.constData(), 20000);
    const qsizetype at = log.indexOf("xserver listening on display :") + 29;
    m_xwaylandDisplay = QString::fromLatin1(log.mid(at, log.indexOf('\n', at) - at)).trimmed();
    QTest::qWait(500);      // the desktop shell's background
}

// What weston shows: its whole screen black, but for the calculator, which where it shows at
// all shows whole and at its design size. Weston places windows itself, and it keeps the
// backdrop in front once that is activated, whatever the program asks (its desktop shell
// honours no raise or activation request), so where the calculator is, and whether it is
// in front, is only reported.
void TestDesktop::checkWestonScreen()
{
    XClient host(m_westonHost->display());
    QVERIFY(host.ok());
    parkPointer(m_westonHost->display());
    QImage shot;
    const auto covered = [&] {
        shot = host.grab();
        return blackAround(shot, shownCalculator(shot));
    };
    QTRY_VERIFY_WITH_TIMEOUT(covered(), 10000);
    QTest::qWait(500);      // the calculator's first paint, if it is in front
    QTRY_VERIFY(covered());
    const QRect shown = shownCalculator(shot);
    if (shown.isEmpty()) {
        qInfo("weston keeps the calculator behind the backdrop");
    } else {
        QCOMPARE(shown.size(), kCalculator);
        qInfo("calculator in front at (%d, %d); centred would be (296, 324)", shown.x(), shown.y());
    }
}

void TestDesktop::waylandSessionRunsThroughXWayland_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Alt+F4") << "altf4";
    QTest::newRow("closing the calculator") << "close-calculator";
    QTest::newRow("closing the backdrop") << "close-backdrop";
}

// A Wayland session that also offers X, as every desktop's XWayland does: carnot runs as
// an X client. (The close glyph is not clicked here: weston may keep it hidden.)
void TestDesktop::waylandSessionRunsThroughXWayland()
{
    QFETCH(QString, way);
    startWeston();
    if (QTest::currentTestFailed())
        return;

    QProcess program;
    QProcessEnvironment env = programEnvironment();
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_waylandDisplay);
    env.insert(QStringLiteral("DISPLAY"), m_xwaylandDisplay);
    startProgram(program, env);
    if (QTest::currentTestFailed())
        return;

    XClient xwayland(m_xwaylandDisplay);
    QVERIFY(xwayland.ok());
    std::optional<XWindow> calculator, backdrop;
    QTRY_VERIFY_WITH_TIMEOUT((calculator = xwayland.windowOf(program.processId(), kCalculator)), 20000);
    QTRY_VERIFY((backdrop = xwayland.windowOf(program.processId(), {1280, 1024})));
    checkWestonScreen();

    if (way == "altf4")
        xdotool(m_westonHost->display(), {"key", "alt+F4"});   // to whichever window weston focused
    else if (way == "close-calculator")
        xwayland.requestClose(calculator->id);
    else
        xwayland.requestClose(backdrop->id);
    endAndExpectZero(program);
}

// Natively on Wayland, when QT_QPA_PLATFORM=wayland asks for it.
void TestDesktop::nativeWaylandWhenAskedFor()
{
    startWeston();
    if (QTest::currentTestFailed())
        return;

    QProcess program;
    QProcessEnvironment env = programEnvironment();
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_waylandDisplay);
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    startProgram(program, env);
    if (QTest::currentTestFailed())
        return;

    checkWestonScreen();
    xdotool(m_westonHost->display(), {"key", "alt+F4"});
    endAndExpectZero(program);
}

QTEST_GUILESS_MAIN(TestDesktop)
#include "tst_desktop.moc"

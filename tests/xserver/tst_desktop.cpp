// carnot on desktops other than the design's 96-dpi X screen: high-resolution X screens,
// where the whole calculator must scale uniformly and stay centred, and a Wayland session,
// where it runs through XWayland unless told to run natively.
// Every case starts its own servers (Xvfb; for Wayland a weston compositor nested in one,
// and mutter headless, the compositor of Debian's own desktop) and the real carnot process,
// and watches it from outside through the X protocol, screenshots and the program's own
// log of its Wayland messages; this test itself runs on Qt's offscreen platform.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "xclient.h"
#include "xserver.h"

#include <sys/stat.h>

#include <cmath>
#include <csignal>
#include <map>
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
void xdotool(const QString &display, const QStringList &arguments, const QString &xauthority = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    if (!xauthority.isEmpty())
        environment.insert(QStringLiteral("XAUTHORITY"), xauthority);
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

// Everything outside `except` is `colour` (every 2nd pixel looked at). A compositor draws
// its pointer into the picture, wherever the pointer is: a spot of at most 48 × 48 pixels may
// differ (the cursor with its shadow).
bool filledBut(const QImage &shot, QRgb colour, QRect except)
{
    if (shot.isNull())
        return false;
    QRect differing;
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width(); x += 2) {
            if (!except.contains(x, y) && shot.pixel(x, y) != colour)
                differing |= QRect(x, y, 1, 1);
        }
    }
    return differing.width() <= 48 && differing.height() <= 48;
}

// Everything outside `calculator` is the black backdrop.
bool blackAround(const QImage &shot, QRect calculator)
{
    return filledBut(shot, kBlack, calculator);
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
    void nativeWaylandWhenAskedFor_data();
    void nativeWaylandWhenAskedFor();

private:
    struct Shown {
        QRect calculator;   // the window, in device pixels
        QImage shot;
    };
    // A Wayland compositor with its XWayland, started by the first case that needs it and
    // kept for the others.
    struct Compositor {
        std::unique_ptr<XServer> host;      // weston's: the Xvfb it shows in, and its seat
        std::unique_ptr<QProcess> bus;      // mutter's session bus
        std::unique_ptr<QProcess> process;
        QByteArray log;
        QString waylandDisplay;
        QString xwaylandDisplay;
        QString xauthority;                 // mutter's XWayland lets in only its holders
        bool ready = false;
        ~Compositor();
        std::unique_ptr<XClient> xwayland() const;
    };
    void runOnXvfb(QSize screen, const QByteArray &resources, const QStringList &environment,
                   Shown &shown);
    QProcessEnvironment programEnvironment() const;
    Compositor *compositor(const QString &name);
    void startWeston(Compositor &weston);
    void startMutter(Compositor &mutter);
    void checkWestonScreen(const Compositor &weston);
    void checkPlacedByMutter(XClient &xwayland, Window calculator, Window backdrop);
    void startProgram(QProcess &program, const QProcessEnvironment &environment);
    void endAndExpectZero(QProcess &program);

    QString m_carnot;
    QTemporaryDir m_runtime;    // XDG_RUNTIME_DIR: private, as the sockets in it must be
    Shown m_design;             // at 96 dpi
    std::map<QString, std::unique_ptr<Compositor>> m_compositors;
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
    m_compositors.clear();
}

TestDesktop::Compositor::~Compositor()
{
    for (QProcess *server : {process.get(), bus.get()}) {
        if (server && server->state() != QProcess::NotRunning) {
            server->terminate();
            if (!server->waitForFinished(10000))
                server->kill();
            server->waitForFinished(5000);
        }
    }
}

// A client of the compositor's XWayland, with mutter's authority where it asks for one.
std::unique_ptr<XClient> TestDesktop::Compositor::xwayland() const
{
    const QByteArray before = qgetenv("XAUTHORITY");
    if (!xauthority.isEmpty())
        qputenv("XAUTHORITY", QFile::encodeName(xauthority));
    auto client = std::make_unique<XClient>(xwaylandDisplay);
    if (!xauthority.isEmpty()) {
        if (before.isNull())
            qunsetenv("XAUTHORITY");
        else
            qputenv("XAUTHORITY", before);
    }
    return client;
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
    // The bound only turns a hang into a failure: the end, leak check included, can take
    // seconds on a busy machine.
    QTRY_VERIFY_WITH_TIMEOUT(program.state() == QProcess::NotRunning, 60000);
    // What the program said, without its log of Wayland messages ("[1234.567] wl_...").
    static const QRegularExpression waylandMessage(QStringLiteral("^\\[ *\\d+\\.\\d+\\] "));
    QByteArray output;
    for (const QByteArray &line : program.readAll().split('\n')) {
        if (!waylandMessage.match(QString::fromLatin1(line)).hasMatch())
            output += line + '\n';
    }
    QVERIFY2(program.exitStatus() == QProcess::NormalExit,
             qPrintable(QStringLiteral("ended by signal %1\n").arg(program.exitCode()) + output));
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

// The compositor of that name, started if it is not running yet.
TestDesktop::Compositor *TestDesktop::compositor(const QString &name)
{
    std::unique_ptr<Compositor> &running = m_compositors[name];
    if (running) {
        if (!running->ready)
            QTest::qFail("it did not start for an earlier case", __FILE__, __LINE__);
        return running->ready ? running.get() : nullptr;
    }
    running = std::make_unique<Compositor>();
    if (name == QLatin1String("weston"))
        startWeston(*running);
    else
        startMutter(*running);
    if (!running->process) {
        running.reset();        // skipped: not installed
        return nullptr;
    }
    running->ready = !QTest::currentTestFailed();
    return running->ready ? running.get() : nullptr;
}

// A weston compositor with its desktop shell, nested as a window in a private Xvfb so that
// it has a seat: keys and pointer sent to that Xvfb reach the focused client. No panel, and a
// grey desktop that would show wherever the backdrop failed to cover.
void TestDesktop::startWeston(Compositor &weston)
{
    if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty())
        QSKIP("weston is not installed (Debian packages weston, qt6-wayland, xwayland)");
    weston.host = std::make_unique<XServer>();
    QVERIFY(weston.host->start(QStringLiteral("Xvfb"), xvfbScreen({1280, 1024})));

    const QString config = m_runtime.filePath(QStringLiteral("weston.ini"));
    QFile ini(config);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // No animations: a window shows at once, whole and at its size.
    ini.write("[shell]\npanel-position=none\nbackground-color=0xff808080\nanimation=none\n"
              "startup-animation=none\nclose-animation=none\nfocus-animation=none\n");
    ini.close();

    weston.waylandDisplay = QStringLiteral("wayland-carnot-weston");
    weston.process = std::make_unique<QProcess>();
    QProcess &process = *weston.process;
    QProcessEnvironment env = programEnvironment();
    env.insert(QStringLiteral("DISPLAY"), weston.host->display());
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    endWithThisTest(process);
    process.start(QStringLiteral("weston"),
                  {"--backend=x11-backend.so", "--use-pixman", "--width=1280", "--height=1024",
                   "--socket=" + weston.waylandDisplay, "--xwayland", "--idle-time=0", "--config=" + config});
    QVERIFY(process.waitForStarted());
    const QByteArray listening("xserver listening on display :");
    const auto ready = [&] {
        weston.log += process.readAll();
        return weston.log.contains(listening) && weston.log.contains("weston-desktop-shell");
    };
    QTRY_VERIFY2_WITH_TIMEOUT(ready(), weston.log.constData(), 30000);
    const qsizetype at = weston.log.indexOf(listening) + listening.size() - 1;
    weston.xwaylandDisplay = QString::fromLatin1(weston.log.mid(at, weston.log.indexOf('\n', at) - at)).trimmed();

    XClient host(weston.host->display());
    QVERIFY(host.ok());
    // Ready once the desktop shell has drawn its grey.
    QTRY_VERIFY_WITH_TIMEOUT(filledBut(host.grab(), qRgb(0x80, 0x80, 0x80), QRect()), 30000);
}

// mutter as a headless Wayland compositor on one virtual monitor, with its own session bus
// (it keeps its settings and display configuration on one). It starts XWayland itself and
// is its window manager, and lets in only the clients that hold the authority it writes.
void TestDesktop::startMutter(Compositor &mutter)
{
    if (QStandardPaths::findExecutable(QStringLiteral("mutter")).isEmpty())
        QSKIP("mutter is not installed (Debian packages mutter, qt6-wayland, xwayland)");

    const QString socket = m_runtime.filePath(QStringLiteral("mutter-bus"));
    mutter.bus = std::make_unique<QProcess>();
    endWithThisTest(*mutter.bus);
    mutter.bus->setStandardOutputFile(QProcess::nullDevice());
    mutter.bus->setStandardErrorFile(QProcess::nullDevice());
    mutter.bus->start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--nopidfile",
                                                      "--address=unix:path=" + socket});
    QVERIFY(mutter.bus->waitForStarted());
    QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(socket), "the session bus listens", 30000);

    mutter.waylandDisplay = QStringLiteral("wayland-carnot-mutter");
    mutter.process = std::make_unique<QProcess>();
    QProcess &process = *mutter.process;
    QProcessEnvironment env = programEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + socket);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setChildProcessModifier([] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // On a freshly started machine there is no /tmp/.X11-unix yet; mutter makes it with
        // the mode it asks for less the umask, and then refuses it for not being writable by
        // everyone. With no umask it gets 1777, as every X server makes it.
        ::umask(0);
    });
    process.start(QStringLiteral("mutter"), {"--wayland", "--headless", "--virtual-monitor", "1280x1024",
                                             "--wayland-display=" + mutter.waylandDisplay});
    QVERIFY(process.waitForStarted());

    // "Using public X11 display :1, (using :2 for managed services)"
    const QByteArray announced("Using public X11 display :");
    QStringList authorities;
    const auto listening = [&] {
        mutter.log += process.readAll();
        authorities = QDir(m_runtime.path())
                          .entryList({QStringLiteral(".mutter-Xwaylandauth.*")}, QDir::Files | QDir::Hidden);
        return mutter.log.contains(announced) && !authorities.isEmpty();
    };
    QTRY_VERIFY2_WITH_TIMEOUT(listening() || process.state() == QProcess::NotRunning, mutter.log.constData(),
                              30000);
    QVERIFY2(process.state() == QProcess::Running, mutter.log.constData());
    const qsizetype at = mutter.log.indexOf(announced) + announced.size() - 1;
    mutter.xwaylandDisplay = QString::fromLatin1(mutter.log.mid(at, mutter.log.indexOf(',', at) - at));
    mutter.xauthority = m_runtime.filePath(authorities.first());

    // Ready once XWayland lets us in and mutter manages its windows.
    std::unique_ptr<XClient> x;
    const auto managing = [&] {
        mutter.log += process.readAll();
        if (!x || !x->ok())
            x = mutter.xwayland();
        return x->ok() && x->windowManagerReady();
    };
    QTRY_VERIFY2_WITH_TIMEOUT(managing(), mutter.log.constData(), 30000);
}

// What weston shows on the Xvfb it is nested in: its whole screen black, but for the
// calculator, whole, at its design size and in front of the backdrop. Weston places every
// window itself, where it likes (it honours no position the program asks for), so only
// where the calculator is not promised.
void TestDesktop::checkWestonScreen(const Compositor &weston)
{
    XClient host(weston.host->display());
    QVERIFY(host.ok());
    parkPointer(weston.host->display());
    QImage shot;
    QRect shown;
    const auto inFront = [&] {
        shot = host.grab();
        shown = shownCalculator(shot);
        return shown.size() == kCalculator && blackAround(shot, shown);
    };
    QTRY_VERIFY2_WITH_TIMEOUT(inFront(), qPrintable(QStringLiteral("calculator shown at (%1, %2) %3×%4")
                                                        .arg(shown.x()).arg(shown.y())
                                                        .arg(shown.width()).arg(shown.height())),
                              30000);
    // The calculator's own picture, not merely its colour: its close glyph in the corner.
    QVERIFY(shot.pixel(shown.topLeft() + QPoint(676, 7)) != kWindowColour);
}

// mutter honours what the program asks of a window manager: the calculator stands centred,
// active and above the backdrop, which covers the screen; both are painted.
void TestDesktop::checkPlacedByMutter(XClient &xwayland, Window calculator, Window backdrop)
{
    const QRect centred(QPoint((1280 - 688) / 2, (1024 - 376) / 2), kCalculator);
    QTRY_COMPARE_WITH_TIMEOUT(xwayland.geometry(calculator), centred, 30000);
    QCOMPARE(xwayland.geometry(backdrop), QRect(0, 0, 1280, 1024));
    QTRY_COMPARE_WITH_TIMEOUT(xwayland.activeWindow(), calculator, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(xwayland.stackingIndex(calculator) > xwayland.stackingIndex(backdrop), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(xwayland.grab(calculator).pixel(4, 360), kWindowColour, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(xwayland.grab(backdrop).pixel(4, 4), kBlack, 30000);
}

void TestDesktop::waylandSessionRunsThroughXWayland_data()
{
    QTest::addColumn<QString>("compositor");
    QTest::addColumn<QString>("way");
    for (const char *compositor : {"weston", "mutter"}) {
        QTest::addRow("%s, Alt+F4", compositor) << compositor << "altf4";
        QTest::addRow("%s, closing the calculator", compositor) << compositor << "close-calculator";
        QTest::addRow("%s, closing the backdrop", compositor) << compositor << "close-backdrop";
    }
}

// A Wayland session that also offers X, as every desktop's XWayland does: carnot runs as
// an X client. (The close glyph is not clicked here: weston may keep it hidden.)
void TestDesktop::waylandSessionRunsThroughXWayland()
{
    QFETCH(QString, compositor);
    QFETCH(QString, way);
    Compositor *session = this->compositor(compositor);
    if (!session)
        return;

    QProcess program;
    QProcessEnvironment env = programEnvironment();
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), session->waylandDisplay);
    env.insert(QStringLiteral("DISPLAY"), session->xwaylandDisplay);
    if (!session->xauthority.isEmpty())
        env.insert(QStringLiteral("XAUTHORITY"), session->xauthority);
    startProgram(program, env);
    if (QTest::currentTestFailed())
        return;

    const std::unique_ptr<XClient> xwayland = session->xwayland();
    QVERIFY(xwayland->ok());
    std::optional<XWindow> calculator, backdrop;
    QTRY_VERIFY_WITH_TIMEOUT((calculator = xwayland->windowOf(program.processId(), kCalculator)), 30000);
    QTRY_VERIFY_WITH_TIMEOUT((backdrop = xwayland->windowOf(program.processId(), {1280, 1024})), 30000);
    if (session->host) {
        checkWestonScreen(*session);
        // Weston's X window manager activates the window it shows in front.
        QTRY_COMPARE_WITH_TIMEOUT(xwayland->activeWindow(), calculator->id, 30000);
    } else {
        checkPlacedByMutter(*xwayland, calculator->id, backdrop->id);
    }
    if (QTest::currentTestFailed())
        return;

    if (way == "altf4") {
        // To the focused window: through weston's seat, or straight into mutter's XWayland.
        if (session->host)
            xdotool(session->host->display(), {"key", "alt+F4"});
        else
            xdotool(session->xwaylandDisplay, {"key", "alt+F4"}, session->xauthority);
    } else {
        xwayland->requestClose(way == "close-calculator" ? calculator->id : backdrop->id);
    }
    endAndExpectZero(program);
}

void TestDesktop::nativeWaylandWhenAskedFor_data()
{
    QTest::addColumn<QString>("compositor");
    QTest::newRow("weston") << "weston";
    QTest::newRow("mutter") << "mutter";
}

// Natively on Wayland, when QT_QPA_PLATFORM=wayland asks for it. The program's own log of
// its Wayland messages tells when the compositor has taken its windows and given it the
// keyboard.
void TestDesktop::nativeWaylandWhenAskedFor()
{
    QFETCH(QString, compositor);
    Compositor *session = this->compositor(compositor);
    if (!session)
        return;

    QProcess program;
    QProcessEnvironment env = programEnvironment();
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), session->waylandDisplay);
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    env.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    env.insert(QStringLiteral("LD_PRELOAD"), qEnvironmentVariable("KEEP_LOADED"));
    // The preloaded library comes before the sanitizers' run-time, which is then not the
    // first library loaded, as it otherwise insists.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
    startProgram(program, env);
    if (QTest::currentTestFailed())
        return;

    // Both windows configured by the compositor, and the configuration acknowledged.
    const QRegularExpression acknowledged(QStringLiteral("-> xdg_surface@(\\d+)\\.ack_configure\\("));
    const auto configured = [&] {
        QSet<QString> surfaces;
        const QString log = QString::fromLatin1(program.peek(program.bytesAvailable()));
        for (const QRegularExpressionMatch &match : acknowledged.globalMatch(log))
            surfaces.insert(match.captured(1));
        return surfaces.size() >= 2;
    };
    QTRY_VERIFY_WITH_TIMEOUT(configured() || program.state() != QProcess::Running, 30000);
    QVERIFY2(program.state() == QProcess::Running, program.peek(program.bytesAvailable()).constData());

    if (session->host) {
        checkWestonScreen(*session);
        const QRegularExpression keyboard(QStringLiteral("\\] wl_keyboard@\\d+\\.enter\\("));
        QTRY_VERIFY_WITH_TIMEOUT(keyboard.match(QString::fromLatin1(program.peek(program.bytesAvailable()))).hasMatch(),
                                 30000);
        xdotool(session->host->display(), {"key", "alt+F4"});
    } else {
        // mutter's headless session has no seat: the program is ended as the system ends it.
        QCOMPARE(::kill(pid_t(program.processId()), SIGTERM), 0);
    }
    endAndExpectZero(program);
}

QTEST_GUILESS_MAIN(TestDesktop)
#include "tst_desktop.moc"

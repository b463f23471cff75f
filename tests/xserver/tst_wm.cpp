// The real program under the window managers teachers meet (mutter, KWin, xfwm4, openbox,
// IceWM) and under none, each on an X server of its own, watched from outside through the
// X protocol: what is stacked above what, which window is active and has the focus, what
// the task bar is offered, where the calculator sits, what the screen shows, what follows a
// change of the screen's size, and the exit status of every way of ending. Under some of them
// also with the diagram below the calculator (--diagram), which must change none of that.
//
// The X server is Xephyr nested in a private Xvfb: Debian's Xvfb offers RandR but only its
// starting size, while Xephyr changes size with `xrandr -s` as a real screen does when a
// projector is plugged in.
// This test itself runs on Qt's offscreen platform and talks to the servers with Xlib.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "xclient.h"
#include "xserver.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <optional>

namespace {

constexpr QSize kCalculator(688, 376);
constexpr QSize kScreen(1280, 1024);
constexpr QRgb kWindowColour = qRgb(247, 247, 239);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr int kDockHeight = 30;

QProcessEnvironment environmentFor(const QString &display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));   // this test's own offscreen
    return environment;
}

void run(const QString &display, const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(environmentFor(display));
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 0);
}

QRect centredIn(QSize screen)
{
    return {QPoint((screen.width() - kCalculator.width()) / 2, (screen.height() - kCalculator.height()) / 2),
            kCalculator};
}

} // namespace

class TestWindowManagers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void presentationUnderEveryWindowManager_data();
    void presentationUnderEveryWindowManager();

    void serverDrawsTheBackdropWhileTheProgramSleeps();

private:
    // The servers, a D-Bus session bus as desktops have one (xfwm4 keeps its settings in
    // xfconfd, which it reaches over the bus; KWin and mutter use it too) and the window
    // manager, ended in the reverse order, and then whatever they left running.
    struct Session {
        std::unique_ptr<XServer> host;
        std::unique_ptr<XServer> screen;
        std::unique_ptr<QProcess> bus;
        QString busAddress;
        std::unique_ptr<QProcess> windowManager;
        std::unique_ptr<XClient> x;
        std::unique_ptr<XClient> client;
        ~Session();
    };
    struct Carnot {
        std::unique_ptr<QProcess> process;
        bool withDiagram = false;
        Window calculator = None;
        Window backdrop = None;
    };

    void startSession(Session &session, const QStringList &windowManager);
    void startCarnot(Session &session, Carnot &carnot, bool managed, bool withDiagram = false);
    std::optional<XWindow> diagramOf(Session &session, const Carnot &carnot);
    void checkPlaced(Session &session, const Carnot &carnot, QSize screen, const char *when);
    void endAndExpectZero(Carnot &carnot);

    void checkInFrontAndActive(Session &session, const Carnot &carnot, bool managed, const char *when);
    void checkBlackAround(Session &session, QSize screen, const char *when, bool withDiagram = false);
    void checkScreenChange(Session &session, const Carnot &carnot, bool managed, QSize size);

    QString m_carnot;
    QTemporaryDir m_runtime;
    // Why this window manager keeps panels above the backdrop, where it does: there the
    // panels' stacking and the pixels they cover are reported, not required.
    QByteArray m_panelsStayAbove;
};

// Services the bus started for the window manager (xfconfd, kglobalaccel5, the
// accessibility bus) outlive the bus; as this test is their subreaper they become its
// children once the bus has gone, and end here.
void endOrphans()
{
    const QString self = QString::number(::getpid());
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (name) state ppid ...: the name may hold spaces, so read after its ')'.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1] == self.toLatin1()) {
            ::kill(pid, SIGTERM);
            for (int i = 0; i < 50 && ::waitpid(pid, nullptr, WNOHANG) == 0; ++i)
                QTest::qWait(20);
            if (::kill(pid, 0) == 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        }
    }
}

TestWindowManagers::Session::~Session()
{
    client.reset();
    x.reset();
    for (QProcess *process : {windowManager.get(), bus.get()}) {
        if (process && process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished(5000);
        }
    }
    windowManager.reset();
    bus.reset();
    screen.reset();
    host.reset();
    endOrphans();
}

void TestWindowManagers::initTestCase()
{
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    m_carnot = qEnvironmentVariable("CARNOT_BIN");
    QVERIFY2(QFile::exists(m_carnot), "CARNOT_BIN names the program");
    QVERIFY(m_runtime.isValid());
    for (const char *program : {"Xvfb", "Xephyr", "xdotool", "xrandr"})
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty(), program);
}

// Xephyr in a private Xvfb, large enough for every size the screen is changed to, and a
// window manager (if any) that is ready once this returns.
void TestWindowManagers::startSession(Session &session, const QStringList &windowManager)
{
    session.host = std::make_unique<XServer>();
    QVERIFY(session.host->start(QStringLiteral("Xvfb"), {"-screen", "0", "1600x1200x24"}));
    session.screen = std::make_unique<XServer>();
    QVERIFY(session.screen->start(QStringLiteral("Xephyr"),
                                  {"-screen", QStringLiteral("%1x%2x24").arg(kScreen.width()).arg(kScreen.height()),
                                   "-resizeable", "-dpi", "96", "+extension", "XTEST", "-br"},
                                  environmentFor(session.host->display())));
    session.x = std::make_unique<XClient>(session.screen->display());
    QVERIFY(session.x->ok());
    session.client = std::make_unique<XClient>(session.screen->display());
    QVERIFY(session.client->ok());

    // What the bus and the services it starts write goes nowhere: a full pipe nobody
    // reads would stop them.
    static int sessions = 0;
    const QString socket = m_runtime.filePath(QStringLiteral("bus-%1").arg(++sessions));
    session.busAddress = QStringLiteral("unix:path=") + socket;
    session.bus = std::make_unique<QProcess>();
    endWithThisTest(*session.bus);
    session.bus->setStandardOutputFile(QProcess::nullDevice());
    session.bus->setStandardErrorFile(QProcess::nullDevice());
    session.bus->start(QStringLiteral("dbus-daemon"),
                       {"--session", "--nofork", "--nopidfile", "--address=" + session.busAddress});
    QVERIFY(session.bus->waitForStarted());
    QVERIFY2(QTest::qWaitFor([&] { return QFile::exists(socket); }, 10000), "the session bus listens");

    if (!windowManager.isEmpty()) {
        session.windowManager = std::make_unique<QProcess>();
        QProcess &wm = *session.windowManager;
        QProcessEnvironment environment = environmentFor(session.screen->display());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), session.busAddress);
        environment.insert(QStringLiteral("KWIN_COMPOSE"), QStringLiteral("N"));   // no GPU here
        wm.setProcessEnvironment(environment);
        const QString log = m_runtime.filePath(windowManager.first() + QStringLiteral(".log"));
        wm.setProcessChannelMode(QProcess::MergedChannels);
        wm.setStandardOutputFile(log);
        endWithThisTest(wm);
        wm.start(windowManager.first(), windowManager.mid(1));
        QVERIFY(wm.waitForStarted());
        if (!QTest::qWaitFor([&] { return session.x->windowManagerReady(); }, 30000)) {
            QFile output(log);
            QFAIL(qPrintable(QStringLiteral("%1 did not start: %2")
                                 .arg(windowManager.first(),
                                      output.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(output.readAll())
                                                                       : QString())));
        }
    }
    // A panel of our own, which every window manager must keep under the backdrop.
    // Also a sign that the window manager is through its start: openbox, for one, loses
    // a window mapped while it starts, which is then mapped again.
    const Window dock = session.x->createDock(session.x->screenSize().width(), kDockHeight);
    int polls = 0;
    QVERIFY2(QTest::qWaitFor([&] {
                 if (session.x->viewable(dock))
                     return true;
                 if (++polls % 25 == 0)
                     XMapWindow(session.x->display(), dock);
                 return false;
             }, 10000),
             "a panel is shown");
}

void TestWindowManagers::startCarnot(Session &session, Carnot &carnot, bool managed, bool withDiagram)
{
    carnot.withDiagram = withDiagram;
    carnot.process = std::make_unique<QProcess>();
    QProcess &program = *carnot.process;
    QProcessEnvironment environment = environmentFor(session.screen->display());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), session.busAddress);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    endWithThisTest(program);
    program.start(m_carnot, withDiagram ? QStringList{"--diagram"} : QStringList());
    QVERIFY(program.waitForStarted());

    XClient &x = *session.x;
    std::optional<XWindow> calculator, backdrop;
    QVERIFY2(QTest::qWaitFor([&] { return (calculator = x.windowOf(program.processId(), kCalculator)).has_value(); },
                             30000),
             "the calculator is mapped");
    const QSize screen = x.screenSize();
    QVERIFY2(QTest::qWaitFor([&] { return (backdrop = x.windowOf(program.processId(), screen)).has_value(); },
                             10000),
             "the backdrop covers the screen");
    carnot.calculator = calculator->id;
    carnot.backdrop = backdrop->id;
    checkInFrontAndActive(session, carnot, managed, "at start");
}

// The diagram's window: the program's one other window wider than the calculator, beside
// the backdrop.
std::optional<XWindow> TestWindowManagers::diagramOf(Session &session, const Carnot &carnot)
{
    for (const XWindow &window : session.x->windowsOf(carnot.process->processId())) {
        if (window.id != carnot.backdrop && window.id != carnot.calculator
            && window.geometry.width() > kCalculator.width())
            return window;
    }
    return std::nullopt;
}

// Without the diagram the calculator is centred. With it, the calculator, the band of the
// commentary's words and the diagram stand centred as one stack, the diagram in its own
// proportions (688 x 264) and as wide or as tall as the screen allows; it is never managed,
// stands above the backdrop, and shows something on the black.
void TestWindowManagers::checkPlaced(Session &session, const Carnot &carnot, QSize screen, const char *when)
{
    XClient &x = *session.x;
    if (!carnot.withDiagram) {
        QVERIFY2(QTest::qWaitFor([&] { return x.geometry(carnot.calculator) == centredIn(screen); }, 10000),
                 qPrintable(QStringLiteral("calculator centred %1, not at %2,%3")
                                .arg(when).arg(x.geometry(carnot.calculator).x()).arg(x.geometry(carnot.calculator).y())));
        return;
    }
    std::optional<XWindow> diagram;
    QRect panel;
    const auto placed = [&] {
        diagram = diagramOf(session, carnot);
        panel = x.geometry(carnot.calculator);
        if (!diagram || panel.size() != kCalculator)
            return false;
        // The room the panels leave, where a window manager says.
        QRect room(QPoint(0, 0), screen);
        const QList<unsigned long> workArea = x.property(x.root(), "_NET_WORKAREA", XA_CARDINAL);
        if (workArea.size() >= 4)
            room = QRect(int(workArea[0]), int(workArea[1]), int(workArea[2]), int(workArea[3]));
        const QRect d = diagram->geometry;
        const int margin = room.height() / 40;
        const int across = d.left() - room.left(), down = panel.top() - room.top();
        return d.top() == panel.bottom() + 1 + 40 && qAbs(panel.center().x() - room.center().x()) <= 1
               && qAbs(d.center().x() - room.center().x()) <= 1
               && qAbs(down - (room.bottom() - d.bottom())) <= 1 && qAbs(d.width() * 264 - d.height() * 688) <= 688
               && (across <= margin + 2 || down <= margin + 2) && across >= margin - 1 && down >= margin - 1;
    };
    QVERIFY2(QTest::qWaitFor(placed, 10000),
             qPrintable(QStringLiteral("calculator %1,%2 and diagram %3 stacked %4")
                            .arg(panel.x()).arg(panel.y())
                            .arg(diagram ? QStringLiteral("%1,%2 %3x%4").arg(diagram->geometry.x()).arg(diagram->geometry.y())
                                                .arg(diagram->geometry.width()).arg(diagram->geometry.height())
                                         : QStringLiteral("missing"))
                            .arg(when)));
    XWindowAttributes attributes;
    QVERIFY(XGetWindowAttributes(x.display(), diagram->id, &attributes));
    QVERIFY2(attributes.override_redirect, "no window manager manages the diagram");
    QVERIFY2(QTest::qWaitFor([&] { return x.stackingIndex(diagram->id) > x.stackingIndex(carnot.backdrop); }, 10000),
             qPrintable(QStringLiteral("diagram above the backdrop %1").arg(when)));
    const auto drawn = [&] {
        const QImage shot = session.client->grab().copy(diagram->geometry);
        int lit = 0;
        for (int y = 0; y < shot.height(); y += 2)
            for (int x = 0; x < shot.width(); x += 2)
                lit += qGray(shot.pixel(x, y)) > 100;
        return lit > 100;
    };
    QVERIFY2(QTest::qWaitFor(drawn, 10000), qPrintable(QStringLiteral("the diagram shows %1").arg(when)));
}

void TestWindowManagers::endAndExpectZero(Carnot &carnot)
{
    QProcess &program = *carnot.process;
    QVERIFY(program.waitForFinished(20000));
    const QByteArray output = program.readAll();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 0, output.constData());
    QVERIFY2(!output.contains("Sanitizer") && !output.contains("runtime error"), output.constData());
}

// The calculator is active, has the input focus, is stacked above the backdrop, which is
// above every panel, and shows in the screen's pixels.
void TestWindowManagers::checkInFrontAndActive(Session &session, const Carnot &carnot, bool managed,
                                               const char *when)
{
    XClient &x = *session.x;
    const auto focused = [&] {
        const Window focus = x.focus();
        return focus == carnot.calculator || x.parentOf(focus) == carnot.calculator;
    };
    QVERIFY2(QTest::qWaitFor(focused, 10000), qPrintable(QStringLiteral("input focus %1").arg(when)));
    if (managed) {
        QVERIFY2(QTest::qWaitFor([&] { return x.activeWindow() == carnot.calculator; }, 10000),
                 qPrintable(QStringLiteral("_NET_ACTIVE_WINDOW %1").arg(when)));
    }
    QVERIFY2(QTest::qWaitFor([&] { return x.stackingIndex(carnot.calculator) > x.stackingIndex(carnot.backdrop); },
                             10000),
             qPrintable(QStringLiteral("calculator above backdrop %1").arg(when)));
    const auto panelsBelow = [&] {
        for (Window dock : x.docks()) {
            if (x.stackingIndex(dock) >= x.stackingIndex(carnot.backdrop))
                return false;
        }
        return true;
    };
    if (!m_panelsStayAbove.isEmpty()) {
        if (!panelsBelow())
            qInfo("%s: panels above the backdrop %s", m_panelsStayAbove.constData(), when);
    } else {
        QVERIFY2(QTest::qWaitFor(panelsBelow, 10000),
                 qPrintable(QStringLiteral("backdrop above every panel %1").arg(when)));
    }
    const QPoint inside = x.geometry(carnot.calculator).topLeft() + QPoint(4, 360);
    QVERIFY2(QTest::qWaitFor([&] { return session.client->grab().pixel(inside) == kWindowColour; }, 10000),
             qPrintable(QStringLiteral("the calculator shows %1").arg(when)));
}

// The screen's corners and edges, panels included, are the backdrop's black.
void TestWindowManagers::checkBlackAround(Session &session, QSize screen, const char *when, bool withDiagram)
{
    const int w = screen.width(), h = screen.height();
    // Where panels and task bars are: along the top (ours) and the bottom (IceWM's).
    const QList<QPoint> edges{{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1},
                              {w / 2, 2}, {w / 2, 15}, {w / 2, h - 3}, {w / 2, h - 15}};
    // With the diagram the calculator stands higher and wider spread: beside it instead.
    const QList<QPoint> sides{{2, h / 2}, {w - 3, h / 2}, withDiagram ? QPoint(w / 8, h / 4) : QPoint(w / 4, h / 4),
                              {w - 5, h - 60}};
    const auto black = [&](const QList<QPoint> &points) {
        const QImage shot = session.client->grab();
        if (shot.size() != screen)
            return false;
        for (QPoint p : points) {
            if (shot.pixel(p) != kBlack)
                return false;
        }
        return true;
    };
    const auto describe = [&](const QList<QPoint> &points) {
        const QImage shot = session.client->grab();
        QStringList seen;
        for (QPoint p : points) {
            if (shot.valid(p))
                seen << QStringLiteral("(%1,%2)=%3").arg(p.x()).arg(p.y()).arg(shot.pixel(p) & 0xFFFFFF, 6, 16, QChar(u'0'));
        }
        return QStringLiteral("black around %1 on %2x%3: %4")
            .arg(QString::fromUtf8(when)).arg(shot.width()).arg(shot.height()).arg(seen.join(u' '));
    };
    QVERIFY2(QTest::qWaitFor([&] { return black(sides); }, 10000), qPrintable(describe(sides)));
    if (!m_panelsStayAbove.isEmpty()) {
        if (!black(edges))
            qInfo("%s: %s", m_panelsStayAbove.constData(), qPrintable(describe(edges)));
    } else {
        QVERIFY2(QTest::qWaitFor([&] { return black(edges); }, 10000), qPrintable(describe(edges)));
    }
}

void TestWindowManagers::checkScreenChange(Session &session, const Carnot &carnot, bool managed, QSize size)
{
    run(session.screen->display(), QStringLiteral("xrandr"),
        {"-s", QStringLiteral("%1x%2").arg(size.width()).arg(size.height())});
    if (QTest::currentTestFailed())
        return;
    XClient &x = *session.x;
    const QByteArray what = QStringLiteral("after the screen changed to %1x%2").arg(size.width()).arg(size.height()).toUtf8();
    QVERIFY2(QTest::qWaitFor([&] { return x.geometry(carnot.backdrop) == QRect(QPoint(0, 0), size); }, 10000),
             qPrintable(QStringLiteral("backdrop %1: %2").arg(what, QString::number(x.geometry(carnot.backdrop).width()))));
    checkPlaced(session, carnot, size, what.constData());
    if (QTest::currentTestFailed())
        return;
    checkBlackAround(session, size, what.constData(), carnot.withDiagram);
    checkInFrontAndActive(session, carnot, managed, what.constData());
}

void TestWindowManagers::presentationUnderEveryWindowManager_data()
{
    QTest::addColumn<QStringList>("windowManager");
    QTest::addColumn<QString>("panelsStayAbove");
    QTest::addColumn<bool>("withDiagram");
    const QStringList mutter{"mutter", "--x11", "--replace"};
    const QStringList kwin{"kwin_x11", "--replace"};
    const QStringList openbox{"openbox", "--replace", "--sm-disable"};
    QTest::newRow("no window manager") << QStringList() << QString() << false;
    QTest::newRow("mutter") << mutter << QString() << false;
    QTest::newRow("kwin_x11") << kwin << QString() << false;
    QTest::newRow("xfwm4") << QStringList{"xfwm4", "--replace", "--compositor=off"}
                           << QStringLiteral("xfwm4 lowers a full-screen window below the panels as soon as "
                                             "another window, even its own dialog, has the focus")
                           << false;
    QTest::newRow("openbox") << openbox << QString() << false;
    QTest::newRow("icewm") << QStringList{"icewm", "--replace"}
                           << QStringLiteral("IceWM 3.3 keeps its task bar above a full-screen window whose "
                                             "dialog has the focus")
                           << false;
    QTest::newRow("no window manager, diagram") << QStringList() << QString() << true;
    QTest::newRow("mutter, diagram") << mutter << QString() << true;
    QTest::newRow("kwin_x11, diagram") << kwin << QString() << true;
    QTest::newRow("openbox, diagram") << openbox << QString() << true;
}

void TestWindowManagers::presentationUnderEveryWindowManager()
{
    QFETCH(QStringList, windowManager);
    QFETCH(QString, panelsStayAbove);
    QFETCH(bool, withDiagram);
    m_panelsStayAbove = panelsStayAbove.toUtf8();
    const bool managed = !windowManager.isEmpty();
    if (managed && QStandardPaths::findExecutable(windowManager.first()).isEmpty())
        QFAIL(qPrintable(windowManager.first() + QStringLiteral(" is not installed")));

    Session session;
    startSession(session, windowManager);
    if (QTest::currentTestFailed())
        return;
    XClient &x = *session.x;
    const QString display = session.screen->display();
    const QSize screen = x.screenSize();

    // Start: in front, active, centred, the whole screen black around it.
    Carnot carnot;
    startCarnot(session, carnot, managed, withDiagram);
    if (QTest::currentTestFailed())
        return;
    checkPlaced(session, carnot, screen, "at start");
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(x.geometry(carnot.backdrop), QRect(QPoint(0, 0), screen));
    checkBlackAround(session, screen, "at start", withDiagram);

    // The focus is on the first variant: Down chooses the second one, whose radio button
    // then changes; Up chooses the first again.
    {
        const QRect radio(x.geometry(carnot.calculator).topLeft() + QPoint(288, 124), QSize(15, 25));
        const QImage before = session.client->grab().copy(radio);
        run(display, QStringLiteral("xdotool"), {"key", "Down"});
        QVERIFY2(QTest::qWaitFor([&] { return session.client->grab().copy(radio) != before; }, 10000),
                 "the focus is on the first variant at start");
        run(display, QStringLiteral("xdotool"), {"key", "Up"});
        QVERIFY(QTest::qWaitFor([&] { return session.client->grab().copy(radio) == before; }, 10000));
    }

    // One task-bar entry: the backdrop's. The calculator keeps off the task bar and pager.
    if (managed) {
        QList<Window> ours;
        for (unsigned long window : x.property(x.root(), "_NET_CLIENT_LIST", XA_WINDOW)) {
            if (window == carnot.calculator || window == carnot.backdrop)
                ours.append(window);
        }
        QCOMPARE(ours.size(), 2);
        QVERIFY(x.hasState(carnot.calculator, "_NET_WM_STATE_SKIP_TASKBAR"));
        QVERIFY(x.hasState(carnot.calculator, "_NET_WM_STATE_SKIP_PAGER"));
        QVERIFY(!x.hasState(carnot.backdrop, "_NET_WM_STATE_SKIP_TASKBAR"));
    }

    // A click on the black backdrop leaves the calculator in front and active.
    run(display, QStringLiteral("xdotool"), {"mousemove", "5", QString::number(screen.height() / 2), "click", "1"});
    checkInFrontAndActive(session, carnot, managed, "after a click on the backdrop");

    // The commentary's words show on the black below the calculator while it plays. They
    // take neither the focus nor the front: the calculator stays active, a click on the
    // backdrop brings it in front again with the words, and stop takes them away.
    {
        const QRect panel = x.geometry(carnot.calculator);
        const QRect band(panel.left(), panel.bottom() + 1, panel.width(), 40);
        const auto click = [&](QPoint at) {
            run(display, QStringLiteral("xdotool"),
                {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
        };
        const auto whiteInBand = [&] {
            const QImage shot = session.client->grab().copy(band);
            int white = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    white += qGray(shot.pixel(x, y)) > 200;
            return white;
        };
        const QPoint play = panel.topLeft() + QPoint(528 + 47, 344 + 13);
        const QPoint stop = panel.topLeft() + QPoint(648 + 12, 344 + 13);
        click(play);
        QVERIFY2(QTest::qWaitFor([&] { return whiteInBand() > 50; }, 10000),
                 "the commentary's words show below the calculator");
        checkInFrontAndActive(session, carnot, managed, "while the commentary's words show");
        click({5, screen.height() / 2});
        checkInFrontAndActive(session, carnot, managed, "after a click on the backdrop while the words show");
        click(play);    // from the start again, so that the recording does not end meanwhile
        QVERIFY2(QTest::qWaitFor([&] { return whiteInBand() > 50; }, 10000),
                 "the words in front of the backdrop after it was clicked");
        click(stop);
        QVERIFY2(QTest::qWaitFor([&] { return whiteInBand() == 0; }, 10000), "stop takes the words away");
        checkInFrontAndActive(session, carnot, managed, "after the commentary stopped");
    }

    if (managed) {
        // Minimised as a task bar's button does it: activating the backdrop, as a click on
        // it or its task-bar entry does, brings the calculator back.
        // mutter offers no minimising of a dialog (no _NET_WM_ACTION_MINIMIZE): there the
        // calculator cannot be hidden this way at all.
        const QList<unsigned long> allowed = x.property(carnot.calculator, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM);
        if (allowed.isEmpty() || allowed.contains(x.atom("_NET_WM_ACTION_MINIMIZE"))) {
            XSelectInput(x.display(), carnot.calculator, StructureNotifyMask);
            XIconifyWindow(x.display(), carnot.calculator, 0);
            XFlush(x.display());
            XEvent unmapped;
            QVERIFY2(QTest::qWaitFor([&] { return XCheckTypedWindowEvent(x.display(), carnot.calculator,
                                                                         UnmapNotify, &unmapped); }, 10000),
                     "the calculator is minimised");
            // Openbox minimises the whole presentation, the backdrop with its dialog: then
            // the backdrop's task-bar entry brings it back.
            if (x.viewable(carnot.backdrop))
                run(display, QStringLiteral("xdotool"), {"mousemove", "5", QString::number(screen.height() / 2), "click", "1"});
            else
                x.askWindowManager(carnot.backdrop, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0});
            checkInFrontAndActive(session, carnot, managed, "after the minimised calculator's backdrop was activated");
        }

        // Switching to another program and back (its task-bar entry) brings the calculator in front.
        const Window other = x.createWindow({100, 100, 500, 400}, 0xFFFFFF);
        XStoreName(x.display(), other, "another program");
        XMapWindow(x.display(), other);
        XSync(x.display(), False);
        QVERIFY(QTest::qWaitFor([&] { return x.viewable(other); }, 10000));
        std::optional<XWindow> diagram;
        if (withDiagram)
            QVERIFY2(QTest::qWaitFor([&] { return (diagram = diagramOf(session, carnot)).has_value(); }, 10000),
                     "the diagram shows with the calculator in front");
        x.askWindowManager(other, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0});
        QVERIFY2(QTest::qWaitFor([&] { return x.activeWindow() == other
                                              && x.stackingIndex(other) > x.stackingIndex(carnot.calculator); }, 10000),
                 "another program comes in front");
        // The diagram, which no window manager stacks, goes with our program's windows.
        if (diagram)
            QVERIFY2(QTest::qWaitFor([&] { return !x.viewable(diagram->id); }, 10000),
                     "the diagram goes when another program comes in front");
        x.askWindowManager(carnot.backdrop, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0});
        checkInFrontAndActive(session, carnot, managed, "after switching back");
        if (diagram)
            QVERIFY2(QTest::qWaitFor([&] { return x.viewable(diagram->id)
                                                  && x.stackingIndex(diagram->id) > x.stackingIndex(carnot.backdrop); },
                                     10000),
                     "the diagram comes back with the calculator");
        // The other program ends: where it was, the backdrop is black again.
        XDestroyWindow(x.display(), other);
        XSync(x.display(), False);
        // (With the diagram the calculator stands higher, over part of where it was.)
        const QPoint beside = withDiagram ? QPoint(200, 300) : QPoint(500, 200);
        QVERIFY2(QTest::qWaitFor([&] {
                     const QImage shot = session.client->grab();
                     return shot.pixel(150, 150) == kBlack && shot.pixel(beside) == kBlack
                            && shot.pixel(120, 480) == kBlack;
                 }, 10000),
                 "black where another program's window was");
        checkBlackAround(session, screen, "after another program's window went away", withDiagram);
    }

    // A projector plugged in: the screen shrinks and grows; the backdrop follows and the
    // calculator is centred again.
    for (QSize size : {QSize(1024, 768), QSize(1600, 1200), kScreen}) {
        checkScreenChange(session, carnot, managed, size);
        if (QTest::currentTestFailed())
            return;
    }

    // Every way of ending: Alt+F4, the window manager's close of the calculator, and the
    // close of the backdrop (its task-bar entry's Close).
    run(display, QStringLiteral("xdotool"), {"key", "alt+F4"});
    endAndExpectZero(carnot);
    for (bool backdrop : {false, true}) {
        Carnot again;
        startCarnot(session, again, managed, withDiagram);
        if (QTest::currentTestFailed())
            return;
        const Window closed = backdrop ? again.backdrop : again.calculator;
        if (managed)
            x.askWindowManager(closed, "_NET_CLOSE_WINDOW", {CurrentTime, 2});
        else
            session.client->requestClose(closed);
        endAndExpectZero(again);
    }
}

// Nothing of the backdrop is drawn by the program: with the program stopped, a window
// mapped over it and taken away, and the calculator moved, leave black behind.
void TestWindowManagers::serverDrawsTheBackdropWhileTheProgramSleeps()
{
    m_panelsStayAbove.clear();
    Session session;
    startSession(session, {});
    if (QTest::currentTestFailed())
        return;
    XClient &x = *session.x;
    Carnot carnot;
    startCarnot(session, carnot, false);
    if (QTest::currentTestFailed())
        return;

    const qint64 pid = carnot.process->processId();
    ::kill(pid_t(pid), SIGSTOP);
    const Window cover = x.createWindow({40, 60, 400, 300}, 0xFFFFFF, true);
    XMapWindow(x.display(), cover);
    XSync(x.display(), False);
    QCOMPARE(session.client->grab().pixel(100, 100), qRgb(255, 255, 255));
    XDestroyWindow(x.display(), cover);
    const QRect centred = centredIn(x.screenSize());
    XMoveWindow(x.display(), carnot.calculator, centred.x() + 100, centred.y() + 80);
    XSync(x.display(), False);
    const QImage shot = session.client->grab();
    ::kill(pid_t(pid), SIGCONT);

    for (QPoint p : {QPoint(40, 60), QPoint(100, 100), QPoint(439, 359), centred.topLeft(),
                     centred.topLeft() + QPoint(99, 79), centred.bottomLeft() + QPoint(50, 0)})
        QVERIFY2(shot.pixel(p) == kBlack, qPrintable(QStringLiteral("(%1,%2) black").arg(p.x()).arg(p.y())));
    checkBlackAround(session, x.screenSize(), "after the exposures");

    session.client->requestClose(carnot.backdrop);
    endAndExpectZero(carnot);
}

QTEST_MAIN(TestWindowManagers)
#include "tst_wm.moc"

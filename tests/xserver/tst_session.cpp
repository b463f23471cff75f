// The real program ended from outside, as the system ends it: by the session manager before
// log-off or shut-down, through a real XSMP exchange over ICE with a small session manager
// of our own, and by SIGTERM, SIGHUP and SIGINT, with the commentary silent and playing.
// Every way must end it at once and in order: exit status 0, no sanitizer report.
// tests/e2e.sh starts a private Xvfb and runs this with DISPLAY and CARNOT_BIN set.
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>

#include "xclient.h"

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <sys/prctl.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

constexpr QSize kCalculator(688, 376);
constexpr int kJustDie = -1;   // not one of XSMP's save types
// Bounds for states the tests wait for, far above what they take on a busy machine: they
// only turn a hang into a failure.
constexpr int kAnswer = 30000;     // the program's answer over XSMP
constexpr int kEnding = 60000;     // the program's end, leak check included

// A session manager that takes one client at a time: it registers it, records what it
// answers and sets, and sends it SaveYourself on request. libSM's manager side does the
// protocol; the ICE connections are watched by socket notifiers of the test's event loop.
class SessionManager : public QObject
{
public:
    ~SessionManager() override
    {
        IceRemoveConnectionWatch(&SessionManager::watch, this);
        if (m_listeners)
            IceFreeListenObjs(m_count, m_listeners);
    }

    // Listens on a local socket only and returns the SESSION_MANAGER value that finds it.
    QString listen()
    {
        char error[256] = "";
        // libICE's default handlers end the process on a client's broken connection.
        IceSetIOErrorHandler([](IceConn) {});
        IceSetErrorHandler([](IceConn, Bool, int, unsigned long, int, int, IcePointer) {});
        SmsSetErrorHandler([](SmsConn, Bool, int, unsigned long, int, int, SmPointer) {});
        if (!SmsInitialize("carnot-tests", "1.0", &SessionManager::newClient, this,
                           [](char *) -> Bool { return True; }, sizeof error, error))
            return {};
        IceAddConnectionWatch(&SessionManager::watch, this);
        if (!IceListenForConnections(&m_count, &m_listeners, sizeof error, error))
            return {};
        QString address;
        for (int i = 0; i < m_count; ++i) {
            char *id = IceGetListenConnectionString(m_listeners[i]);
            const QString name = QString::fromLatin1(id);
            std::free(id);
            if (!name.startsWith(QLatin1String("local/")))
                continue;   // no network: the client is on this machine
            // No authority file is needed: a client on this machine is let in by its host.
            IceSetHostBasedAuthProc(m_listeners[i], [](char *) -> Bool { return True; });
            auto *notifier = new QSocketNotifier(IceGetListenConnectionNumber(m_listeners[i]),
                                                 QSocketNotifier::Read, this);
            IceListenObj listener = m_listeners[i];
            connect(notifier, &QSocketNotifier::activated, this, [listener] {
                IceAcceptStatus status;
                IceAcceptConnection(listener, &status);   // the watch takes it from here
            });
            address = name;
        }
        return address;
    }

    bool registered() const { return m_client && !m_clientId.isEmpty(); }
    bool connected() const { return m_client != nullptr; }
    int pingsAnswered() const { return m_pingsAnswered; }
    int savesDone() const { return m_savesDone; }
    bool lastSaveSucceeded() const { return m_lastSaveSucceeded; }
    std::optional<int> restartHint() const { return m_restartHint; }

    void saveYourself(int type, bool shutdown, int interactStyle, bool fast)
    {
        SmsSaveYourself(m_client, type, shutdown, interactStyle, fast);
        IceFlush(SmsGetIceConnection(m_client));
    }

    // ICE's own round trip: the client's library answers it from the client's event loop,
    // after every message sent before it, so an answer shows the program is still at work.
    void ping()
    {
        IceConn connection = SmsGetIceConnection(m_client);
        IcePing(connection, [](IceConn, IcePointer data) { ++static_cast<SessionManager *>(data)->m_pingsAnswered; },
                this);
        IceFlush(connection);
    }

    void die()
    {
        SmsDie(m_client);
        IceFlush(SmsGetIceConnection(m_client));
    }

private:
    static Status newClient(SmsConn connection, SmPointer data, unsigned long *mask,
                            SmsCallbacks *callbacks, char **)
    {
        auto *self = static_cast<SessionManager *>(data);
        self->m_client = connection;
        self->m_clientId.clear();
        self->m_savesDone = 0;
        self->m_pingsAnswered = 0;
        self->m_restartHint.reset();
        std::memset(callbacks, 0, sizeof *callbacks);
        // libSM calls every callback without looking: each one is set.
        callbacks->register_client = {&SessionManager::registerClient, data};
        callbacks->interact_request = {[](SmsConn c, SmPointer, int) { SmsInteract(c); }, data};
        callbacks->interact_done = {[](SmsConn, SmPointer, Bool) {}, data};
        callbacks->save_yourself_request = {[](SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}, data};
        callbacks->save_yourself_phase2_request = {[](SmsConn c, SmPointer) { SmsSaveYourselfPhase2(c); }, data};
        callbacks->save_yourself_done = {&SessionManager::saveYourselfDone, data};
        callbacks->close_connection = {&SessionManager::closeConnection, data};
        callbacks->set_properties = {&SessionManager::setProperties, data};
        callbacks->delete_properties = {[](SmsConn, SmPointer, int count, char **names) {
                                            for (int i = 0; i < count; ++i)
                                                std::free(names[i]);
                                            std::free(names);
                                        },
                                        data};
        callbacks->get_properties = {[](SmsConn c, SmPointer) { SmsReturnProperties(c, 0, nullptr); }, data};
        *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
            | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask
            | SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask
            | SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
        return 1;
    }

    static Status registerClient(SmsConn connection, SmPointer data, char *previousId)
    {
        auto *self = static_cast<SessionManager *>(data);
        std::free(previousId);
        char id[] = "1carnot-test-client";
        if (!SmsRegisterClientReply(connection, id))
            return 0;
        self->m_clientId = QString::fromLatin1(id);
        return 1;
    }

    static void saveYourselfDone(SmsConn, SmPointer data, Bool success)
    {
        auto *self = static_cast<SessionManager *>(data);
        ++self->m_savesDone;
        self->m_lastSaveSucceeded = success;
    }

    static void setProperties(SmsConn, SmPointer data, int count, SmProp **properties)
    {
        auto *self = static_cast<SessionManager *>(data);
        for (int i = 0; i < count; ++i) {
            const SmProp *property = properties[i];
            if (std::strcmp(property->name, SmRestartStyleHint) == 0 && property->num_vals == 1
                && property->vals[0].length >= 1)
                self->m_restartHint = *static_cast<const unsigned char *>(property->vals[0].value);
            SmFreeProperty(properties[i]);
        }
        std::free(properties);
    }

    static void closeConnection(SmsConn connection, SmPointer data, int count, char **reasons)
    {
        auto *self = static_cast<SessionManager *>(data);
        SmFreeReasons(count, reasons);
        self->dropClient(connection);
    }

    void dropClient(SmsConn connection)
    {
        IceConn ice = SmsGetIceConnection(connection);
        SmsCleanUp(connection);
        if (m_client == connection)
            m_client = nullptr;
        IceSetShutdownNegotiation(ice, False);
        IceCloseConnection(ice);
    }

    // ICE's own word on a connection opening or closing: read its messages while it is open.
    static void watch(IceConn connection, IcePointer data, Bool opening, IcePointer *)
    {
        auto *self = static_cast<SessionManager *>(data);
        if (!opening) {
            if (QSocketNotifier *notifier = self->m_notifiers.take(connection)) {
                notifier->setEnabled(false);
                notifier->deleteLater();   // its own activation may be what closes it
            }
            return;
        }
        auto *notifier = new QSocketNotifier(IceConnectionNumber(connection), QSocketNotifier::Read, self);
        self->m_notifiers.insert(connection, notifier);
        connect(notifier, &QSocketNotifier::activated, self, [self, connection] {
            if (IceProcessMessages(connection, nullptr, nullptr) != IceProcessMessagesIOError)
                return;
            // The client went without saying goodbye (it ended, or was killed).
            if (self->m_client && SmsGetIceConnection(self->m_client) == connection) {
                self->dropClient(self->m_client);
            } else {
                IceSetShutdownNegotiation(connection, False);
                IceCloseConnection(connection);
            }
        });
    }

    int m_count = 0;
    IceListenObj *m_listeners = nullptr;
    QHash<IceConn, QSocketNotifier *> m_notifiers;
    SmsConn m_client = nullptr;
    QString m_clientId;
    int m_savesDone = 0;
    int m_pingsAnswered = 0;
    bool m_lastSaveSucceeded = false;
    std::optional<int> m_restartHint;
};

} // namespace

class TestSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void logOffEndsTheProgram_data();
    void logOffEndsTheProgram();

    void signalsEndTheProgram_data();
    void signalsEndTheProgram();

private:
    // Starts the real program with `environment` added and SDL's disk driver writing what it
    // plays to m_played; returns its calculator window once it is mapped.
    std::optional<XWindow> startCarnot(QProcess &program, const QStringList &environment = {});
    // Waits for the program to end and checks it ended cleanly.
    void expectCleanEnd(QProcess &program);

    std::unique_ptr<XClient> m_x;
    QTemporaryDir m_work;
    QString m_played;
};

void TestSession::initTestCase()
{
    m_x = std::make_unique<XClient>(qEnvironmentVariable("DISPLAY"));
    QVERIFY(m_x->ok());
    QVERIFY(QFile::exists(qEnvironmentVariable("CARNOT_BIN")));
    QVERIFY(m_work.isValid());
    m_played = m_work.filePath(QStringLiteral("played.raw"));
}

std::optional<XWindow> TestSession::startCarnot(QProcess &program, const QStringList &environment)
{
    QFile::remove(m_played);
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.remove(QStringLiteral("SESSION_MANAGER"));   // none but the test's own
    variables.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("disk"));
    variables.insert(QStringLiteral("SDL_DISKAUDIOFILE"), m_played);
    for (const QString &variable : environment)
        variables.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    program.setProcessEnvironment(variables);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.setChildProcessModifier([] {
        // As a desktop starts it: the ending signals at their defaults, whatever the test
        // runner ignores; and gone with the test if the test is killed.
        for (int signal : {SIGTERM, SIGHUP, SIGINT})
            std::signal(signal, SIG_DFL);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    program.start(qEnvironmentVariable("CARNOT_BIN"), {});
    if (!program.waitForStarted())
        return std::nullopt;
    std::optional<XWindow> calculator;
    (void)QTest::qWaitFor(
        [&] { return (calculator = m_x->windowOf(program.processId(), kCalculator)).has_value(); }, 20000);
    return calculator;
}

void TestSession::expectCleanEnd(QProcess &program)
{
    // Waited for with this test's event loop running, so that the session manager goes on
    // answering whatever the program still says over ICE as it ends. The bound is only there
    // to fail instead of hanging: an ending with its leak check can take seconds on a busy
    // machine.
    QTRY_VERIFY_WITH_TIMEOUT(program.state() == QProcess::NotRunning, kEnding);
    const QByteArray output = program.readAll();
    QVERIFY2(program.exitStatus() == QProcess::NormalExit,
             qPrintable(QStringLiteral("ended by signal %1\n").arg(program.exitCode()) + output));
    QVERIFY2(program.exitCode() == 0, output.constData());
    QVERIFY2(!output.contains("Sanitizer") && !output.contains("runtime error"), output.constData());
}

void TestSession::logOffEndsTheProgram_data()
{
    QTest::addColumn<int>("saveType");   // kJustDie: no question, only Die
    QTest::addColumn<int>("interactStyle");
    QTest::addColumn<bool>("fast");
    QTest::newRow("log-off, the user may be asked") << int(SmSaveBoth) << int(SmInteractStyleAny) << false;
    QTest::newRow("shut-down in a hurry, no questions") << int(SmSaveGlobal) << int(SmInteractStyleNone) << true;
    QTest::newRow("told to die without a question") << kJustDie << 0 << false;
}

void TestSession::logOffEndsTheProgram()
{
    QFETCH(int, saveType);
    QFETCH(int, interactStyle);
    QFETCH(bool, fast);

    SessionManager manager;
    const QString address = manager.listen();
    QVERIFY(!address.isEmpty());
    QProcess program;
    const std::optional<XWindow> calculator = startCarnot(
        program, {QStringLiteral("SESSION_MANAGER=") + address,
                  QStringLiteral("ICEAUTHORITY=") + m_work.filePath(QStringLiteral("no-ICEauthority"))});
    QVERIFY(calculator);
    QTRY_VERIFY_WITH_TIMEOUT(manager.registered(), kAnswer);

    // The save every session manager asks of a client it has just registered: the program
    // answers it, says it need not be started again, and goes on running: it still answers
    // a ping sent after the save, and its calculator is still there.
    manager.saveYourself(SmSaveLocal, false, SmInteractStyleNone, false);
    QTRY_COMPARE_WITH_TIMEOUT(manager.savesDone(), 1, kAnswer);
    QVERIFY(manager.lastSaveSucceeded());
    QCOMPARE(manager.restartHint(), std::optional<int>(SmRestartNever));
    manager.ping();
    QTRY_COMPARE_WITH_TIMEOUT(manager.pingsAnswered(), 1, kAnswer);
    QCOMPARE(program.state(), QProcess::Running);
    QVERIFY(m_x->windowOf(program.processId(), kCalculator));

    if (saveType == kJustDie) {
        manager.die();
    } else {
        // Before log-off or shut-down: the calculator's close query answers by ending the
        // program, and the log-off is not cancelled.
        manager.saveYourself(saveType, true, interactStyle, fast);
        QTRY_COMPARE_WITH_TIMEOUT(manager.savesDone(), 2, kAnswer);
        QVERIFY(manager.lastSaveSucceeded());
    }
    expectCleanEnd(program);
    QTRY_VERIFY_WITH_TIMEOUT(!manager.connected(), kAnswer);   // it said goodbye or its connection closed
}

void TestSession::signalsEndTheProgram_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("playing");
    for (bool playing : {false, true}) {
        const char *during = playing ? ", commentary playing" : "";
        QTest::addRow("SIGTERM%s", during) << SIGTERM << playing;
        QTest::addRow("SIGHUP%s", during) << SIGHUP << playing;
        QTest::addRow("SIGINT%s", during) << SIGINT << playing;
    }
}

void TestSession::signalsEndTheProgram()
{
    QFETCH(int, signal);
    QFETCH(bool, playing);

    QProcess program;
    const std::optional<XWindow> calculator = startCarnot(program);
    QVERIFY(calculator);
    if (playing) {
        // The play picture, its top left at (528, 344) in the calculator; SDL's disk driver
        // writes what plays, so the sound is seen to play.
        const QPoint play = calculator->geometry.topLeft() + QPoint(528 + 10, 344 + 10);
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), {"mousemove", QString::number(play.x()),
                                                  QString::number(play.y()), "click", "1"});
        QVERIFY(xdotool.waitForFinished(10000));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(m_played).size() > 44100, 10000);
    }
    QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
    expectCleanEnd(program);
}

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"

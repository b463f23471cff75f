#include "app/ending.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace app {

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The self-pipe: the handler only writes the signal's number into it, the event loop reads
// it. Both ends stay open until the process is gone, so that a signal that comes while the
// windows are being destroyed still finds an open pipe, and changes nothing.
int g_signalPipe[2] = {-1, -1};

void onEndingSignal(int signal)
{
    const int savedErrno = errno;   // the interrupted code may be about to read it
    const char number = char(signal);
    // A full pipe means an end is already waiting to be read: dropping this one loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &number, 1);
    errno = savedErrno;
}

} // namespace

void SystemEnd::catchSignals()
{
    if (g_signalPipe[0] >= 0 || ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;   // without a pipe the signals keep their default action
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;   // the threads' blocking calls go on undisturbed
    for (const int signal : kEndingSignals) {
        struct sigaction previous {};
        sigaction(signal, &action, &previous);
        // Started with the signal ignored (nohup, a background job): it stays ignored.
        if (previous.sa_handler == SIG_IGN)
            sigaction(signal, &previous, nullptr);
    }
}

SystemEnd::SystemEnd(std::function<void()> end) : m_end(std::move(end))
{
    if (g_signalPipe[0] >= 0) {
        m_signals = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
        connect(m_signals, &QSocketNotifier::activated, this, &SystemEnd::readSignals);
    }

    // Before log-off or shut-down the session manager asks every program to commit its data
    // (an XSMP SaveYourself for a global save); that is the question a close answers here.
    // The program keeps nothing to restore and takes no arguments, so the next session does
    // not start it again.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
        manager.setRestartHint(QSessionManager::RestartNever);
        m_end();
    });
    connect(qGuiApp, &QGuiApplication::saveStateRequest, this, [](QSessionManager &manager) {
        manager.setRestartHint(QSessionManager::RestartNever);
    });
}

void SystemEnd::readSignals()
{
    char numbers[64];
    bool requested = false;
    while (::read(g_signalPipe[0], numbers, sizeof numbers) > 0)
        requested = true;
    if (requested)
        m_end();
}

} // namespace app

#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace app {

// Lets the system end the program the way closing the calculator ends it. SIGTERM, SIGHUP
// and SIGINT (a kill, the end of a session or of the machine, a closed terminal, Ctrl+C)
// and the session manager's question before log-off or shut-down all call `end` from the
// event loop, never from inside a signal handler.
class SystemEnd : public QObject
{
public:
    // Call first thing in main(), before QApplication: from then on these signals no longer
    // kill the program; one that arrives while Qt starts waits until the event loop runs.
    static void catchSignals();

    // Needs the application object. `end` runs on the main thread, once per request.
    explicit SystemEnd(std::function<void()> end);

private:
    void readSignals();

    std::function<void()> m_end;
    QSocketNotifier *m_signals = nullptr;
};

} // namespace app

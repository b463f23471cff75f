#pragma once

// Private X servers and the programs the tests start beside them.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <sys/prctl.h>

#include <csignal>

// Servers, window managers and programs started by a test end with it, even when it is
// killed (a CTest timeout), instead of lingering.
inline void endWithThisTest(QProcess &process)
{
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

// An X server (Xvfb, Xephyr) that picks a free display number itself and writes it to its
// standard output once it accepts clients (-displayfd), so there is nothing to poll for.
class XServer
{
public:
    ~XServer()
    {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }

    bool start(const QString &program, const QStringList &arguments,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        endWithThisTest(m_process);
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program, QStringList{"-displayfd", "1", "-nolisten", "tcp"} + arguments);
        if (!m_process.waitForStarted())
            return false;
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(15000))
                return false;
        }
        m_display = QLatin1Char(':') + QString::fromLatin1(m_process.readLine()).trimmed();
        return true;
    }

    QString display() const { return m_display; }

private:
    QProcess m_process;
    QString m_display;
};

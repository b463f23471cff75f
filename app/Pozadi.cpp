#include "app/Pozadi.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QScreen>

namespace app {

TForm2::TForm2(toolkit::Host &host)
    : toolkit::Form(host)
{
    setObjectName(QStringLiteral("Form2"));
    setColor(Qt::black);
    onActivate = [this](toolkit::Form &) { FormActivate(); };
}

void TForm2::FormActivate()
{
    if (!m_calculator)
        return;
    m_calculator->show();
    m_calculator->raise();
    m_calculator->activateWindow();
}

void TForm2::showMaximized()
{
    if (const QScreen *s = screen())
        setGeometry(s->geometry());
    showFullScreen();
}

void TForm2::closeEvent(QCloseEvent *event)
{
    toolkit::Form::closeEvent(event);
    if (event->isAccepted())
        QCoreApplication::quit();   // the calculator is not asked: the application just ends
}

} // namespace app

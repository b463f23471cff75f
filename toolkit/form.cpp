#include "toolkit/form.h"

#include "toolkit/accessible.h"

#include <QCloseEvent>
#include <QKeySequence>
#include <QShortcut>

namespace toolkit {

Form::Form(Host &host, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_host(host)
{
    // Our interfaces before anything the window does asks for one: a name set while Qt's
    // own factory answers would make the window a plain filler for good.
    installAccessibility();
    // A presentation machine may run with no window manager at all; Alt+F4 must still
    // ask the window to close.
    auto *altF4 = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
    altF4->setContext(Qt::WindowShortcut);
    connect(altF4, &QShortcut::activated, this, &QWidget::close);
}

void Form::setColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    setAutoFillBackground(true);
}

QColor Form::color() const
{
    return palette().color(QPalette::Window);
}

void Form::setTabOrder(const std::vector<QWidget *> &order)
{
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

bool Form::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate && onActivate)
        runHandler(m_host, this, [this] { onActivate(*this); });
    return handled;
}

void Form::closeEvent(QCloseEvent *event)
{
    bool canClose = true;
    if (onCloseQuery && !runHandler(m_host, this, [&] { onCloseQuery(*this, canClose); }))
        canClose = false;
    if (canClose)
        event->accept();
    else
        event->ignore();
}

} // namespace toolkit

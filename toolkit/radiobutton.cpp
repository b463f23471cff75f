#include "toolkit/radiobutton.h"

#include <QKeyEvent>

namespace toolkit {

RadioButton::RadioButton(Host &host, QWidget *parent)
    : QRadioButton(parent), m_host(host)
{
    setAutoExclusive(true);
    updateTabStop(false);
    // Qt emits toggled(true) after it has unchecked the group's other button.
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
        updateTabStop(checked);
        if (checked && onClick)
            runHandler(m_host, this, [this] { onClick(*this); });
    });
}

void RadioButton::updateTabStop(bool checked)
{
    setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
}

void RadioButton::keyPressEvent(QKeyEvent *event)
{
    int step;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        step = -1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        step = 1;
        break;
    default:
        QRadioButton::keyPressEvent(event);
        return;
    }
    // Qt's own walk would stay inside the group; the window decides where the arrows go.
    if (onArrow)
        runHandler(m_host, this, [this, step] { onArrow(*this, step); });
}

void RadioButton::focusInEvent(QFocusEvent *event)
{
    QRadioButton::focusInEvent(event);
    // A button that the keyboard moves onto becomes checked; a mouse press checks it
    // through its own click instead.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        setChecked(true);
}

} // namespace toolkit

#include "toolkit/radiobutton.h"

#include "toolkit/form.h"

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
    bool forward;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        forward = false;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        forward = true;
        break;
    default:
        QRadioButton::keyPressEvent(event);
        return;
    }
    auto *form = dynamic_cast<Form *>(window());
    QWidget *next = form ? form->neighbourInTabOrder(this, forward) : nullptr;
    if (next)
        next->setFocus(Qt::TabFocusReason);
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

#include "toolkit/button.h"

namespace toolkit {

Button::Button(Host &host, QWidget *parent)
    : QPushButton(parent), m_host(host)
{
    // Enter on a focused button clicks it; no button of a window is its default one, so
    // Enter in a field stays the field's own.
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onClick)
            runHandler(m_host, this, [this] { onClick(*this); });
    });
}

} // namespace toolkit

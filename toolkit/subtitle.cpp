#include "toolkit/subtitle.h"

#include "toolkit/accessible.h"

#include <QPainter>

namespace toolkit {

// A tooltip window to the window system: on X11 an override-redirect window, which no window
// manager focuses, activates or decorates, and which Qt shows without activating.
Subtitle::Subtitle(const QFont &font, QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput
                          | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("subtitle"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setFont(font);
    setAccessibleHidden(this);
}

void Subtitle::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void Subtitle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setPen(Qt::white);
    painter.setFont(font());
    // A little room at the top and the sides, as under the panel of the web page.
    painter.drawText(rect().adjusted(8, 6, -8, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_text);
}

} // namespace toolkit

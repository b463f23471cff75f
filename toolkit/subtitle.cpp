#include "toolkit/subtitle.h"

#include "toolkit/accessible.h"

#include <QFontMetrics>
#include <QPainter>

namespace toolkit {

// A tooltip window to the window system: on X11 an override-redirect window, which no window
// manager focuses, activates or decorates, and which Qt shows without activating.
Subtitle::Subtitle(const QFont &font, QMargins room, QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput
                          | Qt::WindowDoesNotAcceptFocus),
      m_font(font), m_room(room)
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

// Words longer than the band in one language than in another are drawn a pixel smaller at a
// time until they fit, never cut off at the band's bottom.
QFont Subtitle::shownFont() const
{
    const QRect room = textRoom();
    QFont font = m_font;
    while (font.pixelSize() > 6) {
        const QRect needed = QFontMetrics(font).boundingRect(room, kFlags, m_text);
        if (needed.height() <= room.height() && needed.width() <= room.width())
            break;
        font.setPixelSize(font.pixelSize() - 1);
    }
    return font;
}

void Subtitle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setPen(Qt::white);
    painter.setFont(shownFont());
    painter.drawText(textRoom(), kFlags, m_text);
}

} // namespace toolkit

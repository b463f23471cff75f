#pragma once

#include <QFont>
#include <QMargins>
#include <QString>
#include <QWidget>

namespace toolkit {

// A line of white words on black, in a window of its own beside another window: the words
// of a recording while it plays. It is an overlay, not a window to work in: the window
// manager never manages it, so it never becomes active, takes no keyboard focus when shown
// and lets every click through to what lies below. Assistive technologies leave it out:
// the recording says the same words aloud. The window is made only when first shown.
class Subtitle : public QWidget
{
public:
    // The words are centred in the window less `room` (its top and sides; the bottom is
    // the line's own), in `font`, or smaller where they would not fit there.
    Subtitle(const QFont &font, QMargins room, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }

    // The font the words are drawn in at the window's size, and where they may stand.
    QFont shownFont() const;
    QRect textRoom() const { return rect() - m_room; }
    static constexpr int kFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont m_font;
    QMargins m_room;
    QString m_text;
};

} // namespace toolkit

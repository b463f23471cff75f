#pragma once

#include <QFont>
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
    Subtitle(const QFont &font, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

} // namespace toolkit

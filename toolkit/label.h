#pragma once

#include <QLabel>

namespace toolkit {

// A static caption that sizes itself to its text, as wide as the text and as high as the
// font's line. Text for the "Symbol" family is shown as the characters it stands for, in
// a font that has them.
class Label : public QLabel
{
public:
    Label(QWidget *parent, const QString &caption, const QFont &font, bool transparent = false);

    // As wide as the text's ink where a letter reaches past its advance (the caron of a
    // Slovak "ť" at a word's end), so that none of it is cut off.
    void widenToInk();
};

} // namespace toolkit

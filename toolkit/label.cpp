#include "toolkit/label.h"

#include "toolkit/font.h"

#include <QFontMetrics>

#include <cmath>

namespace toolkit {

namespace {

// Line metrics of the design's Symbol typeface, in ems: the label keeps that face's height
// and baseline, so the substitute's glyphs stand where the design put them.
constexpr double kSymbolAscent = 2059.0 / 2048.0;
constexpr double kSymbolDescent = 450.0 / 2048.0;

} // namespace

Label::Label(QWidget *parent, const QString &caption, const QFont &font, bool transparent)
    : QLabel(parent)
{
    QFont shown = font;
    QString text = caption;
    int height = 0;
    int topOffset = 0;
    if (isSymbolFamily(font.family())) {
        text = symbolToUnicode(caption);
        shown.setFamily(symbolStandIn());
        const QFontMetrics metrics(shown);
        const int px = font.pixelSize();
        const int ascent = static_cast<int>(std::ceil(px * kSymbolAscent));
        height = ascent + static_cast<int>(std::ceil(px * kSymbolDescent));
        topOffset = qMax(0, ascent - metrics.ascent());
    }
    setFont(shown);
    setText(text);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setIndent(0);
    setMargin(0);
    setContentsMargins(0, topOffset, 0, 0);
    setAutoFillBackground(!transparent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QFontMetrics metrics(shown);
    resize(metrics.horizontalAdvance(text), height > 0 ? height : metrics.height());
}

void Label::widenToInk()
{
    const int ink = fontMetrics().boundingRect(text()).right() + 1;
    if (ink > width())
        resize(ink, height());
}

} // namespace toolkit

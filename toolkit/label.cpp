#include "toolkit/label.h"

#include "toolkit/font.h"

#include <QFontMetrics>

namespace toolkit {

Label::Label(QWidget *parent, const QString &caption, const QFont &font, bool transparent)
    : QLabel(parent)
{
    QFont shown = font;
    QString text = caption;
    if (isSymbolFamily(font.family())) {
        text = symbolToUnicode(caption);
        shown.setFamily(QStringLiteral("DejaVu Sans"));
    }
    setFont(shown);
    setText(text);
    setTextFormat(Qt::PlainText);
    setContentsMargins(0, 0, 0, 0);
    setIndent(0);
    setMargin(0);
    setAutoFillBackground(!transparent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QFontMetrics metrics(shown);
    resize(metrics.horizontalAdvance(text), metrics.height());
}

} // namespace toolkit

#include "toolkit/font.h"

namespace toolkit {

QFont fontByHeight(const QString &family, int pixelHeight, bool italic)
{
    QFont font(family);
    font.setPixelSize(pixelHeight);
    font.setItalic(italic);
    font.setStyleHint(QFont::SansSerif);
    // Whole-pixel glyph advances and line heights, as the design's fonts were measured.
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QString symbolStandIn()
{
    return QStringLiteral("DejaVu Serif");
}

bool isSymbolFamily(const QString &family)
{
    return family.compare(u"Symbol", Qt::CaseInsensitive) == 0;
}

QString symbolToUnicode(const QString &text)
{
    // Greek letters by their Latin key in the Symbol encoding, upper case then lower case.
    static constexpr char16_t upper[] = u"ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ";
    static constexpr char16_t lower[] = u"αβχδεφγηιϕκλμνοπθρστυϖωξψζ";
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            out += QChar(upper[u - u'A']);
        else if (u >= u'a' && u <= u'z')
            out += QChar(lower[u - u'a']);
        else if (u == 0xCE)
            out += QChar(0x2208);   // element of
        else if (u == 0xCF)
            out += QChar(0x2209);   // not an element of
        else
            out += c;
    }
    return out;
}

} // namespace toolkit

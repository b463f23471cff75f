// Draws the program's pictures as lossless files for make_media.sh, which turns the
// drawings into JPEGs. Not part of the program's build: the script compiles it on its own.
//
//   painter OUTDIR   writes title.png, Kom.png, KomCer.png, KomNop.png, KomCerNop.png
//                    and close.bmp into OUTDIR, and the pictures with words once more for
//                    every other language, named with its code: title-sk.png, Kom-sk.png,
//                    KomCer-sk.png ...
//
// The words are the core's, in each language (form/words.h), so a translation reaches the
// pictures as it reaches every caption. A word too long for its picture's room is drawn
// smaller, never cut off; one that would have to shrink past legibility stops the run.
//
// The font is loaded from its file (fonts-liberation), so that a missing font stops the
// run instead of letting fontconfig quietly draw the letters in some other face.

#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QTextStream>

#include "form/panel.h"
#include "form/words.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

const QColor kWindow(247, 247, 239);        // the calculator window's background
const QColor kTitleInk(53, 52, 48);         // warm dark grey of the title letters
const QColor kShadow(150, 150, 146);        // the title's shadow before it is blurred
const QColor kInk(0, 0, 0);
const QColor kHover(210, 40, 0);            // orange-red of the lit button

const char kBoldFont[] = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf";

[[noreturn]] void fail(const QString &message)
{
    QTextStream(stderr) << "painter: " << message << '\n';
    std::exit(1);
}

QString loadFamily(const char *path)
{
    const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(path));
    if (id < 0)
        fail(QStringLiteral("cannot load the font %1").arg(QString::fromUtf8(path)));
    return QFontDatabase::applicationFontFamilies(id).value(0);
}

void save(const QImage &image, const QDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    if (!image.save(path))
        fail(QStringLiteral("cannot write %1").arg(path));
}

QImage canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kWindow);
    return image;
}

// A separable box blur run three times comes close to a Gaussian; enough for a soft
// shadow and free of any image library.
QImage blurAlpha(const QImage &mask, int radius)
{
    const int w = mask.width();
    const int h = mask.height();
    std::vector<float> a(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            a[size_t(y) * w + x] = qAlpha(mask.pixel(x, y));

    std::vector<float> tmp(a.size());
    auto pass = [&](bool horizontal) {
        const int len = horizontal ? w : h;
        const int lines = horizontal ? h : w;
        for (int line = 0; line < lines; ++line) {
            auto at = [&](int i) -> float & {
                return horizontal ? a[size_t(line) * w + i] : a[size_t(i) * w + line];
            };
            for (int i = 0; i < len; ++i) {
                float sum = 0;
                for (int k = -radius; k <= radius; ++k) {
                    const int j = i + k;
                    if (j >= 0 && j < len)
                        sum += at(j);
                }
                const size_t index = horizontal ? size_t(line) * w + i : size_t(i) * w + line;
                tmp[index] = sum / float(2 * radius + 1);
            }
        }
        a.swap(tmp);
    };
    for (int round = 0; round < 3; ++round) {
        pass(true);
        pass(false);
    }

    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int alpha = std::clamp(int(std::lround(a[size_t(y) * w + x])), 0, 255);
            QColor c = kShadow;
            c.setAlpha(alpha);
            out.setPixel(x, y, qPremultiply(c.rgba()));
        }
    return out;
}

QString qt(std::u16string_view text)
{
    return QStringView(text.data(), qsizetype(text.size())).toString();
}

// Stops the run when the typeface lacks a letter of the words, which Qt would quietly take
// from another one.
void checkLetters(const QString &words)
{
    static const QRawFont font(QString::fromUtf8(kBoldFont), 13);
    for (const char32_t c : words.toUcs4()) {
        if (c != U' ' && !font.supportsCharacter(c))
            fail(QStringLiteral("the typeface has no U+%1 for \"%2\"").arg(uint(c), 4, 16, QLatin1Char('0')).arg(words));
    }
}

QImage drawTitle(const QString &family, const QString &text)
{
    const int width = 272;
    const int height = 31;
    const qreal shadowOffset = 2;

    // The largest size whose letters and shadow still fit the strip.
    QFont font(family);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferFullHinting);
    qreal textWidth = 0;
    bool fits = false;
    for (int px = 26; px >= 9 && !fits; --px) {
        font.setPixelSize(px);
        textWidth = QFontMetricsF(font).horizontalAdvance(text);
        fits = textWidth + shadowOffset + 4 <= width;
    }
    if (!fits)
        fail(QStringLiteral("the title \"%1\" does not fit its picture").arg(text));
    const QFontMetricsF metrics(font);
    // Centre the ink itself, from the accent over the Ú to the tail of the j, not the
    // font's line box, which leaves room for taller accents than the title has.
    const QRectF ink = metrics.tightBoundingRect(text);
    const qreal x = std::round((width - shadowOffset - textWidth) / 2);
    const qreal baseline = std::round((height - shadowOffset - ink.height()) / 2 - ink.top());

    QImage mask(width, height, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPointF(x + shadowOffset, baseline + shadowOffset), text);
    }
    const QImage shadow = blurAlpha(mask, 1);

    QImage image = canvas(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.drawImage(0, 0, shadow);
    p.setFont(font);
    p.setPen(kTitleInk);
    p.drawText(QPointF(x, baseline), text);
    return image;
}

// The emblem shared by the four button pictures: a ring round a loudspeaker with two
// sound arcs, drawn within the left 25 columns. It sits at the same place in the 27 rows
// of a normal picture and the 26 rows of a lit one, so nothing moves when they swap.
constexpr QPointF kRingCentre(12.5, 13.0);
constexpr qreal kRingRadius = 10.9;
constexpr qreal kRingPen = 2.0;

void drawLoudspeaker(QPainter &p, bool withArcs)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRect(QRectF(6.5, 10.5, 3.0, 5.0));
    QPainterPath cone;
    cone.moveTo(9.5, 10.5);
    cone.lineTo(13.0, 7.5);
    cone.lineTo(13.0, 18.5);
    cone.lineTo(9.5, 15.5);
    cone.closeSubpath();
    p.drawPath(cone);

    if (!withArcs)
        return;
    QPen arcPen(kInk, 1.3);
    arcPen.setCapStyle(Qt::RoundCap);
    p.setPen(arcPen);
    p.setBrush(Qt::NoBrush);
    for (qreal r : {3.2, 6.0}) {
        const QRectF box(13.0 - r, kRingCentre.y() - r, 2 * r, 2 * r);
        p.drawArc(box, -45 * 16, 90 * 16);        // Qt angles: 1/16 degree, counter-clockwise
    }
}

void drawRing(QPainter &p, const QColor &colour)
{
    p.setPen(QPen(colour, kRingPen));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(kRingCentre, kRingRadius, kRingRadius);
}

QImage drawPlay(const QString &family, const QString &word, int height, const QColor &accent)
{
    QImage image = canvas(94, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawRing(p, accent);
    drawLoudspeaker(p, true);

    // 13 px, or the largest size below at which a longer word fits the room right of the
    // ring, with a margin for the ink of a last letter that reaches past its advance.
    QFont font(family);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferFullHinting);
    const qreal left = 28;
    const qreal right = 94 - 3;
    bool fits = false;
    for (int px = 13; px >= 8 && !fits; --px) {
        font.setPixelSize(px);
        fits = left + QFontMetricsF(font).horizontalAdvance(word) <= right;
    }
    if (!fits)
        fail(QStringLiteral("the word \"%1\" does not fit the button").arg(word));
    const QFontMetricsF metrics(font);
    // The x-height and capitals centre on the ring, in every language at the same height
    // for the size: measured on the Czech word without its caron, whatever the word, so
    // that accents may rise above and descenders hang below.
    const QRectF ink = metrics.tightBoundingRect(QStringLiteral("Komentar"));
    const qreal baseline = std::round(kRingCentre.y() - ink.height() / 2 - ink.top());
    p.setFont(font);
    p.setPen(accent);
    p.drawText(QPointF(left, baseline), word);
    return image;
}

QImage drawStop(int height, const QColor &accent)
{
    QImage image = canvas(25, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawRing(p, accent);
    // Without the arcs there is room for a larger loudspeaker, and it needs the size: the
    // bar cuts it in two, and each half must still read as part of a loudspeaker.
    p.save();
    p.translate(12.0, kRingCentre.y());
    p.scale(1.35, 1.35);
    p.translate(-9.75, -kRingCentre.y());
    drawLoudspeaker(p, false);
    p.restore();

    // The bar runs through the ring's centre from the upper right to the lower left over
    // the full width. A thin band of background along it, inside the ring, keeps a black
    // bar from melting into the black loudspeaker.
    const qreal reach = 12.2;
    const QPointF upperRight = kRingCentre + QPointF(reach, -reach);
    const QPointF lowerLeft = kRingCentre + QPointF(-reach, reach);
    QPainterPath inside;
    inside.addEllipse(kRingCentre, kRingRadius - kRingPen / 2, kRingRadius - kRingPen / 2);
    p.save();
    p.setClipPath(inside);
    p.setPen(QPen(kWindow, 4.4, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(upperRight, lowerLeft);
    p.restore();
    p.setPen(QPen(accent, 2.4, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(upperRight, lowerLeft);
    return image;
}

// The close glyph is set pixel by pixel: at 10 × 10 an antialiased drawing of a cross
// comes out blurred, and every pixel here is meant.
QImage drawClose()
{
    const QColor frame(115, 115, 115);
    const QColor cross(123, 123, 123);
    const QColor soft(208, 208, 208);       // the cross's softened edge

    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(kWindow);
    for (int i = 0; i < 10; ++i) {
        image.setPixelColor(i, 0, frame);
        image.setPixelColor(i, 9, frame);
        image.setPixelColor(0, i, frame);
        image.setPixelColor(9, i, frame);
    }
    auto onCross = [](int x, int y) { return x == y || x + y == 9; };
    for (int y = 2; y <= 7; ++y)
        for (int x = 2; x <= 7; ++x) {
            if (onCross(x, y))
                image.setPixelColor(x, y, cross);
            else if (onCross(x + 1, y) || onCross(x - 1, y))
                image.setPixelColor(x, y, soft);
        }
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        fail(QStringLiteral("usage: painter OUTDIR"));
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists())
        fail(QStringLiteral("no directory %1").arg(out.path()));

    const QString bold = loadFamily(kBoldFont);

    for (const form::LanguageInfo &info : form::kLanguages) {
        const QString suffix = info.language == form::Language::Czech
            ? QString()
            : QLatin1Char('-') + QLatin1StringView(info.code.data(), qsizetype(info.code.size()));
        const QString title = qt(form::translate(info.language, form::panel::kTitle));
        const QString word = qt(form::translate(info.language, form::words::kCommentary));
        checkLetters(title + word);
        save(drawTitle(bold, title), out, QStringLiteral("title%1.png").arg(suffix));
        save(drawPlay(bold, word, 27, kInk), out, QStringLiteral("Kom%1.png").arg(suffix));
        save(drawPlay(bold, word, 26, kHover), out, QStringLiteral("KomCer%1.png").arg(suffix));
    }
    save(drawStop(27, kInk), out, QStringLiteral("KomNop.png"));
    save(drawStop(26, kHover), out, QStringLiteral("KomCerNop.png"));
    save(drawClose(), out, QStringLiteral("close.bmp"));
    return 0;
}

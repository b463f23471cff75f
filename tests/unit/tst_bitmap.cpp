#include "toolkit/bitmap.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTest>
#include <QtEndian>

#include <stdexcept>

namespace {

// Fixtures are written by Qt's own BMP writer and read back by Qt's own reader: the decoder
// must give exactly the pixels Qt gives, so that the close glyph looks as it always did.
QByteArray encode(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(image))
        qFatal("cannot write a BMP fixture: %s", qPrintable(writer.errorString()));
    return bytes;
}

// A picture with a different colour in every pixel, so that a row or channel out of place shows.
QImage pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 37 % 256, y * 53 % 256, (x * 11 + y * 7) % 256));
    return image;
}

} // namespace

class TestBitmap : public QObject
{
    Q_OBJECT
private slots:
    void matchesQtsReader_data();
    void matchesQtsReader();
    void readsTopDownRows();
    void refusesWhatItCannotRead_data();
    void refusesWhatItCannotRead();
};

void TestBitmap::matchesQtsReader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QFile glyph(QStringLiteral(":/close.bmp"));
    QVERIFY(glyph.open(QIODevice::ReadOnly));
    QTest::newRow("the close glyph") << glyph.readAll();
    // Widths 1 to 4 give every padding of a row to four bytes.
    for (int width = 1; width <= 4; ++width)
        QTest::addRow("%d x 3", width) << encode(pattern(width, 3));
    QTest::newRow("17 x 9") << encode(pattern(17, 9));
}

void TestBitmap::matchesQtsReader()
{
    QFETCH(QByteArray, bytes);
    const QImage expected = QImage::fromData(bytes, "BMP");
    QVERIFY(!expected.isNull());
    QCOMPARE(toolkit::decodeBitmap(bytes, u"fixture"), expected);
}

void TestBitmap::readsTopDownRows()
{
    const QImage image = pattern(5, 4);
    QByteArray bytes = encode(image);
    // The same pixels stored top row first, as a negative height says.
    const qsizetype pixels = qFromLittleEndian<quint32>(bytes.constData() + 10);
    const qsizetype stride = (5 * 3 + 3) & ~3;
    QByteArray flipped = bytes.left(pixels);
    for (int row = 3; row >= 0; --row)
        flipped += bytes.mid(pixels + row * stride, stride);
    qToLittleEndian<qint32>(-4, flipped.data() + 22);
    QCOMPARE(toolkit::decodeBitmap(flipped, u"fixture"), image);
}

void TestBitmap::refusesWhatItCannotRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = encode(pattern(6, 5));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not a bitmap") << QByteArray("GIF89a").append(good.mid(6));
    QTest::newRow("cut short") << good.left(good.size() - 1);
    QByteArray eightBit = good;
    eightBit[28] = 8;
    QTest::newRow("8 bits a pixel") << eightBit;
    QByteArray compressed = good;
    compressed[30] = 1;
    QTest::newRow("run-length compressed") << compressed;
    QByteArray noWidth = good;
    qToLittleEndian<qint32>(0, noWidth.data() + 18);
    QTest::newRow("no width") << noWidth;
}

void TestBitmap::refusesWhatItCannotRead()
{
    QFETCH(QByteArray, bytes);
    try {
        toolkit::decodeBitmap(bytes, u"close");
        QFAIL("decoded what it cannot read");
    } catch (const std::runtime_error &error) {
        QVERIFY2(QString::fromUtf8(error.what()).startsWith(u"Obrázek close nelze přečíst: "), error.what());
    }
    // In the pupil's language, the reason too (the pseudo-language: every language's words
    // come the same way).
    const form::Language pseudo = form::Language::Pseudo;
    try {
        toolkit::decodeBitmap(bytes, u"close", pseudo);
        QFAIL("decoded what it cannot read");
    } catch (const std::runtime_error &error) {
        const QString message = QString::fromUtf8(error.what());
        const QString reason = message.section(QStringLiteral(": "), 1);
        QVERIFY2(message.startsWith(QString::fromStdU16String(form::fill(
                     form::translate(pseudo, form::words::kPictureUnreadable), {{u"name", u"close"}, {u"why", u""}}))),
                 error.what());
        bool known = false;
        for (const form::Message *why : {&form::words::kNotBitmap, &form::words::kTruncated, &form::words::kOnlyUncompressed,
                                         &form::words::kSenselessSize, &form::words::kUnknownHeader})
            known = known || reason == QString::fromStdU16String(std::u16string(form::translate(pseudo, *why)));
        QVERIFY2(known, error.what());
    }
}

QTEST_MAIN(TestBitmap)
#include "tst_bitmap.moc"

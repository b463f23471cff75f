#include "toolkit/jpeg.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QTest>

#include <random>
#include <stdexcept>

namespace {

// Fixtures are written with Qt's own JPEG writer: an encoder we did not write, so the
// decoder is checked against files it has no say in. The program never reads with it.
QByteArray encode(const QImage &image, bool progressive)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(95);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        qFatal("cannot write a JPEG fixture: %s", qPrintable(writer.errorString()));
    return bytes;
}

// Offset of the frame header (SOF0 baseline or SOF2 progressive), to check what a fixture
// really is and to damage it on purpose.
qsizetype frameHeader(const QByteArray &jpeg)
{
    for (qsizetype at = 2; at + 1 < jpeg.size(); ++at) {
        if (uchar(jpeg[at]) == 0xFF && (uchar(jpeg[at + 1]) == 0xC0 || uchar(jpeg[at + 1]) == 0xC2))
            return at;
    }
    qFatal("JPEG fixture without a frame header");
}

// Offset of the first scan's entropy-coded data, just past the start-of-scan header.
qsizetype scanData(const QByteArray &jpeg)
{
    const qsizetype at = jpeg.indexOf("\xFF\xDA");
    return at + 2 + (uchar(jpeg[at + 2]) << 8 | uchar(jpeg[at + 3]));
}

// 37 x 21, neither a multiple of the 8- or 16-pixel blocks: red left, blue right.
QImage redAndBlue()
{
    QImage image(37, 21, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 18, 21, QColor(255, 0, 0));
    painter.fillRect(18, 0, 19, 21, QColor(0, 0, 255));
    return image;
}

void verifyNear(QRgb actual, QRgb expected)
{
    const int tolerance = 24;  // JPEG is lossy, more so at colour edges
    QVERIFY2(qAbs(qRed(actual) - qRed(expected)) <= tolerance
                 && qAbs(qGreen(actual) - qGreen(expected)) <= tolerance
                 && qAbs(qBlue(actual) - qBlue(expected)) <= tolerance,
             qPrintable(QStringLiteral("got #%1, expected about #%2")
                            .arg(actual & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                            .arg(expected & 0xFFFFFF, 6, 16, QLatin1Char('0'))));
}

} // namespace

class TestJpeg : public QObject
{
    Q_OBJECT

private slots:
    void decodesColour_data();
    void decodesColour();
    void decodesGrey();
    void refusesBrokenInput_data();
    void refusesBrokenInput();
    void garbledBytesFailCleanly_data();
    void garbledBytesFailCleanly();
};

void TestJpeg::decodesColour_data()
{
    QTest::addColumn<bool>("progressive");
    QTest::newRow("baseline")    << false;
    QTest::newRow("progressive") << true;
}

void TestJpeg::decodesColour()
{
    QFETCH(bool, progressive);
    const QByteArray jpeg = encode(redAndBlue(), progressive);
    QCOMPARE(uchar(jpeg[frameHeader(jpeg) + 1]), progressive ? 0xC2 : 0xC0);

    const QImage image = toolkit::decodeJpeg(jpeg, u"fixture");

    QCOMPARE(image.size(), QSize(37, 21));
    QCOMPARE(image.format(), QImage::Format_RGB32);
    verifyNear(image.pixel(4, 10), qRgb(255, 0, 0));
    verifyNear(image.pixel(32, 10), qRgb(0, 0, 255));
    verifyNear(image.pixel(36, 20), qRgb(0, 0, 255));  // last pixel: rows are not shifted
    // pixel() reports RGB32 as opaque whatever is stored; the stored top byte must be 0xff
    // too, or painting the picture elsewhere may treat it as transparent.
    const auto *stored = reinterpret_cast<const quint32 *>(image.constScanLine(20));
    QCOMPARE(stored[36] >> 24, 0xFFu);
}

void TestJpeg::decodesGrey()
{
    QImage source(16, 8, QImage::Format_Grayscale8);
    source.fill(40);
    QPainter(&source).fillRect(8, 0, 8, 8, QColor(200, 200, 200));
    const QByteArray jpeg = encode(source, false);
    QCOMPARE(int(jpeg[frameHeader(jpeg) + 9]), 1);  // one component: truly a grey file

    const QImage image = toolkit::decodeJpeg(jpeg, u"fixture");

    QCOMPARE(image.format(), QImage::Format_RGB32);
    verifyNear(image.pixel(3, 4), qRgb(40, 40, 40));
    verifyNear(image.pixel(12, 4), qRgb(200, 200, 200));
}

void TestJpeg::refusesBrokenInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");  // part of libjpeg's own text that must reach the user

    const QByteArray jpeg = encode(redAndBlue(), false);
    const QByteArray progressive = encode(redAndBlue(), true);
    QByteArray noHeight = jpeg;  // the frame header holds the height at +5, the width at +7
    noHeight[frameHeader(jpeg) + 5] = 0;
    noHeight[frameHeader(jpeg) + 6] = 0;
    QByteArray huge = jpeg;
    huge.replace(frameHeader(jpeg) + 5, 4, QByteArray("\xFF\xDC\xFF\xDC", 4));  // 65500 x 65500

    QTest::newRow("empty")                   << QByteArray() << "Empty input file";
    QTest::newRow("not a JPEG")              << QByteArray("GIF89a not a picture") << "Not a JPEG file";
    QTest::newRow("cut inside the header")   << jpeg.left(frameHeader(jpeg) + 4) << "Premature end";
    QTest::newRow("cut in the picture data") << jpeg.left(scanData(jpeg) + 40) << "Premature end";
    QTest::newRow("cut in a later scan")     << progressive.left(progressive.size() * 3 / 4) << "Premature end";
    QTest::newRow("end marker missing")      << jpeg.chopped(2) << "Premature end";
    QTest::newRow("frame header garbled")    << noHeight << "Empty JPEG image";
    QTest::newRow("65500 pixels square")     << huge << QString::fromUtf8("příliš velký");
}

// libjpeg's default handling would end the process or hand back grey rows; each of these
// must come back as an exception that names the picture.
void TestJpeg::refusesBrokenInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    try {
        toolkit::decodeJpeg(bytes, u"KomCer");
        QFAIL("decoded without complaint");
    } catch (const std::runtime_error &error) {
        const QString message = QString::fromUtf8(error.what());
        QVERIFY2(message.startsWith(u"Obrázek „KomCer“ nelze načíst: "), qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
    }
    // In the pupil's language, but for libjpeg's own English words.
    const form::Language pseudo = form::Language::Pseudo;
    try {
        toolkit::decodeJpeg(bytes, u"KomCer", pseudo);
        QFAIL("decoded without complaint");
    } catch (const std::runtime_error &error) {
        const QString message = QString::fromUtf8(error.what());
        const QString start = QString::fromStdU16String(
            form::fill(form::translate(pseudo, form::words::kPictureUnloadable), {{u"name", u"KomCer"}, {u"why", u""}}));
        QVERIFY2(message.startsWith(start), qPrintable(message));
        if (reason == u"příliš velký")
            reason = QString::fromStdU16String(std::u16string(form::translate(pseudo, form::words::kPictureTooLarge)));
        QVERIFY2(message.contains(reason), qPrintable(message));
    }
}

// Bytes overwritten anywhere, the entropy-coded middle included, where a damaged picture
// may still look like a JPEG: each of a few thousand fixed damages must either fail with
// the decoder's exception or give a picture of a size the header allows; the sanitizers
// see that libjpeg never reads or writes out of bounds on the way.
void TestJpeg::garbledBytesFailCleanly_data()
{
    QTest::addColumn<QByteArray>("jpeg");
    QTest::addColumn<int>("from");   // where the damage may fall: all, or the scan data only
    const QByteArray baseline = encode(redAndBlue(), false);
    const QByteArray progressive = encode(redAndBlue(), true);
    QTest::newRow("baseline, anywhere")        << baseline << 0;
    QTest::newRow("baseline, scan data")       << baseline << int(scanData(baseline));
    QTest::newRow("progressive, anywhere")     << progressive << 0;
    QTest::newRow("progressive, first scan on") << progressive << int(scanData(progressive));
}

void TestJpeg::garbledBytesFailCleanly()
{
    QFETCH(QByteArray, jpeg);
    QFETCH(int, from);
    std::mt19937 random(20240607);
    int refused = 0;
    for (int round = 0; round < 1500; ++round) {
        QByteArray damaged = jpeg;
        const int span = int(damaged.size()) - from;
        for (int n = 1 + int(random() % 6); n > 0; --n)
            damaged[from + int(random() % unsigned(span))] = char(random());
        try {
            const QImage image = toolkit::decodeJpeg(damaged, u"KomCer");
            QVERIFY(!image.isNull());
            QVERIFY(qint64(image.width()) * image.height() <= qint64(1) << 26);
        } catch (const std::runtime_error &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(u"KomCer"), error.what());
            ++refused;
        }
    }
    QVERIFY2(refused > 0, "no damage was noticed at all");
}

QTEST_MAIN(TestJpeg)
#include "tst_jpeg.moc"

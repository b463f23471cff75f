#include "form/commentary.h"
#include "form/panel.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QResource>
#include <QSize>
#include <QString>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

const QColor kWindow(247, 247, 239);

QByteArray readResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray littleEndian(quint32 value, int width)
{
    QByteArray bytes;
    for (int i = 0; i < width; ++i)
        bytes.append(char((value >> (8 * i)) & 0xff));
    return bytes;
}

quint32 readLittleEndian(const QByteArray &bytes, int offset, int width)
{
    quint32 value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(offset + i));
    return value;
}

// The frame header of a JPEG: which start-of-frame marker it carries and the size it
// declares, read by walking the marker segments the way a decoder does.
struct FrameHeader {
    int marker = 0;
    QSize size;
};

FrameHeader readFrameHeader(const QByteArray &jpeg)
{
    auto byteAt = [&](qsizetype i) { return i < jpeg.size() ? int(quint8(jpeg.at(i))) : -1; };
    if (byteAt(0) != 0xff || byteAt(1) != 0xd8)
        return {};
    qsizetype at = 2;
    while (byteAt(at) == 0xff) {
        const int marker = byteAt(at + 1);
        const int length = (byteAt(at + 2) << 8) | byteAt(at + 3);
        // Every SOFn except the DHT (C4), JPG (C8) and DAC (CC) markers that share the range.
        if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc) {
            const int height = (byteAt(at + 5) << 8) | byteAt(at + 6);
            const int width = (byteAt(at + 7) << 8) | byteAt(at + 8);
            return {marker, QSize(width, height)};
        }
        if (marker == 0xda || length < 2)       // scan data before any frame: malformed
            return {};
        at += 2 + length;
    }
    return {};
}

QString qt(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// The loudest sample of a recording (16-bit mono, its rate in its header) between two
// times, in milliseconds from its start.
int peakBetween(const QByteArray &wave, int fromMs, int toMs)
{
    const qsizetype rate = readLittleEndian(wave, 24, 4);
    const qsizetype samples = (wave.size() - 44) / 2;
    const qsizetype from = std::clamp<qsizetype>(qsizetype(fromMs) * rate / 1000, 0, samples);
    const qsizetype to = std::clamp<qsizetype>(qsizetype(toMs) * rate / 1000, 0, samples);
    int peak = 0;
    for (qsizetype i = from; i < to; ++i)
        peak = std::max(peak, std::abs(int(qint16(readLittleEndian(wave, int(44 + 2 * i), 2)))));
    return peak;
}

bool nearWindowColour(const QColor &c, int tolerance)
{
    return std::abs(c.red() - kWindow.red()) <= tolerance
        && std::abs(c.green() - kWindow.green()) <= tolerance
        && std::abs(c.blue() - kWindow.blue()) <= tolerance;
}

} // namespace

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void everyResourceIsEmbedded_data();
    void everyResourceIsEmbedded();
    void recordingHeader_data();
    void recordingHeader();
    void recordingHasDataChunkOnlyToTheEnd();
    void recordingIsNotSilent();
    void recordingIsStoredUncompressed();
    void picturesAreBaselineJpegsOfTheirSize_data();
    void picturesAreBaselineJpegsOfTheirSize();
    void picturesCornersShowTheWindowColour_data();
    void picturesCornersShowTheWindowColour();
    void closeGlyph();
    void everyLanguagesPicturesAreEmbedded_data();
    void everyLanguagesPicturesAreEmbedded();
    void everyLanguagesRecordingIsItsCommentary_data();
    void everyLanguagesRecordingIsItsCommentary();
};

void TestResources::everyResourceIsEmbedded_data()
{
    QTest::addColumn<QString>("path");
    for (const char *path : {":/title.jpg", ":/Kom.jpg", ":/KomCer.jpg", ":/KomNop.jpg",
                             ":/KomCerNop.jpg", ":/close.bmp", ":/AUDIO1.wav"})
        QTest::newRow(path) << QString::fromLatin1(path);
}

void TestResources::everyResourceIsEmbedded()
{
    QFETCH(QString, path);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QVERIFY(!readResource(path).isEmpty());
}

void TestResources::recordingHeader_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("bytes");               // exactly as stored
    QTest::newRow("RIFF chunk id")                  << 0  << QByteArray("RIFF");
    QTest::newRow("RIFF size counts all after it")  << 4  << littleEndian(1385412, 4);
    QTest::newRow("WAVE form")                      << 8  << QByteArray("WAVE");
    QTest::newRow("fmt chunk first")                << 12 << QByteArray("fmt ");
    QTest::newRow("fmt chunk of 16 bytes")          << 16 << littleEndian(16, 4);
    QTest::newRow("PCM")                            << 20 << littleEndian(1, 2);
    QTest::newRow("mono")                           << 22 << littleEndian(1, 2);
    QTest::newRow("44100 samples per second")       << 24 << littleEndian(44100, 4);
    QTest::newRow("88200 bytes per second")         << 28 << littleEndian(88200, 4);
    QTest::newRow("block of 2 bytes")               << 32 << littleEndian(2, 2);
    QTest::newRow("16 bits per sample")             << 34 << littleEndian(16, 2);
    QTest::newRow("data chunk right after fmt")     << 36 << QByteArray("data");
    QTest::newRow("692688 samples of data")         << 40 << littleEndian(1385376, 4);
}

void TestResources::recordingHeader()
{
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);
    const QByteArray wave = readResource(QStringLiteral(":/AUDIO1.wav"));
    QVERIFY(wave.size() >= offset + bytes.size());
    QCOMPARE(wave.mid(offset, bytes.size()).toHex(' '), bytes.toHex(' '));
}

void TestResources::recordingHasDataChunkOnlyToTheEnd()
{
    // A writer that appends a LIST or fact chunk after the samples, or pads an odd size,
    // leaves the data chunk ending before the file does.
    const QByteArray wave = readResource(QStringLiteral(":/AUDIO1.wav"));
    QCOMPARE(wave.size(), 1385420);
    QCOMPARE(qsizetype(44 + readLittleEndian(wave, 40, 4)), wave.size());
    QCOMPARE(qsizetype(8 + readLittleEndian(wave, 4, 4)), wave.size());
}

void TestResources::recordingIsNotSilent()
{
    // A generator run whose speech step failed can still pad a valid file with silence.
    const QByteArray wave = readResource(QStringLiteral(":/AUDIO1.wav"));
    QVERIFY(wave.size() > 44);
    int loudest = 0;
    for (qsizetype at = 44; at + 1 < wave.size(); at += 2) {
        const auto sample = qint16(readLittleEndian(wave, int(at), 2));
        loudest = std::max(loudest, std::abs(int(sample)));
    }
    QVERIFY2(loudest > 8000, qPrintable(QStringLiteral("peak %1").arg(loudest)));
}

void TestResources::recordingIsStoredUncompressed()
{
    // Stored as is, the samples can be played in place through QResource::data() rather
    // than unpacked into a second 1.4 MB copy.
    const QResource resource(QStringLiteral(":/AUDIO1.wav"));
    QVERIFY(resource.isValid());
    QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);
    QCOMPARE(resource.size(), qint64(1385420));
    QCOMPARE(QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), 4),
             QByteArray("RIFF"));
}

void TestResources::picturesAreBaselineJpegsOfTheirSize_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("title")                          << ":/title.jpg"     << QSize(272, 31);
    QTest::newRow("play")                           << ":/Kom.jpg"       << QSize(94, 27);
    QTest::newRow("play lit is one row shorter")    << ":/KomCer.jpg"    << QSize(94, 26);
    QTest::newRow("stop")                           << ":/KomNop.jpg"    << QSize(25, 27);
    QTest::newRow("stop lit is one row shorter")    << ":/KomCerNop.jpg" << QSize(25, 26);
}

void TestResources::picturesAreBaselineJpegsOfTheirSize()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const FrameHeader frame = readFrameHeader(readResource(path));
    QCOMPARE(frame.marker, 0xc0);                       // SOF0: baseline, Huffman
    QCOMPARE(frame.size, size);
}

void TestResources::picturesCornersShowTheWindowColour_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("barCorners");   // the bar runs out at the upper right and lower left
    QTest::newRow("title")    << ":/title.jpg"     << false;
    QTest::newRow("play")     << ":/Kom.jpg"       << false;
    QTest::newRow("play lit") << ":/KomCer.jpg"    << false;
    QTest::newRow("stop")     << ":/KomNop.jpg"    << true;
    QTest::newRow("stop lit") << ":/KomCerNop.jpg" << true;
}

void TestResources::picturesCornersShowTheWindowColour()
{
    // The pictures sit on the window's background: a differing one shows as a box. Qt's
    // own JPEG reader serves only as a second opinion here; the program decodes with libjpeg.
    if (!QImageReader::supportedImageFormats().contains("jpeg"))
        QSKIP("Qt's JPEG reader is not installed");
    QFETCH(QString, path);
    QFETCH(bool, barCorners);
    const QImage image(path);
    QVERIFY(!image.isNull());
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    QList<QPoint> corners{QPoint(0, 0), QPoint(right, bottom)};
    if (!barCorners)
        corners << QPoint(right, 0) << QPoint(0, bottom);
    for (const QPoint corner : corners) {
        const QColor c = image.pixelColor(corner);
        QVERIFY2(nearWindowColour(c, 6),
                 qPrintable(QStringLiteral("(%1,%2) is %3").arg(corner.x()).arg(corner.y()).arg(c.name())));
    }
}

void TestResources::closeGlyph()
{
    const QByteArray bmp = readResource(QStringLiteral(":/close.bmp"));
    QVERIFY(bmp.size() > 30);
    QCOMPARE(bmp.left(2), QByteArray("BM"));
    QCOMPARE(readLittleEndian(bmp, 28, 2), 24u);        // 24-bit, no palette

    const QImage glyph = QImage::fromData(bmp, "BMP");
    QCOMPARE(glyph.size(), QSize(10, 10));
    QCOMPARE(glyph.pixelColor(0, 0), QColor(115, 115, 115));   // the frame
    QCOMPARE(glyph.pixelColor(9, 5), QColor(115, 115, 115));
    QCOMPARE(glyph.pixelColor(1, 1), kWindow);                 // inside, off the cross

    // The cross keeps to the middle 6 × 6 and is darkest at RGB 123, 123, 123.
    int darkest = 255;
    for (int y = 1; y <= 8; ++y) {
        for (int x = 1; x <= 8; ++x) {
            const QColor c = glyph.pixelColor(x, y);
            const bool middle = x >= 2 && x <= 7 && y >= 2 && y <= 7;
            if (!middle)
                QCOMPARE(c, kWindow);
            else
                darkest = std::min(darkest, c.red());
        }
    }
    QCOMPARE(darkest, 123);
    QCOMPARE(glyph.pixelColor(2, 2), QColor(123, 123, 123));
    QCOMPARE(glyph.pixelColor(7, 2), QColor(123, 123, 123));
}

void TestResources::everyLanguagesPicturesAreEmbedded_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("czech");
    for (const form::LanguageInfo &info : form::kLanguages) {
        for (const form::panel::Control &control : form::panel::kControls) {
            for (const std::string_view picture : {control.picture, control.hoverPicture}) {
                if (picture.empty() || picture == "close")
                    continue;
                const QString name = QString::fromStdString(form::pictureName(picture, info.language));
                QTest::addRow("%s %s", info.code.data(), qPrintable(name))
                    << QStringLiteral(":/%1.jpg").arg(name) << QStringLiteral(":/%1.jpg").arg(qt(picture));
            }
        }
    }
}

void TestResources::everyLanguagesPicturesAreEmbedded()
{
    // Every picture a control shows, in every language: a baseline JPEG of the Czech one's
    // size, on the window's background, with ink on it.
    QFETCH(QString, path);
    QFETCH(QString, czech);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const FrameHeader frame = readFrameHeader(readResource(path));
    QCOMPARE(frame.marker, 0xc0);
    QCOMPARE(frame.size, readFrameHeader(readResource(czech)).size);
    if (!QImageReader::supportedImageFormats().contains("jpeg"))
        QSKIP("Qt's JPEG reader is not installed");
    const QImage image(path);
    QVERIFY(!image.isNull());
    QVERIFY(nearWindowColour(image.pixelColor(0, 0), 6));
    QVERIFY(nearWindowColour(image.pixelColor(image.width() - 1, image.height() - 1), 6));
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    QVERIFY2(darkest < 100, qPrintable(QStringLiteral("darkest grey %1").arg(darkest)));
}

void TestResources::everyLanguagesRecordingIsItsCommentary_data()
{
    QTest::addColumn<int>("language");
    for (const form::LanguageInfo &info : form::kLanguages)
        QTest::newRow(info.code.data()) << int(info.language);
}

void TestResources::everyLanguagesRecordingIsItsCommentary()
{
    // The recording a language names is embedded, in the Czech one's format (the other
    // languages at the voice's own 22,050 Hz), exactly as long as the language's
    // commentary says, and its cues are timed to it: the voice is
    // quiet just before each cue starts and just before it ends, and speaks inside it. A
    // recording spoken again without the times written anew fails here.
    QFETCH(int, language);
    const form::Commentary &commentary = form::commentary(form::Language(language));
    const QByteArray czech = readResource(QStringLiteral(":/AUDIO1.wav"));
    const QString path = QStringLiteral(":/%1.wav").arg(qt(commentary.recording));
    const QByteArray wave = readResource(path);
    QVERIFY2(wave.size() > 44, qPrintable(path));
    QCOMPARE(wave.left(4), czech.left(4));
    QCOMPARE(wave.mid(8, 16).toHex(' '), czech.mid(8, 16).toHex(' '));    // WAVE, fmt, PCM, mono
    QCOMPARE(wave.mid(32, 8).toHex(' '), czech.mid(32, 8).toHex(' '));    // 16-bit, "data"
    const quint32 rate = readLittleEndian(wave, 24, 4);
    QVERIFY2(rate == 44100 || rate == 22050, qPrintable(QString::number(rate)));
    QCOMPARE(readLittleEndian(wave, 28, 4), 2 * rate);
    QCOMPARE(qsizetype(8 + readLittleEndian(wave, 4, 4)), wave.size());
    const quint32 dataBytes = readLittleEndian(wave, 40, 4);
    QCOMPARE(qsizetype(44 + dataBytes), wave.size());
    const quint64 samples = dataBytes / 2;
    QCOMPARE(int((samples * 1000 + rate - 1) / rate), commentary.lengthMs);

    const int quiet = 328;   // -40 dBFS
    for (const form::TimedCue &cue : commentary.cues) {
        const QString at = QStringLiteral("cue %1-%2 ms: ").arg(cue.startMs).arg(cue.endMs);
        QVERIFY2(peakBetween(wave, cue.startMs - 20, cue.startMs) < quiet, qPrintable(at + "speech as it starts"));
        QVERIFY2(peakBetween(wave, cue.endMs - 20, cue.endMs) < quiet, qPrintable(at + "speech as it ends"));
        QVERIFY2(peakBetween(wave, cue.startMs, cue.endMs) > 8000, qPrintable(at + "no speech"));
    }
    QVERIFY(peakBetween(wave, commentary.cues.back().endMs, commentary.lengthMs) < quiet);
}

QTEST_MAIN(TestResources)
#include "tst_resources.moc"

#include "toolkit/bitmap.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace toolkit {

namespace {

std::uint32_t littleEndian(QByteArrayView bytes, qsizetype at, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | std::uint8_t(bytes[at + i]);
    return value;
}

[[noreturn]] void refuse(QStringView name, const char *why)
{
    throw std::runtime_error(
        QStringLiteral("Obrázek %1 nelze přečíst: %2").arg(name, QString::fromLatin1(why)).toStdString());
}

} // namespace

QImage decodeBitmap(QByteArrayView bytes, QStringView name)
{
    constexpr qsizetype fileHeader = 14;
    constexpr qsizetype infoHeader = 40;   // BITMAPINFOHEADER; later versions only extend it
    if (bytes.size() < fileHeader + infoHeader || bytes[0] != 'B' || bytes[1] != 'M')
        refuse(name, "není to bitmapa BMP");
    if (littleEndian(bytes, fileHeader, 4) < infoHeader)
        refuse(name, "neznámá hlavička");
    const auto width = std::int32_t(littleEndian(bytes, 18, 4));
    const auto height = std::int32_t(littleEndian(bytes, 22, 4));
    const std::uint32_t bitsPerPixel = littleEndian(bytes, 28, 2);
    const std::uint32_t compression = littleEndian(bytes, 30, 4);
    if (bitsPerPixel != 24 || compression != 0)
        refuse(name, "jen nekomprimované 24bitové bitmapy");
    // A positive height stores the rows bottom first, a negative one top first.
    const bool bottomUp = height > 0;
    const std::int64_t rows = std::abs(std::int64_t(height));
    if (width <= 0 || rows == 0 || width > 32767 || rows > 32767)
        refuse(name, "nesmyslný rozměr");
    const qsizetype stride = (qsizetype(width) * 3 + 3) & ~qsizetype(3);   // rows padded to 4 bytes
    const qsizetype pixels = littleEndian(bytes, 10, 4);
    if (pixels < fileHeader + infoHeader || pixels > bytes.size() || bytes.size() - pixels < stride * rows)
        refuse(name, "soubor je zkrácený");

    QImage image(width, int(rows), QImage::Format_RGB32);
    if (image.isNull())
        refuse(name, "nedostatek paměti");
    for (int y = 0; y < image.height(); ++y) {
        const auto *in = reinterpret_cast<const std::uint8_t *>(bytes.data())
                         + pixels + stride * (bottomUp ? rows - 1 - y : y);
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x, in += 3)
            out[x] = qRgb(in[2], in[1], in[0]);   // stored blue, green, red
    }
    return image;
}

} // namespace toolkit

/*
 * Turns the bytes of a bitmap into a QImage, checking the header before any pixel is read.
 * decodeBitmap takes its numbers through littleEndian, and each check leans on the ones before it:
 * length, format, dimensions, then room for the rows. The first that fails goes to refuse, which
 * throws, so no half-filled image is returned.
 */
#include "toolkit/bitmap.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace toolkit {

namespace {

// Checks no bounds: the caller makes sure that at + width stays within the bytes. Starting from
// the last byte leaves the first one lowest, so 36 00 (hex) gives 0x36, or 54.
std::uint32_t littleEndian(QByteArrayView bytes, qsizetype at, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | std::uint8_t(bytes[at + i]);
    return value;
}

[[noreturn]] void refuse(QStringView name, form::Language language, const form::Message &why)
{
    const std::u16string message = form::fill(form::translate(language, form::words::kPictureUnreadable),
                                              {{u"name", std::u16string_view(name.utf16(), std::size_t(name.size()))}, {u"why", form::translate(language, why)}});
    throw std::runtime_error(QString::fromStdU16String(message).toStdString());
}

} // namespace

QImage decodeBitmap(QByteArrayView bytes, QStringView name, form::Language language)
{
    constexpr qsizetype fileHeader = 14;
    constexpr qsizetype infoHeader = 40;   // BITMAPINFOHEADER; later versions only extend it
    // These 54 bytes cover every fixed offset read below, the last of which ends at 34.
    if (bytes.size() < fileHeader + infoHeader || bytes[0] != 'B' || bytes[1] != 'M')
        refuse(name, language, form::words::kNotBitmap);
    if (littleEndian(bytes, fileHeader, 4) < infoHeader)
        refuse(name, language, form::words::kUnknownHeader);
    const auto width = std::int32_t(littleEndian(bytes, 18, 4));
    const auto height = std::int32_t(littleEndian(bytes, 22, 4));
    const std::uint32_t bitsPerPixel = littleEndian(bytes, 28, 2);
    const std::uint32_t compression = littleEndian(bytes, 30, 4);
    if (bitsPerPixel != 24 || compression != 0)
        refuse(name, language, form::words::kOnlyUncompressed);
    // A positive height stores the rows bottom first, a negative one top first.
    const bool bottomUp = height > 0;
    // Widened before abs, because the lowest 32-bit value has no positive counterpart in 32 bits.
    const std::int64_t rows = std::abs(std::int64_t(height));
    if (width <= 0 || rows == 0 || width > 32767 || rows > 32767)
        refuse(name, language, form::words::kSenselessSize);
    // A width of 5 takes 15 bytes, and (15 + 3) & ~3 makes 16.
    const qsizetype stride = (qsizetype(width) * 3 + 3) & ~qsizetype(3);   // rows padded to 4 bytes
    const qsizetype pixels = littleEndian(bytes, 10, 4);
    // The offset is compared with the size first, so the subtraction cannot go negative. Bytes
    // after the last row are ignored.
    if (pixels < fileHeader + infoHeader || pixels > bytes.size() || bytes.size() - pixels < stride * rows)
        refuse(name, language, form::words::kTruncated);

    QImage image(width, int(rows), QImage::Format_RGB32);
    if (image.isNull())
        refuse(name, language, form::words::kOutOfMemory);
    // With 3 rows stored bottom first, y = 0 reads stored row 2.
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

#include "toolkit/jpeg.h"

#include <QString>

#include <csetjmp>
#include <cstdio>  // jpeglib.h uses FILE without including it
#include <stdexcept>
#include <string>

#include <jerror.h>
#include <jpeglib.h>

namespace toolkit {

namespace {

// Left by a longjmp out of libjpeg, so it holds only plain data: the jump target and the
// text of the first complaint. libjpeg's own default would print and end the process.
struct ErrorManager {
    jpeg_error_mgr base;  // first, so that libjpeg's pointer to it is a pointer to us
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void failDecoding(j_common_ptr info)
{
    auto *manager = reinterpret_cast<ErrorManager *>(info->err);
    info->err->format_message(info, manager->message);
    std::longjmp(manager->jump, 1);
}

// libjpeg only warns about damaged data and carries on: a premature end becomes a fake
// end-of-image marker and the missing rows come out grey. A picture of ours is whole or
// broken, so the first warning ends the decoding like an error; trace messages are dropped.
void handleMessage(j_common_ptr info, int level)
{
    if (level < 0)
        failDecoding(info);
}

void discardOutput(j_common_ptr) {}

// Larger than any picture of ours by far; stops a damaged header from asking for gigabytes.
constexpr unsigned long kMaxPixels = 1ul << 26;

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr J_COLOR_SPACE kRgb32Layout = JCS_EXT_BGRX;  // 0xffRRGGBB as a word lies B, G, R, 0xff in memory
#else
constexpr J_COLOR_SPACE kRgb32Layout = JCS_EXT_XRGB;
#endif

bool allocate(QImage *image, JDIMENSION width, JDIMENSION height)
{
    *image = QImage(int(width), int(height), QImage::Format_RGB32);
    return !image->isNull();
}

// The setjmp frame: a longjmp lands here from inside libjpeg, which is only sound when no
// object with a destructor lives in the frames it skips. So this frame keeps plain locals,
// and the picture lives in the caller and is only reached through a pointer.
// What went wrong: nothing, one of our reasons, or libjpeg's complaint, whose text is in the
// error manager.
struct Failure {
    bool failed;
    const form::Message *reason;
};

Failure runDecoder(jpeg_decompress_struct *info, ErrorManager *manager,
                       const unsigned char *data, unsigned long size, QImage *image)
{
    if (setjmp(manager->jump))
        return {true, nullptr};

    jpeg_create_decompress(info);
    jpeg_mem_src(info, data, size);
    jpeg_read_header(info, TRUE);
    if (static_cast<unsigned long>(info->image_width) * info->image_height > kMaxPixels)
        return {true, &form::words::kPictureTooLarge};
    info->out_color_space = kRgb32Layout;  // grey and colour both come out as RGB
    jpeg_start_decompress(info);
    if (!allocate(image, info->output_width, info->output_height))
        return {true, &form::words::kOutOfMemory};
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = image->scanLine(int(info->output_scanline));
        if (jpeg_read_scanlines(info, &row, 1) != 1)
            return {true, &form::words::kPictureEndsEarly};
    }
    jpeg_finish_decompress(info);
    return {false, nullptr};
}

} // namespace

QImage decodeJpeg(QByteArrayView bytes, QStringView name, form::Language language)
{
    jpeg_decompress_struct info{};
    ErrorManager manager{};
    info.err = jpeg_std_error(&manager.base);
    manager.base.error_exit = failDecoding;
    manager.base.emit_message = handleMessage;
    manager.base.output_message = discardOutput;

    QImage image;
    const Failure failure = runDecoder(&info, &manager,
                                       reinterpret_cast<const unsigned char *>(bytes.data()),
                                       static_cast<unsigned long>(bytes.size()), &image);
    jpeg_destroy_decompress(&info);
    if (failure.failed) {
        const std::u16string why = failure.reason ? std::u16string(form::translate(language, *failure.reason))
                                                  : QString::fromUtf8(manager.message).toStdU16String();
        const std::u16string message = form::fill(form::translate(language, form::words::kPictureUnloadable),
                                                  {{u"name", std::u16string_view(name.utf16(), std::size_t(name.size()))},
                                                   {u"why", why}});
        throw std::runtime_error(QString::fromStdU16String(message).toStdString());
    }
    return image;
}

} // namespace toolkit

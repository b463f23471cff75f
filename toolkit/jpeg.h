#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QStringView>

namespace toolkit {

// Decodes a baseline or progressive JPEG held in memory; grey or colour in,
// QImage::Format_RGB32 out. Throws std::runtime_error naming `name` when the bytes are not
// a whole, valid JPEG: a truncated or damaged picture fails instead of showing garbage.
QImage decodeJpeg(QByteArrayView bytes, QStringView name);

} // namespace toolkit

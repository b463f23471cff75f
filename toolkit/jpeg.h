#pragma once

#include "form/words.h"

#include <QByteArrayView>
#include <QImage>
#include <QStringView>

namespace toolkit {

// Decodes a baseline or progressive JPEG held in memory; grey or colour in,
// QImage::Format_RGB32 out. Throws std::runtime_error naming `name`, in `language`, when the
// bytes are not a whole, valid JPEG: a truncated or damaged picture fails instead of showing
// garbage. libjpeg's own complaints stay in its English.
QImage decodeJpeg(QByteArrayView bytes, QStringView name, form::Language language = form::Language::Czech);

} // namespace toolkit

#pragma once

#include "form/words.h"

#include <QByteArrayView>
#include <QImage>
#include <QStringView>

namespace toolkit {

// Decodes an uncompressed 24-bit Windows bitmap held in memory (bottom-up or top-down),
// into QImage::Format_RGB32, the pixels Qt's own reader gives. Reading it here rather than
// through QImage spares the start-up Qt's search of its image-format plugins, which costs
// more than decoding every photograph of the panel. Throws std::runtime_error naming `name`,
// in `language`, when the bytes are not such a bitmap or are cut short.
QImage decodeBitmap(QByteArrayView bytes, QStringView name, form::Language language = form::Language::Czech);

} // namespace toolkit

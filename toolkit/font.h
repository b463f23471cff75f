#pragma once

#include <QFont>
#include <QString>

namespace toolkit {

// A font given as the window design gives it: a family name and a character height in
// pixels (the em size, without the leading). fontconfig picks the nearest installed
// family, so "Arial Narrow" comes out as its metric twin Liberation Sans Narrow.
QFont fontByHeight(const QString &family, int pixelHeight, bool italic = false);

// The "Symbol" typeface draws Latin code points as Greek letters and mathematical signs.
// Linux has no such font, so text meant for it is turned into the Unicode characters it
// stands for: "h" -> "η", "Î" -> "∈". Other characters stay as they are.
QString symbolToUnicode(const QString &text);

bool isSymbolFamily(const QString &family);

// The installed face that draws the Symbol face's characters: serif Greek and mathematics
// close to it in width and style.
QString symbolStandIn();

} // namespace toolkit

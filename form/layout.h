#pragma once

// The panel's captions laid out for a language. Czech is the design itself: kCaptions as
// they stand, each with the blanks its subscripts and Greek letter fill. Every other
// language is laid out here from the typefaces' advance widths (form/advances.h): a
// caption's translation is split into its words, its subscript digits and its Greek
// letter and set sign, each piece placed right after the one before it, on the baseline of
// the Czech caption it replaces; a caption that would not fit the room the design gives it
// is drawn a few pixels smaller as a whole, never cut and never over its neighbour.
//
// A face draws each PlacedCaption as it draws a Caption: a label at (x, y) in the typeface,
// pixel size and slant of `font`, as tall as line(font).height with the baseline at
// line(font).baseline from its top, and as wide as its text. In every language but Czech
// the text is drawn without kerning (Qt and browsers kern unless told not to, GDI does
// not): the widths here add up the characters' advances alone. Czech is drawn as it
// always was. Several captions may carry one name: a caption's words on both sides of a
// subscript.

#include "form/panel.h"
#include "form/words.h"

#include <string>
#include <string_view>
#include <vector>

namespace form::panel {

struct PlacedCaption {
    std::string_view name;      // the Czech row's name ("Label16"); the pieces of a translated
                                // caption keep the names of the rows they replace, and its
                                // words, split by a subscript, all keep the first row's name
    int x;                      // as Caption: the label's top-left in panel pixels
    int y;
    std::u16string text;
    FontSpec font;              // typeface, pixels (may be smaller than the row's), italic
    bool transparent;
    Reading reading;
    std::u16string formula;     // with Reading::Formula: what a screen reader says
};

// The captions in the order they are laid: for Czech kCaptions exactly, one for one; for
// another language each Czech caption with its pieces becomes that language's pieces, the
// first reading the whole translated caption and the others left out by screen readers.
std::vector<PlacedCaption> captions(Language language);

// A label's line in a font, in whole pixels as the desktop's labels have it: its height
// and where the baseline stands below its top. The Symbol face keeps the line of the
// design's Symbol typeface, whatever draws its letters (toolkit/label.cpp, windows/drawing).
struct Line {
    int height;
    int baseline;
};
Line line(FontSpec font);

// How wide a face draws text in a font, without kerning. `hintedWidth` is the desktop's
// width: each character's advance rounded to whole pixels, as Qt with full hinting has it.
// `width` is the widest any face draws it: at least that, and at least the unrounded sum a
// browser adds up; the layout keeps every caption's piece apart by this one.
int hintedWidth(FontSpec font, std::u16string_view text);
int width(FontSpec font, std::u16string_view text);
// Whether the font's advance of a character was read from its file.
bool measured(FontSpec font, char16_t character);

// The rectangle a caption takes: its width, and its line's height.
Rect box(const PlacedCaption &caption);

} // namespace form::panel

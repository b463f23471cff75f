#pragma once

// The panel's captions laid out for a language. Czech is the design itself (kCaptions);
// for the other languages each caption group (a formula's words, subscripts and Greek letter)
// is the translation of its whole text, laid out from the typefaces' advance widths.

#include "form/panel.h"
#include "form/words.h"

#include <string>
#include <string_view>
#include <vector>

namespace form::panel {

struct PlacedCaption {
    std::string_view name;      // the row of kCaptions it stands for
    int x;                      // as Caption: the label's top-left in the panel's pixels
    int y;
    std::u16string text;
    FontSpec font;              // may be smaller than the row's, to fit its room
    bool transparent;
    Reading reading;
    std::u16string formula;     // with Reading::Formula: what a screen reader says
};

// Czech: kCaptions exactly, in their order.
std::vector<PlacedCaption> captions(Language language);

} // namespace form::panel

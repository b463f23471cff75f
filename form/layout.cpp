#include "form/layout.h"

namespace form::panel {

// Until the layout from the typefaces' widths is in, every language shows the Czech design's
// places with its words translated where a caption stands alone.
std::vector<PlacedCaption> captions(Language language)
{
    std::vector<PlacedCaption> out;
    for (const Caption &c : kCaptions) {
        const bool alone = language != Language::Czech && c.reading == Reading::AsShown;
        out.push_back({c.name, c.x, c.y, std::u16string(alone ? translate(language, c.text) : c.text),
                       fontSpec(c.font), c.transparent, c.reading,
                       std::u16string(c.reading == Reading::Formula ? translate(language, c.formula) : c.formula)});
    }
    return out;
}

} // namespace form::panel

#pragma once

// The panel's and the diagram's typefaces measured when the core is built (form/make_advances.py reads the
// font files): each character's advance in font units, the em, and the line metrics. The
// layout of the translated captions (form/layout.h) and the sizes of the diagram's words
// (form/diagram.h) are computed from them.

#include <cstdint>
#include <span>

namespace form::panel::detail {

struct Advance {
    char16_t character;
    std::uint16_t units;
};

struct Face {
    int unitsPerEm;
    int ascent;    // the OS/2 table's Windows ascent and descent: the line Qt and GDI give it
    int descent;
    std::span<const Advance> advances;   // by character, ascending
};

// Liberation Sans Narrow, and DejaVu Serif upright and italic for the Symbol face.
extern const Face kNarrow;
extern const Face kSymbol;
extern const Face kSymbolItalic;
// DejaVu Sans, the diagram's typeface on every face.
extern const Face kDiagram;

} // namespace form::panel::detail

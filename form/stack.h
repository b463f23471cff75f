#pragma once

// The stack of panel, caption band and diagram on a screen, and the page's one-column
// arrangement for narrow screens, described once for every face. Each face's row says how it
// fits the stack to its room, with the reason where it differs from the others; stackOn does
// the arithmetic that the faces then only apply.

#include "form/layout.h"
#include "form/panel.h"

#include <string>
#include <string_view>
#include <vector>

namespace form {

enum class Face;

// How a face stands the panel, the band below it and the diagram below the band in its
// room. Sizes are in the panel's pixels (design units on the page).
struct StackRule {
    int margin;            // black kept free at the room's edges around the diagram
    int marginPerHeight;   // where not 0: at least the room's height over this
    enum class Fit {
        Down,      // the diagram's scaled size rounded down to whole pixels
        Nearest,   // rounded to the nearest pixel
        Exact,     // not rounded: the page scales everything by one unit of any size
    } fit;
    // The page only: the panel and band scale with the diagram by one unit, never below
    // smallestUnit px per design unit (the page then scrolls down to the diagram), and the
    // one-column arrangement takes over where the panel alone would get less.
    bool panelScales;
    double smallestUnit;
    std::string_view reason;   // why a face's row differs from the others
};
StackRule stackRule(Face face);

// A rectangle in a face's pixels (fractional on the page only).
struct Area {
    double x;
    double y;
    double width;
    double height;
    friend bool operator==(const Area &, const Area &) = default;
};

struct Stack {
    double unit;    // px per design unit: 1 on the desktop, the DPI's scale in carnot.exe
    Area panel;
    Area band;
    Area diagram;   // empty without the diagram
};

// Where the panel (panelWidth x panelHeight px), the band below it (`band` px high) and,
// when shown, the diagram stand in `room`, on a face. On the page the panel's size given is
// ignored and the band's is in design units: there the unit decides them all. `dpi` scales carnot.exe's margin as the system
// scales its other pixels (96: none). Without the diagram the panel alone is centred.
Stack stackOn(Face face, Area room, int panelWidth, int panelHeight, int band, bool diagram, int dpi = 96);

// The narrowest and lowest page, in whole CSS px, at which the panel keeps its own
// arrangement; below either the one-column arrangement takes over.
struct WideLimit {
    int width;
    int height;
};
WideLimit wideLimit();
// The page's media queries for it, each just below the first whole CSS px at which the panel
// keeps its own arrangement, so that no fraction of a px between two queries matches
// neither: the one-column arrangement, the panel's own, and a window as narrow as the
// column alone (a phone in portrait, where the diagram stacks its two pictures).
std::string oneColumnQuery();
std::string panelQuery();
std::string narrowQuery();

// The one-column arrangement of the page, for a phone in portrait, a narrow window or a
// large zoom: each block of the panel moves as a whole, keeping its own arrangement (the
// title, the variants' heading, the variants, the limits, each field with its captions,
// the commentary buttons and the close glyph), one below the other in a column.
struct OneColumn {
    struct Block {
        int dx;   // the block's move, in design units
        int dy;
        std::vector<std::string_view> members;   // the design's rows (captions and controls)
    };
    int width;     // the column, in design units
    int height;    // the panel's part of it
    int band;      // at least this much below it for the band
    // The unit fills the width, and keeps the whole column on the screen where the window
    // is tall enough, but never below this: the column at 320 CSS px wide.
    double smallestUnit;
    std::vector<Block> blocks;

    // The block that moves the row of that name (a caption's or a control's).
    const Block &blockOf(std::string_view name) const;
};
const OneColumn &oneColumn();

// A variant's click area: the design's rectangle, widened across to the end of the variant's
// caption as laid out in the language (its pieces among `captions`), so that a click anywhere
// on a longer translation checks the variant. Only across: the design's rows of areas stand
// a pixel apart, and the captions' lines reach into the neighbouring row.
panel::Rect captionArea(const panel::Control &area, const std::vector<panel::PlacedCaption> &captions);

} // namespace form

#pragma once

// The panel's own drawing: its typefaces at the screen's scale, and its static face (the
// panel's colour, the title picture and every caption of the description, each on the
// baseline of its typeface), painted through a bitmap of its own so that nothing flickers.

#include "form/layout.h"
#include "windows/platform.h"

#include <span>
#include <vector>

namespace drawing {

// One of the design's typefaces: "Liberation Sans Narrow" for the narrow face, "DejaVu
// Serif" for the Symbol face's letters; `pixels` is the em.
HFONT makeFont(form::panel::Typeface typeface, int pixels, bool italic);

// The captions' and fields' fonts at one scale, made when first asked for, in whatever size
// a language's layout gives a caption, with the baseline each stands on below a caption's top.
class Fonts
{
public:
    Fonts(HWND window, int dpi);
    ~Fonts();
    Fonts(const Fonts &) = delete;
    Fonts &operator=(const Fonts &) = delete;

    HFONT font(const form::panel::FontSpec &spec) { return face(spec).font; }
    int baseline(const form::panel::FontSpec &spec) { return face(spec).baseline; }

private:
    struct Face {
        form::panel::FontSpec spec;
        HFONT font = nullptr;
        int baseline = 0;
    };
    Face &face(const form::panel::FontSpec &spec);

    HWND m_window;
    int m_dpi;
    std::vector<Face> m_faces;
};

// Where a caption leaves ink: the box around the black of its glyphs, in the window's
// pixels, as GDI draws it at its place (blanks leave none, so a caption's pieces may stand
// inside its box).
RECT inkOf(HDC dc, Fonts &fonts, const form::panel::PlacedCaption &caption, int dpi);

// Paints the whole client area of the panel window.
void paintPanel(HWND window, HDC target, Fonts &fonts, HBRUSH background, const win::Picture &title,
                std::span<const form::panel::PlacedCaption> captions, int dpi);

} // namespace drawing

#pragma once

// The panel's own drawing: its typefaces at the screen's scale, and its static face (the
// panel's colour, the title picture and every caption of form/panel.h, each on the
// baseline of its typeface), painted through a bitmap of its own so that nothing flickers.

#include "form/panel.h"
#include "windows/platform.h"


namespace drawing {

// One of the design's typefaces: "Liberation Sans Narrow" for the narrow face, "DejaVu
// Serif" for the Symbol face's letters; `pixels` is the em.
HFONT makeFont(form::panel::Typeface typeface, int pixels, bool italic);

// The six caption fonts at one scale, with the baseline each stands on below a caption's top.
class Fonts
{
public:
    Fonts(HWND window, int dpi);
    ~Fonts();
    Fonts(const Fonts &) = delete;
    Fonts &operator=(const Fonts &) = delete;

    HFONT font(form::panel::Font which) const { return m_faces[int(which)].font; }
    int baseline(form::panel::Font which) const { return m_faces[int(which)].baseline; }

private:
    struct Face {
        HFONT font = nullptr;
        int baseline = 0;
    };
    Face m_faces[6];
};

// Paints the whole client area of the panel window.
void paintPanel(HWND window, HDC target, const Fonts &fonts, HBRUSH background, const win::Picture &title,
                int dpi);

} // namespace drawing

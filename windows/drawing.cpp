/*
 * Turns the layout's captions, given in design units, into pixels on the screen: a cache of fonts
 * with their baselines, a measurement of a caption's ink, and the painting of the whole panel.
 * Measuring and painting both put a caption at its scaled x, and at its scaled y plus the baseline
 * from the same cache, so the measured box matches what is drawn only while the two use the same
 * formula, dpi and Fonts object.
 */
#include "windows/drawing.h"

#include <algorithm>
#include <string>

namespace drawing {

namespace panel = form::panel;

namespace {

// The face's ascent as GDI rounds it (from the OS/2 table), which is also the baseline the
// desktop's labels stand on.
int ascentOf(HDC dc, HFONT font)
{
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    return metrics.tmAscent;
}

// The key of the font cache. Sizes are compared in design units, before scaling, which is enough
// because one Fonts object serves a single dpi.
bool same(const panel::FontSpec &a, const panel::FontSpec &b)
{
    return a.typeface == b.typeface && a.pixels == b.pixels && a.italic == b.italic;
}

// One of the design's six caption fonts, which stand on the baseline GDI gives them, as
// they always have.
bool isDesigned(const panel::FontSpec &spec)
{
    // Compares by value, so a layout's own spec that happens to equal one of these six counts as
    // designed and gets GDI's baseline.
    for (const panel::Font font : {panel::Font::Narrow27, panel::Font::Narrow21, panel::Font::Narrow13,
                                   panel::Font::Symbol27, panel::Font::Symbol27Italic, panel::Font::Symbol21Italic}) {
        if (same(panel::fontSpec(font), spec))
            return true;
    }
    return false;
}

std::wstring wide(std::u16string_view text)
{
    return {text.begin(), text.end()};   // UTF-16 both
}

void paintCaptions(HDC dc, Fonts &fonts, std::span<const panel::PlacedCaption> captions, int dpi)
{
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetTextAlign(dc, TA_LEFT | TA_BASELINE | TA_NOUPDATECP);
    // Selected only to learn the DC's previous font, which goes back at the end; the loop picks
    // each caption's own.
    HGDIOBJ old = SelectObject(dc, fonts.font(panel::fontSpec(panel::Font::Narrow27)));
    for (const panel::PlacedCaption &caption : captions) {
        SelectObject(dc, fonts.font(caption.font));
        const std::wstring text = wide(caption.text);
        TextOutW(dc, win::scaled(caption.x, dpi), win::scaled(caption.y, dpi) + fonts.baseline(caption.font),
                 text.c_str(), int(text.size()));
    }
    SelectObject(dc, old);
}

} // namespace

// The caller owns the font and must delete it; Fonts does so in its destructor.
HFONT makeFont(panel::Typeface typeface, int pixels, bool italic)
{
    LOGFONTW font{};
    font.lfHeight = -pixels;   // the em, as the design measures its fonts
    font.lfWeight = FW_NORMAL;
    font.lfItalic = italic;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    font.lfQuality = ANTIALIASED_QUALITY;
    lstrcpynW(font.lfFaceName, typeface == panel::Typeface::Narrow ? L"Liberation Sans Narrow" : L"DejaVu Serif",
              LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

Fonts::Fonts(HWND window, int dpi)
    : m_window(window)
    , m_dpi(dpi)
{
}

// By now none of these fonts may still be selected into a DC, which is why the drawing functions
// put the old font back.
Fonts::~Fonts()
{
    for (Face &face : m_faces)
        DeleteObject(face.font);
}

// Finds the face or makes it. The reference holds only until another new spec is added, since the
// vector may then move its elements; font() and baseline() copy the value out at once.
Fonts::Face &Fonts::face(const panel::FontSpec &spec)
{
    for (Face &face : m_faces) {
        if (same(face.spec, spec))
            return face;
    }
    const int pixels = win::scaled(spec.pixels, m_dpi);
    Face face{spec, makeFont(spec.typeface, pixels, spec.italic), 0};
    // A designed size takes the ascent GDI reports for the font it really made. For the Symbol
    // face the baseline is at least that face's own ascent, rounded up to a whole pixel: 24.1
    // would give 25.
    if (isDesigned(spec)) {
        HDC dc = GetDC(m_window);
        face.baseline = ascentOf(dc, face.font);
        ReleaseDC(m_window, dc);
        // The Symbol face's letters stand where that face's own ascent would put them.
        if (spec.typeface == panel::Typeface::Symbol)
            face.baseline =
                std::max(face.baseline, (pixels * panel::kSymbolAscent + panel::kSymbolEm - 1) / panel::kSymbolEm);
    } else {
        // A size the layout chose for a language stands on the line the layout placed it by.
        face.baseline = win::scaled(panel::line(spec).baseline, m_dpi);
    }
    m_faces.push_back(face);
    return m_faces.back();
}

RECT inkOf(HDC dc, Fonts &fonts, const panel::PlacedCaption &caption, int dpi)
{
    const std::wstring text = wide(caption.text);
    const int left = win::scaled(caption.x, dpi);
    const int baseline = win::scaled(caption.y, dpi) + fonts.baseline(caption.font);
    // An empty box at the pen's start, returned as it is when the text is empty, all blanks, or no
    // glyph can be measured.
    RECT ink{left, baseline, left, baseline};
    if (text.empty())
        return ink;
    HGDIOBJ old = SelectObject(dc, fonts.font(caption.font));
    // Where each character's pen stands: the extents of the text before it, as TextOutW
    // advances.
    std::vector<int> ends(text.size());
    SIZE whole{};
    // Each entry is the width up to and including its character, so character i starts at entry i
    // - 1: advances of 10, 6 and 8 give 10, 16 and 24, and the third character starts 16 pixels
    // from the left.
    GetTextExtentExPointW(dc, text.c_str(), int(text.size()), 0, nullptr, ends.data(), &whole);
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    bool inked = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L' ')
            continue;
        GLYPHMETRICS glyph{};
        if (GetGlyphOutlineW(dc, text[i], GGO_METRICS, &glyph, 0, nullptr, &identity) == GDI_ERROR)
            continue;
        const int pen = left + (i ? ends[i - 1] : 0);
        // The glyph origin's y counts upwards from the baseline, while window pixels count
        // downwards. With the baseline at 40, an origin y of 18 and a black box 22 high, the top
        // is 22 and the bottom 44, four pixels below the baseline.
        const RECT box{pen + glyph.gmptGlyphOrigin.x, baseline - glyph.gmptGlyphOrigin.y,
                       pen + glyph.gmptGlyphOrigin.x + int(glyph.gmBlackBoxX),
                       baseline - glyph.gmptGlyphOrigin.y + int(glyph.gmBlackBoxY)};
        if (!inked)
            ink = box;
        else
            UnionRect(&ink, &ink, &box);
        inked = true;
    }
    SelectObject(dc, old);
    return ink;
}

void paintPanel(HWND window, HDC target, Fonts &fonts, HBRUSH background, const win::Picture &title,
                std::span<const panel::PlacedCaption> captions, int dpi)
{
    RECT client;
    GetClientRect(window, &client);
    HDC dc = CreateCompatibleDC(target);
    // Made from the target, not from the new memory DC, whose initial bitmap is monochrome and
    // would give a buffer without colour.
    HBITMAP buffer = CreateCompatibleBitmap(target, client.right, client.bottom);
    HGDIOBJ oldBitmap = SelectObject(dc, buffer);
    FillRect(dc, &client, background);
    const panel::Rect place = panel::control(panel::Role::Title).rect;
    win::drawPicture(dc, title, win::scaled(place.x, dpi), win::scaled(place.y, dpi), dpi);
    paintCaptions(dc, fonts, captions, dpi);
    BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    // The buffer must leave the DC before it is deleted, as GDI does not delete a bitmap that is
    // still selected.
    SelectObject(dc, oldBitmap);
    DeleteObject(buffer);
    DeleteDC(dc);
}

} // namespace drawing

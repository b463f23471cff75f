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

void paintCaptions(HDC dc, const Fonts &fonts, int dpi)
{
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetTextAlign(dc, TA_LEFT | TA_BASELINE | TA_NOUPDATECP);
    HGDIOBJ old = SelectObject(dc, fonts.font(panel::Font::Narrow27));
    for (const panel::Caption &caption : panel::kCaptions) {
        SelectObject(dc, fonts.font(caption.font));
        const std::wstring text(caption.text.begin(), caption.text.end());   // UTF-16 both
        TextOutW(dc, win::scaled(caption.x, dpi), win::scaled(caption.y, dpi) + fonts.baseline(caption.font),
                 text.c_str(), int(text.size()));
    }
    SelectObject(dc, old);
}

} // namespace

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
{
    HDC dc = GetDC(window);
    for (int i = 0; i < int(std::size(m_faces)); ++i) {
        const panel::FontSpec spec = panel::fontSpec(panel::Font(i));
        const int pixels = win::scaled(spec.pixels, dpi);
        Face &face = m_faces[i];
        face.font = makeFont(spec.typeface, pixels, spec.italic);
        face.baseline = ascentOf(dc, face.font);
        // The Symbol face's letters stand where that face's own ascent would put them.
        if (spec.typeface == panel::Typeface::Symbol)
            face.baseline = std::max(face.baseline,
                                     (pixels * panel::kSymbolAscent + panel::kSymbolEm - 1) / panel::kSymbolEm);
    }
    ReleaseDC(window, dc);
}

Fonts::~Fonts()
{
    for (Face &face : m_faces)
        DeleteObject(face.font);
}

void paintPanel(HWND window, HDC target, const Fonts &fonts, HBRUSH background, const win::Picture &title, int dpi)
{
    RECT client;
    GetClientRect(window, &client);
    HDC dc = CreateCompatibleDC(target);
    HBITMAP buffer = CreateCompatibleBitmap(target, client.right, client.bottom);
    HGDIOBJ oldBitmap = SelectObject(dc, buffer);
    FillRect(dc, &client, background);
    const panel::Rect place = panel::control(panel::Role::Title).rect;
    win::drawPicture(dc, title, win::scaled(place.x, dpi), win::scaled(place.y, dpi), dpi);
    paintCaptions(dc, fonts, dpi);
    BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    SelectObject(dc, oldBitmap);
    DeleteObject(buffer);
    DeleteDC(dc);
}

} // namespace drawing

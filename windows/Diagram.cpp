/*
 * Draws the diagram into a child window of the backdrop, and gives assistive technology its name
 * and a sentence describing it. show keeps a copy of the drawing and marks the window for
 * repainting; the next WM_PAINT reaches handleMessage, which has paint scale that copy into an
 * off-screen bitmap and copy the result to the screen in one step. Shapes go through GDI+ when it
 * could be loaded and started, otherwise through GDI; the labels are GDI text in both cases. A
 * token of 0 in m_gdiplus is what selects the GDI path, so it must be settled before the first
 * paint.
 */
#include "windows/Diagram.h"

#include "windows/accessible.h"
#include "windows/ids.h"
#include "windows/platform.h"

#include <oleacc.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

using form::Drawing;

// GDI+'s flat functions, looked up when the diagram is first drawn: GDI fills polygons
// without antialiasing, and importing gdiplus.dll would load it on every start, diagram
// or not. Without it the shapes are filled by GDI, with hard edges.
struct GdiPlus {
    // GdiplusStartup reads this block through a pointer, so the order and types of the fields are
    // fixed by the DLL. The defaults ask for version 1 with GDI+'s own background thread.
    struct StartupInput {
        UINT32 version = 1;
        void *debugEventCallback = nullptr;
        BOOL suppressBackgroundThread = FALSE;
        BOOL suppressExternalCodecs = FALSE;
    };
    // An array of these goes straight to GdipFillPolygon, so it must stay two packed floats, x
    // before y.
    struct PointF {
        float x;
        float y;
    };
    using Startup = int(WINAPI *)(ULONG_PTR *, const StartupInput *, void *);
    using Shutdown = void(WINAPI *)(ULONG_PTR);
    using CreateFromHDC = int(WINAPI *)(HDC, void **);
    using DeleteGraphics = int(WINAPI *)(void *);
    using SetMode = int(WINAPI *)(void *, int);
    using CreateSolidFill = int(WINAPI *)(DWORD, void **);
    using DeleteBrush = int(WINAPI *)(void *);
    using FillPolygon = int(WINAPI *)(void *, void *, const PointF *, int, int);

    // Either every pointer here is set or startup is null. The int results are GDI+ status codes,
    // where 0 means success.
    Startup startup = nullptr;
    Shutdown shutdown = nullptr;
    CreateFromHDC createFromHDC = nullptr;
    DeleteGraphics deleteGraphics = nullptr;
    SetMode setSmoothingMode = nullptr;
    SetMode setPixelOffsetMode = nullptr;
    CreateSolidFill createSolidFill = nullptr;
    DeleteBrush deleteBrush = nullptr;
    FillPolygon fillPolygon = nullptr;

    GdiPlus()
    {
        // The search flag restricts the load to the system directory, so a gdiplus.dll lying
        // beside the program is not picked up. The module is not released, because the pointers
        // below lead into it.
        HMODULE module = LoadLibraryExW(L"gdiplus.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!module)
            return;
        // Fills one pointer, taking its type from the member it is given, and tells whether the
        // export was found.
        const auto find = [module](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                    reinterpret_cast<void *>(GetProcAddress(module, name)));
            return function != nullptr;
        };
        // The chain stops at the first export that is missing. Clearing startup then makes
        // usable() false, so one test stands for the whole set and callers need not check each
        // function.
        if (!(find(startup, "GdiplusStartup") && find(shutdown, "GdiplusShutdown")
              && find(createFromHDC, "GdipCreateFromHDC") && find(deleteGraphics, "GdipDeleteGraphics")
              && find(setSmoothingMode, "GdipSetSmoothingMode")
              && find(setPixelOffsetMode, "GdipSetPixelOffsetMode")
              && find(createSolidFill, "GdipCreateSolidFill") && find(deleteBrush, "GdipDeleteBrush")
              && find(fillPolygon, "GdipFillPolygon")))
            startup = nullptr;
    }
    bool usable() const { return startup != nullptr; }
};

// The instance is built on the first call, which is what puts off loading the DLL until a TDiagram
// exists. Later calls, from paint and the destructor, get the same table.
const GdiPlus &gdiPlus()
{
    static const GdiPlus instance;
    return instance;
}

constexpr int kSmoothingAntiAlias = 4;   // SmoothingModeAntiAlias
constexpr int kPixelOffsetHalf = 4;      // PixelOffsetModeHalf: a pixel's centre at +0.5
// Even-odd filling, which is also the default mode of GDI's Polygon, so an outline that crosses
// itself fills alike on both paths.
constexpr int kFillAlternate = 0;

COLORREF colorOf(Drawing::Paint paint)
{
    const form::Rgb c = form::colour(paint);
    return RGB(c.r, c.g, c.b);
}

} // namespace

TDiagram::TDiagram(HWND backdrop, form::Language language)
{
    win::loadTypeface(L"SANS", language);
    const GdiPlus &plus = gdiPlus();
    // The third argument of startup may be null just because suppressBackgroundThread is FALSE;
    // suppressing that thread would require an output structure there. If startup fails the token
    // is put back to 0, and the shapes are filled by GDI.
    const GdiPlus::StartupInput input;
    if (plus.usable() && plus.startup(&m_gdiplus, &input, nullptr) != 0)
        m_gdiplus = 0;

    HINSTANCE instance = GetModuleHandleW(nullptr);
    // A STATIC without SS_NOTIFY is transparent to the mouse: a click falls through to the
    // backdrop. Its text is its name.
    m_window = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0,
                               backdrop, reinterpret_cast<HMENU>(INT_PTR(ids::diagram)), instance, nullptr);
    if (!m_window)
        win::fail(language, form::words::kNoDiagram);
    m_drawing.name = form::translate(language, form::words::kDiagram);
    SetWindowTextW(m_window, reinterpret_cast<const wchar_t *>(m_drawing.name.c_str()));
    // The sentence also as the text of a hidden window, where tools that read windows by
    // their messages find it; hidden, assistive technology does not read it twice.
    m_description = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, m_window,
                                    reinterpret_cast<HMENU>(INT_PTR(ids::diagramDescription)), instance, nullptr);
    // From here the STATIC's messages come to handleMessage first. The window still has no size,
    // and paint draws nothing until it is given one.
    win::subclass<&TDiagram::handleMessage>(m_window, this);
}

// The token is nonzero just when startup succeeded, so each successful start is paired with one
// shutdown. No GDI+ object may outlive it; paint deletes its brushes and its graphics object
// before it returns.
TDiagram::~TDiagram()
{
    if (m_gdiplus)
        gdiPlus().shutdown(m_gdiplus);
}

// Compares before it stores, so a call that brings the same shapes, labels and sentence costs no
// repaint and does not touch the accessible description. A new sentence alone still repaints.
void TDiagram::show(const form::Drawing &drawing)
{
    // Taken before m_drawing is overwritten; afterwards the two sentences would be equal.
    const bool described = drawing.description != m_drawing.description;
    if (drawing.shapes == m_drawing.shapes && drawing.labels == m_drawing.labels && !described)
        return;
    m_drawing = drawing;
    // No erasing is asked for, since paint covers the whole client area.
    InvalidateRect(m_window, nullptr, FALSE);
    if (!described)
        return;
    const std::wstring sentence(m_drawing.description.begin(), m_drawing.description.end());   // UTF-16 both
    SetWindowTextW(m_description, sentence.c_str());
    accessible::describeImage(m_window, reinterpret_cast<const wchar_t *>(m_drawing.name.c_str()),
                              sentence.c_str());
}

// Draws the whole client area whatever part was invalid. Everything goes to a memory bitmap first,
// so the black ground is not seen before the shapes and texts are on it.
void TDiagram::paint(HDC target)
{
    RECT client;
    GetClientRect(m_window, &client);
    if (client.right <= 0 || client.bottom <= 0)
        return;
    HDC dc = CreateCompatibleDC(target);
    // Made compatible with the target, not with dc: a fresh memory DC holds a monochrome bitmap,
    // and one made to match it would lose the colours.
    HBITMAP buffer = CreateCompatibleBitmap(target, client.right, client.bottom);
    HGDIOBJ oldBitmap = SelectObject(dc, buffer);
    // A new bitmap's contents are undefined, so the ground is filled before anything is drawn.
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

    // The room is the diagram's own size times the scale (the backdrop made it so); the
    // drawing stands centred in it should rounding leave a pixel over.
    const double scale = std::min(double(client.right) / m_drawing.width, double(client.bottom) / m_drawing.height);
    // Half of what is left over on each axis. A drawing of 100 by 50 in a room of 201 by 100 gets
    // the scale min(2.01, 2) = 2, so left is (201 - 200) / 2 = 0.5 and top is 0.
    const double left = (client.right - m_drawing.width * scale) / 2;
    const double top = (client.bottom - m_drawing.height * scale) / 2;

    const GdiPlus &plus = gdiPlus();
    void *graphics = nullptr;
    if (m_gdiplus && plus.createFromHDC(dc, &graphics) != 0)
        graphics = nullptr;
    if (graphics) {
        plus.setSmoothingMode(graphics, kSmoothingAntiAlias);
        plus.setPixelOffsetMode(graphics, kPixelOffsetHalf);
    }
    std::vector<GdiPlus::PointF> points;
    std::vector<POINT> pixels;
    for (const Drawing::Shape &shape : m_drawing.shapes) {
        const COLORREF colour = colorOf(shape.paint);
        if (graphics) {
            points.clear();
            // The fractions are kept, as antialiasing can show an edge that lies between two
            // pixels; the GDI path below has to round to whole ones.
            for (const Drawing::Point &p : shape.points)
                points.push_back({float(left + p.x * scale), float(top + p.y * scale)});
            void *brush = nullptr;
            // COLORREF holds red in its lowest byte while GDI+ wants alpha, red, green, blue from
            // the top down, so the bytes are placed anew. RGB(10, 20, 30) becomes 0xFF0A141E,
            // fully opaque.
            const DWORD argb = 0xFF000000u | (DWORD(GetRValue(colour)) << 16) | (DWORD(GetGValue(colour)) << 8)
                               | GetBValue(colour);
            // A shape whose brush cannot be made is left out, and the others are still drawn.
            if (plus.createSolidFill(argb, &brush) == 0) {
                plus.fillPolygon(graphics, brush, points.data(), int(points.size()), kFillAlternate);
                plus.deleteBrush(brush);
            }
            continue;
        }
        pixels.clear();
        for (const Drawing::Point &p : shape.points)
            pixels.push_back({LONG(std::lround(left + p.x * scale)), LONG(std::lround(top + p.y * scale))});
        HBRUSH brush = CreateSolidBrush(colour);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        // Without the null pen Polygon would also trace the outline in the DC's current pen.
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
        Polygon(dc, pixels.data(), int(pixels.size()));
        // Pen and brush are put back first, because a brush still selected into a DC must not be
        // deleted.
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(brush);
    }
    // The graphics object is finished with before GDI writes the labels into the same DC, so the
    // texts lie on top of the shapes.
    if (graphics)
        plus.deleteGraphics(graphics);

    // Texts: y is the baseline, size the em; Middle centres the advance on x, End ends it there.
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = nullptr;
    for (const Drawing::Label &label : m_drawing.labels) {
        LOGFONTW font{};
        // A negative height asks for the em size and not the taller line cell: size 12 at scale
        // 1.5 gives -18. The floor of 1 matters because 0 would mean the default height.
        font.lfHeight = -std::max(1, int(std::lround(label.size * scale)));
        font.lfWeight = FW_NORMAL;
        font.lfCharSet = DEFAULT_CHARSET;
        font.lfOutPrecision = OUT_TT_ONLY_PRECIS;
        font.lfQuality = ANTIALIASED_QUALITY;
        const std::u16string_view face = form::kDiagramTypeface;
        // The structure was zeroed above, which is what ends the name after the copied characters.
        // The name must therefore be shorter than the 32 characters of lfFaceName.
        std::copy(face.begin(), face.end(), font.lfFaceName);
        HFONT handle = CreateFontIndirectW(&font);
        HGDIOBJ previous = SelectObject(dc, handle);
        // Holds the DC's original font. It is selected again at the end of each turn, so that the
        // label's own font can be deleted.
        if (!oldFont)
            oldFont = previous;
        const UINT align = label.anchor == Drawing::Anchor::Middle ? TA_CENTER
                           : label.anchor == Drawing::Anchor::End  ? TA_RIGHT
                                                                   : TA_LEFT;
        // With TA_BASELINE the y given to TextOutW is the baseline, and the horizontal flag makes
        // x the left end, the centre or the right end, so no text has to be measured here.
        SetTextAlign(dc, align | TA_BASELINE | TA_NOUPDATECP);
        SetTextColor(dc, colorOf(label.paint));
        const std::wstring text(label.text.begin(), label.text.end());   // UTF-16 both
        TextOutW(dc, int(std::lround(left + label.x * scale)), int(std::lround(top + label.y * scale)), text.c_str(),
                 int(text.size()));
        SelectObject(dc, oldFont);
        DeleteObject(handle);
    }

    BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    // The bitmap has to leave the DC before it can be deleted.
    SelectObject(dc, oldBitmap);
    DeleteObject(buffer);
    DeleteDC(dc);
}

// The messages handled here are those where a STATIC's own behaviour would get in the way of the
// picture; the rest go on to the STATIC.
LRESULT TDiagram::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Claims the background as erased. Paint replaces every pixel, and clearing it first would
    // flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint marks the window as up to date, so the pair must run even when paint returns
        // early for an empty window; otherwise WM_PAINT would keep coming.
        HDC dc = BeginPaint(window, &ps);
        paint(dc);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

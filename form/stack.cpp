/*
 * Works out where the panel, the band under it and the optional diagram stand in a window, and
 * holds the page's one-column arrangement for smaller windows. stackRule() gives each face's
 * numbers, and stackOn() turns them into rectangles in one of two ways: one unit for the whole
 * stack, or a panel of given pixel size with only the diagram fitted to what is left. The page's
 * smallest unit also feeds wideLimit() and through it the media queries, so changing it moves both
 * the stack and the switch between arrangements.
 */
#include "form/stack.h"

#include "form/diagram.h"
#include "form/view.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace form {

// The margin is in pixels at 96 dpi, and the number after it divides the room's height, 0 for no
// such share. The fit is read only where the panel keeps its size, the smallest unit only where it
// scales.
StackRule stackRule(Face face)
{
    switch (face) {
    case Face::Desktop:
        return {8, 40, StackRule::Fit::Down, false, 0,
                "The desktop keeps a fortieth of the screen's height free, at least 8 px, so that the "
                "margin grows with a projector's large screen, and rounds the diagram down, so that it "
                "never reaches into the margin."};
    case Face::Windows:
        return {16, 0, StackRule::Fit::Nearest, false, 0,
                "carnot.exe keeps a fixed 16 px free, scaled with the system's DPI as every other "
                "pixel of it is, and rounds the diagram to the nearest pixel: the stack it has always "
                "shown, kept so that its screens stay as they are."};
    case Face::Page:
        break;
    }
    return {0, 0, StackRule::Fit::Exact, true, 0.85,
            "The page scales the panel and the band with the diagram, so that the three fill the "
            "window together as a projector shows them; its own margin is the browser's window."};
}

namespace {

// MulDiv's rounding, as carnot.exe scales its pixels: to the nearest, halves away from zero.
int scaledPixels(int pixels, int dpi)
{
    return int(std::lround(double(pixels) * dpi / 96));
}

} // namespace

// The panel's size and the band come in as pixels for the faces with a fixed panel. The scaling
// face takes the panel from the design instead and counts the band in design units.
Stack stackOn(Face face, Area room, int panelWidth, int panelHeight, int band, bool diagram, int dpi)
{
    const StackRule rule = stackRule(face);
    const double diagramWidth = Drawing::kWidth;
    const double diagramHeight = diagram ? Drawing::kHeight : 0;
    if (rule.panelScales) {
        // One unit for the whole stack, as large as lets it fit the window: the band is always
        // there (it holds the language menu), the diagram when shown.
        const double across = room.width / panel::kWidth;
        const double stackHeight = panel::kHeight + band + diagramHeight;   // the band in units here
        double unit = std::min(across, room.height / stackHeight);
        // With a diagram the unit may exceed what the height allows, but never what the width
        // allows. If the height gives 0.4 and the width 1.2, the unit is 0.85 and the stack runs
        // past the bottom; if the width gives 0.6, it is 0.6.
        if (diagram)
            unit = std::max(unit, std::min(across, rule.smallestUnit));
        const double width = panel::kWidth * unit;
        const double x = room.x + (room.width - width) / 2;
        // A stack taller than the room starts at its top edge, so that the overflow is all below.
        const double top = room.y + std::max(0.0, (room.height - stackHeight * unit) / 2);
        Stack s{unit, {x, top, width, panel::kHeight * unit}, {x, top + panel::kHeight * unit, width, band * unit}, {}};
        if (diagram)
            s.diagram = {x, s.band.y + s.band.height, width, diagramHeight * unit};
        return s;
    }

    const int roomWidth = int(room.width);
    const int roomHeight = int(room.height);
    const auto left = [&](int width) { return room.x + (roomWidth - width) / 2; };
    // Without a diagram the panel alone is centred and the band hangs below it, uncounted.
    if (!diagram) {
        const double top = room.y + (roomHeight - panelHeight) / 2;
        return {double(dpi) / 96, {left(panelWidth), top, double(panelWidth), double(panelHeight)},
                {left(panelWidth), top + panelHeight, double(panelWidth), double(band)}, {}};
    }
    int margin = scaledPixels(rule.margin, dpi);
    // The larger margin wins: at 96 dpi a desktop room 1080 high gives 1080 / 40 = 27 rather than
    // 8. The test also keeps a zero from being divided by.
    if (rule.marginPerHeight)
        margin = std::max(margin, roomHeight / rule.marginPerHeight);
    // One scale for both directions keeps the diagram's proportions. Where the margins, panel and
    // band leave no room it is 0, and the diagram gets an empty rectangle instead of a negative
    // size.
    const double scale = std::max(0.0, std::min(double(roomWidth - 2 * margin) / diagramWidth,
                                                double(roomHeight - 2 * margin - panelHeight - band) / diagramHeight));
    const auto fitted = [&](double size) {
        return rule.fit == StackRule::Fit::Down ? std::floor(size * scale) : double(std::lround(size * scale));
    };
    const int width = int(fitted(diagramWidth));
    const int height = int(fitted(diagramHeight));
    // The margin only limits the diagram's size; the stack is then centred as a whole.
    const double top = room.y + (roomHeight - panelHeight - band - height) / 2;
    return {double(dpi) / 96,
            {left(panelWidth), top, double(panelWidth), double(panelHeight)},
            {left(panelWidth), top + panelHeight, double(panelWidth), double(band)},
            {left(width), top + panelHeight + band, double(width), double(height)}};
}

// Rounded up, so that the panel and band at the smallest unit fit whole. The diagram's height is
// not counted.
WideLimit wideLimit()
{
    const double unit = stackRule(Face::Page).smallestUnit;
    return {int(std::ceil(panel::kWidth * unit)), int(std::ceil((panel::kHeight + band(Face::Page).height) * unit))};
}

namespace {

// A limit of 600 gives "599.98px", so that a fractional window width such as 599.5 still counts as
// below it.
std::string below(int pixels)
{
    return std::to_string(pixels - 1) + ".98px";
}

} // namespace

std::string oneColumnQuery()
{
    return "(max-width: " + below(wideLimit().width) + "), (max-height: " + below(wideLimit().height) + ")";
}

// The exact opposite of oneColumnQuery(): "or" becomes "and", and "at most" becomes "more than"
// the same bounds. One of the two matches at any size, so change them together.
std::string panelQuery()
{
    return "(width > " + below(wideLimit().width) + ") and (height > " + below(wideLimit().height) + ")";
}

// Width alone: a wide but low window matches oneColumnQuery() and not this.
std::string narrowQuery()
{
    return "(max-width: " + below(wideLimit().width) + ")";
}

// Built on the first call and shared afterwards. Each name stands in one block, since blockOf()
// returns the first that holds it.
const OneColumn &oneColumn()
{
    static const OneColumn column = {
        344, 712, 48, 0.93,
        {
            {16, 0, {"Image1"}},
            {16, -20, {"Label9"}},
            {-96, 16, {"Label16", "Label11", "Label12", "Label17", "Label10", "Label14", "Label18", "Label13",
                       "Label15", "Image2", "Image3", "Image4", "chkT1T2", "chkT1E", "chkT2E"}},
            {-383, 214, {"Label40", "Label29", "Label30", "Label39", "Label31", "Label32", "Label34", "Label35",
                         "Label28", "Label36", "Label27"}},
            {16, 147, {"Label3", "Label4", "txtT1", "Label7", "Label19", "Label20"}},
            {-208, 239, {"Label5", "Label6", "txtT2", "Label2", "Label21", "Label22"}},
            {-440, 331, {"Label1", "txtE", "Label8", "Label23"}},
            {-504, 326, {"Image21", "Image22"}},
            {-344, 0, {"Image5"}},
        }};
    return column;
}

// An unknown name throws, so a control left out of the table shows up at once.
const OneColumn::Block &OneColumn::blockOf(std::string_view name) const
{
    for (const Block &b : blocks) {
        if (std::find(b.members.begin(), b.members.end(), name) != b.members.end())
            return b;
    }
    throw std::logic_error("no block holds " + std::string(name));
}

// Widens the area sideways to cover its variant's captions; top and height stay. An area from 10
// to 30 with a caption from 25 to 65 becomes 55 wide.
panel::Rect captionArea(const panel::Control &area, const std::vector<panel::PlacedCaption> &captions)
{
    // The design's rows of each variant's caption: its words and the pieces they leave room for.
    static constexpr std::string_view kRows[][3] = {
        {"Label16", "Label11", "Label12"},   // cvT1T2
        {"Label17", "Label10", "Label14"},   // cvT1E
        {"Label18", "Label13", "Label15"},   // cvT2E
    };
    // The rows must stay in the order of the variant's values, which index them.
    const auto &rows = kRows[panel::variantOf(area.role)];
    panel::Rect r = area.rect;
    int right = r.x + r.width;
    for (const panel::PlacedCaption &c : captions) {
        if (std::find(std::begin(rows), std::end(rows), c.name) == std::end(rows))
            continue;
        const panel::Rect box = panel::box(c);
        right = std::max(right, box.x + box.width);
        r.x = std::min(r.x, box.x);
    }
    r.width = right - r.x;
    return r;
}

} // namespace form

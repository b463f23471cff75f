#pragma once

// Text dragged onto a field (from a word processor, a browser, another field): an OLE drop
// target that hands the text to a callback with the character position it was dropped at,
// so that it goes through the same paste rule as the clipboard. A standard edit control
// accepts no drops of its own.

#include <windows.h>
#include <oleidl.h>

#include <functional>
#include <string>

namespace drop {

struct Handlers {
    // Whether the field takes a drop now (the computed field does not).
    std::function<bool()> accepts;
    // The dropped text and the character index it was dropped at.
    std::function<void(const std::u16string &text, int at)> dropped;
};

// Registers the field as a drop target for as long as the window lives (OLE must be
// initialised on this thread).
void accept(HWND field, Handlers handlers);

} // namespace drop

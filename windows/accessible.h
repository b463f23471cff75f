#pragma once

// Czech names and descriptions for Narrator and NVDA on the standard controls (dynamic
// annotation through IAccPropServices), and the spoken announcement of a result.

#include <windows.h>

#include <string>

namespace accessible {

// Gives the control's client object a name and, when not empty, a description. Without the
// annotation service (an old or stripped Windows) the control keeps its standard name.
void describe(HWND control, const wchar_t *name, const wchar_t *description);

// Makes a control an image (a graphic) with the name and description, and tells assistive
// technology that the description changed.
void describeImage(HWND control, const wchar_t *name, const wchar_t *description);

// Marks a control as a polite live region, which the fallback of announce() uses.
void makeLiveRegion(HWND control);

// Says the text once: UI Automation's notification event from the field, where Windows has
// it (Windows 10 1709 and later); otherwise the live region's text changes and Windows
// reports the change. The live region always holds the last text said.
void announce(HWND field, HWND liveRegion, const std::wstring &text);

} // namespace accessible

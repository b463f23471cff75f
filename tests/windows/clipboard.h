#pragma once
// The Windows tests' copy: text put on the clipboard as another program would put it, for a
// paste to take. Waits a second at most for whoever has the clipboard open to let go of it.
#include <windows.h>

#include <cstring>
#include <string>

inline void setClipboard(const std::wstring &text)
{
    for (int i = 0; i < 50 && !OpenClipboard(nullptr); ++i)
        Sleep(20);
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

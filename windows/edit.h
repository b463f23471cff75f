#pragma once

// TEdit: a standard EDIT control that decides nothing about its text. Every piece of typing
// (a key's character, a surrogate pair, an input method's commit; control characters such
// as Backspace, Enter and Ctrl with a letter included) goes to OnKeyPress instead of into
// the field; every paste (WM_PASTE from the context menu or a tool, Shift+Insert) and every
// drop goes to OnPaste; any other change of its text that the program did not write itself
// (WM_SETTEXT from another program or UI Automation, EM_REPLACESEL, the context menu's
// Delete or Cut) comes out as OnChange once the field holds it; editedItself() tells an edit
// of the field's own (the Delete key, Cut, the context menu's Delete) from a write. The owner then writes back
// what its rules made of it with write(). Undo is refused: it would bring back a text that
// never went through the rules.

#include "windows/platform.h"

#include <functional>
#include <string>
#include <string_view>

namespace controls {

class TEdit
{
public:
    TEdit(HWND parent, int id);
    TEdit(const TEdit &) = delete;
    TEdit &operator=(const TEdit &) = delete;

    HWND handle() const { return m_window; }

    std::u16string text() const;
    // Where the selection starts (the caret when nothing is selected) and how long it is.
    int selectionStart() const;
    int selectionLength() const;
    void select(int from, int to);

    // Shows a text the owner's rules produced; raises no OnChange.
    void write(std::u16string_view text);

    // EN_CHANGE, which the parent receives: hands it to OnChange unless the program itself
    // is writing or an input method is composing in the field.
    void changed();
    // Whether the change that OnChange reports is the field's own edit at its caret, which
    // the owner takes as the desktop takes Delete, rather than a new text from outside.
    bool editedItself() const { return m_editing; }

    std::function<void(TEdit &sender, std::u16string_view typed)> OnKeyPress;
    std::function<void(TEdit &sender, std::u16string_view text)> OnPaste;
    std::function<void(TEdit &sender)> OnChange;
    // An input method wrote its composition into the field: the owner shows its own text
    // again (write), as if the composition had never been there.
    std::function<void(TEdit &sender)> OnRestore;

private:
    LRESULT onMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT composition(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT ownEdit(UINT message, WPARAM wParam, LPARAM lParam);
    void pasteClipboard();
    void keyPress(std::u16string_view typed);

    HWND m_window = nullptr;
    wchar_t m_highSurrogate = 0;
    bool m_writing = false;
    bool m_composing = false;
    bool m_editing = false;
    DWORD m_compositionStart = 0;
    DWORD m_compositionEnd = 0;
};

} // namespace controls

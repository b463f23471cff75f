#include "windows/edit.h"

#include "form/rules.h"
#include "windows/drop.h"

#include <imm.h>

namespace controls {

TEdit::TEdit(HWND parent, int id)
{
    m_window = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL,
                               0, 0, 0, 0, parent, reinterpret_cast<HMENU>(INT_PTR(id)), nullptr, nullptr);
    SendMessageW(m_window, EM_LIMITTEXT, form::kMaxLength, 0);
    win::subclass<&TEdit::onMessage>(m_window, this);
    drop::accept(m_window, {[this] { return !(GetWindowLongPtrW(m_window, GWL_STYLE) & ES_READONLY); },
                            [this](const std::u16string &text, int at) {
                                select(at, at);
                                if (OnPaste)
                                    OnPaste(*this, text);
                            }});
}

std::u16string TEdit::text() const
{
    std::wstring text(std::size_t(GetWindowTextLengthW(m_window)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(m_window, text.data(), int(text.size()))));
    return {text.begin(), text.end()};   // wchar_t is UTF-16 on Windows
}

int TEdit::selectionStart() const
{
    DWORD start = 0;
    SendMessageW(m_window, EM_GETSEL, WPARAM(&start), 0);
    return int(start);
}

int TEdit::selectionLength() const
{
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(m_window, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    return int(end) - int(start);
}

void TEdit::select(int from, int to)
{
    SendMessageW(m_window, EM_SETSEL, WPARAM(from), LPARAM(to));
}

void TEdit::write(std::u16string_view text)
{
    const bool was = m_writing;
    m_writing = true;
    const std::wstring wide(text.begin(), text.end());
    SetWindowTextW(m_window, wide.c_str());
    SendMessageW(m_window, EM_EMPTYUNDOBUFFER, 0, 0);
    m_writing = was;
}

void TEdit::changed()
{
    if (!m_writing && !m_composing && OnChange)
        OnChange(*this);
}

void TEdit::keyPress(std::u16string_view typed)
{
    if (OnKeyPress)
        OnKeyPress(*this, typed);
}

void TEdit::pasteClipboard()
{
    if (!OpenClipboard(m_window))
        return;
    std::u16string text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto *chars = static_cast<const char16_t *>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    if (OnPaste)
        OnPaste(*this, text);
}

LRESULT TEdit::onMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE: {
        // Enter and Escape are keys for the field (where they are refused), not the
        // dialog's default and cancel buttons.
        LRESULT code = DefSubclassProc(window, message, wParam, lParam);
        if (lParam && (wParam == VK_RETURN || wParam == VK_ESCAPE))
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_CHAR:
    case WM_IME_CHAR: {
        // A character beyond the Basic Multilingual Plane comes in two messages; it is
        // one piece of typing. Control characters are typing too (Ctrl+A is 1, Ctrl+H is
        // Backspace): the owner's rules decide about them, not the field's shortcuts.
        const auto c = wchar_t(wParam);
        if (IS_HIGH_SURROGATE(c)) {
            m_highSurrogate = c;
            return 0;
        }
        std::u16string typed;
        if (IS_LOW_SURROGATE(c) && m_highSurrogate)
            typed += char16_t(m_highSurrogate);
        m_highSurrogate = 0;
        typed += char16_t(c);
        keyPress(typed);
        return 0;
    }
    case WM_KEYDOWN: {
        const bool shift = GetKeyState(VK_SHIFT) < 0;
        const bool control = GetKeyState(VK_CONTROL) < 0;
        const bool alt = GetKeyState(VK_MENU) < 0;
        if (wParam == VK_INSERT && shift && !control) {
            SendMessageW(window, WM_PASTE, 0, 0);
            return 0;
        }
        if (wParam == VK_DELETE && shift && !control) {
            SendMessageW(window, WM_CUT, 0, 0);
            return 0;
        }
        // Ctrl with a letter types a control character (WM_CHAR follows), which the rules
        // refuse; the field's own shortcut for it must not act first.
        if (control && !alt && wParam >= 'A' && wParam <= 'Z')
            return 0;
        if (wParam == VK_DELETE)
            return ownEdit(message, wParam, lParam);
        break;   // the arrows and the rest: the field moves its caret
    }
    case WM_CUT:
    case WM_CLEAR:
        return ownEdit(message, wParam, lParam);
    case WM_PASTE:
        pasteClipboard();
        return 0;
    case WM_UNDO:
    case EM_UNDO:
    case EM_CANUNDO:
        return 0;
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_ENDCOMPOSITION:
        return composition(message, wParam, lParam);
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

// Delete and Cut edit the field at its caret; the owner learns the new text and the caret
// (the text's difference from the old one alone cannot say which of two equal digits went).
LRESULT TEdit::ownEdit(UINT message, WPARAM wParam, LPARAM lParam)
{
    m_editing = true;
    const LRESULT result = DefSubclassProc(m_window, message, wParam, lParam);
    m_editing = false;
    return result;
}

// The composition shows in the field while it lasts; its commit goes through OnKeyPress as
// one piece of typing, typed where the composition began.
LRESULT TEdit::composition(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_IME_STARTCOMPOSITION:
        m_composing = true;
        SendMessageW(m_window, EM_GETSEL, WPARAM(&m_compositionStart), LPARAM(&m_compositionEnd));
        break;
    case WM_IME_COMPOSITION:
        if (lParam & GCS_RESULTSTR) {
            std::u16string committed;
            if (HIMC context = ImmGetContext(m_window)) {
                const LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
                if (bytes > 0) {
                    committed.resize(std::size_t(bytes) / sizeof(char16_t));
                    ImmGetCompositionStringW(context, GCS_RESULTSTR, committed.data(), DWORD(bytes));
                }
                ImmReleaseContext(m_window, context);
            }
            if (OnRestore)
                OnRestore(*this);
            select(int(m_compositionStart), int(m_compositionEnd));
            if (!committed.empty())
                keyPress(committed);
            if (lParam & GCS_COMPSTR)
                return DefSubclassProc(m_window, message, wParam, lParam & ~LPARAM(GCS_RESULTSTR));
            return 0;
        }
        break;
    case WM_IME_ENDCOMPOSITION: {
        const LRESULT result = DefSubclassProc(m_window, message, wParam, lParam);
        m_composing = false;
        if (OnRestore)
            OnRestore(*this);   // a composition given up leaves what the field held
        return result;
    }
    default:
        break;
    }
    return DefSubclassProc(m_window, message, wParam, lParam);
}

} // namespace controls

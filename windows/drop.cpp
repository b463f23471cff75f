/*
 * Lets an edit field take dragged text through OLE. Entering the field settles once whether the
 * data offers Unicode text, and the later calls of that drag reuse the answer, while the field's
 * own consent is asked again at each step. A drop copies the text out, turns the mouse position
 * into a character index and passes both to the owner's handler, which does the inserting.
 */
#include "windows/drop.h"

namespace drop {

namespace {

class Target final : public IDropTarget
{
public:
    Target(HWND field, Handlers handlers)
        : m_field(field), m_handlers(std::move(handlers))
    {
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **object) override
    {
        if (iid == IID_IUnknown || iid == IID_IDropTarget) {
            *object = static_cast<IDropTarget *>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&m_references)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is kept in a local because the object, and its member with it, may be gone by
        // the return.
        const LONG left = InterlockedDecrement(&m_references);
        if (left == 0)
            delete this;
        return ULONG(left);
    }

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject *data, DWORD, POINTL, DWORD *effect) override
    {
        // Only asks whether the format is on offer; the text itself is fetched in Drop().
        FORMATETC format = textFormat();
        m_acceptable = data && data->QueryGetData(&format) == S_OK;
        *effect = wanted();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD *effect) override
    {
        *effect = wanted();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject *data, DWORD, POINTL point, DWORD *effect) override
    {
        *effect = wanted();
        if (*effect == DROPEFFECT_NONE)
            return S_OK;
        FORMATETC format = textFormat();
        STGMEDIUM medium{};
        if (FAILED(data->GetData(&format, &medium))) {
            *effect = DROPEFFECT_NONE;
            return S_OK;
        }
        std::u16string text;
        if (const auto *chars = static_cast<const char16_t *>(GlobalLock(medium.hGlobal))) {
            // Copies up to the terminating null, so the text outlives the medium released below.
            text = chars;
            GlobalUnlock(medium.hGlobal);
        }
        ReleaseStgMedium(&medium);
        POINT at{point.x, point.y};
        // OLE reports the point in screen coordinates, but EM_CHARFROMPOS expects the field's
        // client coordinates. Its answer holds the character index in the low word.
        ScreenToClient(m_field, &at);
        const LRESULT position = SendMessageW(m_field, EM_CHARFROMPOS, 0, MAKELPARAM(at.x, at.y));
        SetFocus(m_field);
        m_handlers.dropped(text, int(LOWORD(position)));
        return S_OK;
    }

private:
    static FORMATETC textFormat() { return {CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }
    // A copy, never a move: the text stays where it came from.
    DWORD wanted() const { return m_acceptable && m_handlers.accepts() ? DROPEFFECT_COPY : DROPEFFECT_NONE; }

    // Starts at one for the creator. In accept(), registration raises it to two and Release()
    // brings it back to one, held by OLE; if registration fails, that Release() deletes the
    // target.
    LONG m_references = 1;
    HWND m_field;
    Handlers m_handlers;
    bool m_acceptable = false;
};

} // namespace

void accept(HWND field, Handlers handlers)
{
    auto *target = new Target(field, std::move(handlers));
    RegisterDragDrop(field, target);   // holds its own reference while registered
    target->Release();
}

} // namespace drop

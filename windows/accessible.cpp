/*
 * Annotates controls for screen readers and has a result spoken. The functions that name, describe
 * or mark a control share one annotation service, made at the first use; announce() writes the
 * live region's text, tries a UI Automation notification, and raises a WinEvent when that fails.
 * COM must be initialised on the thread before the first annotation, because a service that could
 * not be made then is not tried again.
 */
#include "windows/accessible.h"

#include "windows/platform.h"

#include <initguid.h>
#include <oleacc.h>

namespace accessible {

namespace {

// UI Automation's LiveSetting property, which annotation can set on a Win32 control.
DEFINE_GUID(kLiveSettingProperty, 0xc12bcd8e, 0x2a8e, 0x4950, 0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb);
constexpr int kPolite = 1;
constexpr DWORD kLiveRegionChanged = 0x8019;   // EVENT_OBJECT_LIVEREGIONCHANGED

// uiautomationcore.dll's entry points, looked up at run time: the notification event came
// with Windows 10 1709, and the program starts on older versions too.
struct Uia {
    using HostProviderFromHwnd = HRESULT(WINAPI *)(HWND, IUnknown **);
    using RaiseNotificationEvent = HRESULT(WINAPI *)(IUnknown *, int, int, BSTR, BSTR);
    HostProviderFromHwnd hostProvider = nullptr;
    RaiseNotificationEvent raiseNotification = nullptr;

    Uia()
    {
        // The module is not freed, so both pointers stay valid for the life of the process. An
        // entry point this Windows lacks comes back null, which notify() checks before it calls
        // either.
        HMODULE core = LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!core)
            return;
        hostProvider = reinterpret_cast<HostProviderFromHwnd>(
                reinterpret_cast<void *>(GetProcAddress(core, "UiaHostProviderFromHwnd")));
        raiseNotification = reinterpret_cast<RaiseNotificationEvent>(
                reinterpret_cast<void *>(GetProcAddress(core, "UiaRaiseNotificationEvent")));
    }
};

const Uia &uia()
{
    static const Uia instance;
    return instance;
}

IAccPropServices *services()
{
    // Runs once and keeps a failure as well: after a null result each later call returns null too,
    // and the callers skip their annotation.
    static IAccPropServices *instance = [] {
        IAccPropServices *made = nullptr;
        if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IAccPropServices, reinterpret_cast<void **>(&made))))
            made = nullptr;
        return made;
    }();
    return instance;
}

bool notify(HWND field, const std::wstring &text)
{
    const Uia &api = uia();
    if (!api.hostProvider || !api.raiseNotification)
        return false;
    win::Com<IUnknown> provider;
    if (FAILED(api.hostProvider(field, provider.put())) || !provider)
        return false;
    constexpr int kindOther = 4;               // NotificationKind_Other
    constexpr int processingMostRecent = 3;    // NotificationProcessing_MostRecent
    BSTR words = SysAllocString(text.c_str());
    // Each announcement carries the same activity id, so under most-recent processing a newer
    // result can replace one still waiting to be spoken.
    BSTR activity = SysAllocString(L"carnot.result");
    const HRESULT said = api.raiseNotification(provider.get(), kindOther, processingMostRecent, words, activity);
    SysFreeString(activity);
    SysFreeString(words);
    return SUCCEEDED(said);
}

} // namespace

void describe(HWND control, const wchar_t *name, const wchar_t *description)
{
    IAccPropServices *annotate = services();
    if (!annotate)
        return;
    annotate->SetHwndPropStr(control, DWORD(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME, name);
    // A null or empty description leaves an earlier one in place; it does not clear it.
    if (description && *description)
        annotate->SetHwndPropStr(control, DWORD(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_DESCRIPTION,
                                 description);
}

void describeImage(HWND control, const wchar_t *name, const wchar_t *description)
{
    describe(control, name, description);
    if (IAccPropServices *annotate = services()) {
        VARIANT role;
        VariantInit(&role);
        role.vt = VT_I4;
        role.lVal = ROLE_SYSTEM_GRAPHIC;
        annotate->SetHwndProp(control, DWORD(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_ROLE, role);
    }
    // Comes after the annotations, so that a client which answers the event by reading the control
    // finds the new values.
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}

void makeLiveRegion(HWND control)
{
    IAccPropServices *annotate = services();
    if (!annotate)
        return;
    VARIANT polite;
    VariantInit(&polite);
    polite.vt = VT_I4;
    polite.lVal = kPolite;
    annotate->SetHwndProp(control, DWORD(OBJID_CLIENT), CHILDID_SELF, kLiveSettingProperty, polite);
}

void announce(HWND field, HWND liveRegion, const std::wstring &text)
{
    // Set before either event: the WinEvent carries no text, and its listener reads the words from
    // the control.
    SetWindowTextW(liveRegion, text.c_str());
    if (!notify(field, text))
        NotifyWinEvent(kLiveRegionChanged, liveRegion, OBJID_CLIENT, CHILDID_SELF);
}

} // namespace accessible

/*
 * Turns the resources built into the program into GDI bitmaps and process-private fonts, and
 * carries text between UTF-8, UTF-16 and the error box. Pictures and typefaces both get their
 * bytes from resourceBytes. Failures travel as std::runtime_error holding UTF-8, thrown by fail
 * (translated) or check (a fixed label and the HRESULT), until formProc or subclassProc widens the
 * text and hands it to showError. COM must already be initialised on the calling thread when
 * decodePicture runs, since nothing here does it.
 */
#include "windows/platform.h"

#include <wincodec.h>

#include <cstdio>
#include <stdexcept>

namespace win {

namespace {

// The imaging factory of Windows 7 and later (the first one, which every version has).
constexpr CLSID kImagingFactory = {0xcacaf262, 0x9370, 0x4615, {0xa1, 0x3b, 0x9f, 0x55, 0x39, 0xda, 0x4c, 0x0a}};

} // namespace

std::wstring applicationTitle()
{
    wchar_t path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, path, DWORD(std::size(path)));
    std::wstring name(path, length);
    const auto slash = name.find_last_of(L"\\/");
    if (slash != std::wstring::npos)
        name.erase(0, slash + 1);
    // The first full stop counts, not the last: "carnot.test.exe" becomes "carnot".
    const auto dot = name.find(L'.');
    if (dot != std::wstring::npos)
        name.erase(dot);
    // Skips names of zero or one character: there is nothing to lower, and for an empty name
    // size() - 1 would wrap round.
    if (name.size() > 1)
        CharLowerBuffW(name.data() + 1, DWORD(name.size() - 1));
    return name;
}

std::wstring widen(std::string_view utf8)
{
    // The conversion call treats a length of zero as an error, so empty text returns early.
    if (utf8.empty())
        return {};
    // The first call only measures. The byte count is passed explicitly, so no terminator is
    // counted: the two bytes of "č" give a length of 1.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring text(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), text.data(), length);
    return text;
}

std::string narrow(std::wstring_view utf16)
{
    if (utf16.empty())
        return {};
    // For CP_UTF8 the last two arguments, the default character and its flag, must be null or the
    // call fails.
    const int length = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), nullptr, 0, nullptr, nullptr);
    std::string text(std::size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), text.data(), length, nullptr, nullptr);
    return text;
}

std::wstring say(form::Language language, const form::Message &message, std::initializer_list<form::Value> values)
{
    const std::u16string text = form::fill(form::translate(language, message), values);
    return {text.begin(), text.end()};   // wchar_t is UTF-16 on Windows
}

void fail(form::Language language, const form::Message &message, std::initializer_list<form::Value> values)
{
    throw std::runtime_error(narrow(say(language, message, values)));
}

void showError(HWND owner, const std::wstring &message)
{
    MessageBoxW(owner, message.c_str(), applicationTitle().c_str(), MB_OK | MB_ICONERROR);
}

void check(HRESULT result, const char *what)
{
    if (FAILED(result)) {
        char text[160];
        // snprintf cuts the text at 159 characters, so a very long label would lose the code at
        // its end.
        std::snprintf(text, sizeof text, "%s (0x%08lX)", what, static_cast<unsigned long>(result));
        throw std::runtime_error(text);
    }
}

// The view points straight into the loaded module: nothing is copied or freed, and it stays valid
// while the program runs.
std::string_view resourceBytes(const wchar_t *name, const wchar_t *type, form::Language language)
{
    HRSRC found = FindResourceW(nullptr, name, type);
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    const void *data = loaded ? LockResource(loaded) : nullptr;
    if (!data) {
        // The message shows the name as text, so callers pass a real string here, not a
        // MAKEINTRESOURCE number.
        const std::u16string shown(name, name + lstrlenW(name));
        fail(language, form::words::kMissingResource, {{u"name", shown}});
    }
    return {static_cast<const char *>(data), SizeofResource(nullptr, found)};
}

// The caller owns the returned bitmap, as Picture has no destructor to delete it.
Picture decodePicture(const wchar_t *resource, form::Language language)
{
    const std::string_view bytes = resourceBytes(resource, MAKEINTRESOURCEW(10) /* RT_RCDATA */, language);
    Com<IWICImagingFactory> factory;
    check(CoCreateInstance(kImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                           factory.putVoid()),
          "Windows Imaging Component");
    Com<IWICStream> stream;
    check(factory->CreateStream(stream.put()), "WIC stream");
    // The stream reads this memory in place without copying it, which works because resource bytes
    // outlive the stream.
    check(stream->InitializeFromMemory(reinterpret_cast<BYTE *>(const_cast<char *>(bytes.data())),
                                       DWORD(bytes.size())),
          "WIC stream");
    Com<IWICBitmapDecoder> decoder;
    check(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                           decoder.put()),
          "picture decoder");
    Com<IWICBitmapFrameDecode> frame;
    check(decoder->GetFrame(0, frame.put()), "picture frame");
    Com<IWICFormatConverter> converter;
    check(factory->CreateFormatConverter(converter.put()), "picture converter");
    // Four bytes per pixel match the 32-bit bitmap below and leave the rows without padding.
    check(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone,
                                nullptr, 0.0, WICBitmapPaletteTypeCustom),
          "picture converter");
    UINT width = 0;
    UINT height = 0;
    check(converter->GetSize(&width, &height), "picture size");

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = LONG(width);
    info.bmiHeader.biHeight = -LONG(height);   // top-down, as WIC gives the rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    Picture picture;
    picture.bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!picture.bitmap)
        fail(language, form::words::kNoPictureMemory);
    // The stride is width * 4: a 100 by 50 picture has rows of 400 bytes and 20000 bytes in all.
    check(converter->CopyPixels(nullptr, width * 4, width * height * 4, static_cast<BYTE *>(bits)),
          "picture pixels");
    picture.width = int(width);
    picture.height = int(height);
    return picture;
}

void drawPicture(HDC dc, const Picture &picture, int x, int y, int dpi)
{
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, picture.bitmap);
    const int width = scaled(picture.width, dpi);
    const int height = scaled(picture.height, dpi);
    // At 96 dpi the pixels are copied unchanged; at 144 dpi a width of 200 becomes 300 and is
    // stretched.
    if (width == picture.width && height == picture.height) {
        BitBlt(dc, x, y, width, height, source, 0, 0, SRCCOPY);
    } else {
        SetStretchBltMode(dc, HALFTONE);
        // HALFTONE requires the brush origin to be set again after the mode is chosen, or brushes
        // can be misaligned.
        SetBrushOrgEx(dc, 0, 0, nullptr);
        StretchBlt(dc, x, y, width, height, source, 0, 0, picture.width, picture.height, SRCCOPY);
    }
    // The bitmap must leave the DC before the DC is deleted; a bitmap can be selected into only
    // one DC at a time.
    SelectObject(source, old);
    DeleteDC(source);
}

void loadTypefaces(form::Language language)
{
    for (const wchar_t *name : {L"NARROW", L"SERIF", L"SERIFITALIC"})
        loadTypeface(name, language);
}

void loadTypeface(const wchar_t *name, form::Language language)
{
    const std::string_view font = resourceBytes(name, MAKEINTRESOURCEW(10), language);
    DWORD count = 0;
    // The returned handle is only tested, not kept, so the font stays available until the process
    // ends. The call demands a place for the count, which is not used afterwards.
    if (!AddFontMemResourceEx(const_cast<char *>(font.data()), DWORD(font.size()), nullptr, &count))
        fail(language, form::words::kNoTypeface);
}

int dpiOf(HWND window)
{
    // Windows 10 1607 and later know each monitor's scale; before that, the system's.
    using GetDpiForWindowFn = UINT(WINAPI *)(HWND);
    // Looked up once at run time, because a direct import would stop the program from starting on
    // a Windows without this function.
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
            reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow && window) {
        // Zero means the window handle was not valid; the screen's value below then serves, as it
        // does for a null window.
        if (const UINT dpi = getDpiForWindow(window))
            return int(dpi);
    }
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // A dpi of zero would make scaled() shrink every size to nothing, so 96 stands in.
    return dpi > 0 ? dpi : 96;
}

} // namespace win

// Reads a program's version information back through Windows's own API, as Explorer's
// properties show it: for each language the Translation value lists, its code page and the
// strings of its StringFileInfo block, one line each, as UTF-8 into a file:
//   0405 04b0 FileDescription=... ProductName=... CompanyName=... FileVersion=...
// Usage: versioninfo.exe PROGRAM OUTPUT
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string utf8(const wchar_t *text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 3)
        return 2;
    const DWORD size = GetFileVersionInfoSizeW(argv[1], nullptr);
    std::vector<unsigned char> data(size);
    if (size == 0 || !GetFileVersionInfoW(argv[1], 0, size, data.data()))
        return 3;
    struct Translation {
        WORD language;
        WORD codepage;
    };
    Translation *translations = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void **>(&translations), &length))
        return 4;
    FILE *out = _wfopen(argv[2], L"wb");
    if (!out)
        return 5;
    for (UINT i = 0; i < length / sizeof(Translation); ++i) {
        std::fprintf(out, "%04x %04x", translations[i].language, translations[i].codepage);
        for (const wchar_t *name : {L"FileDescription", L"ProductName", L"CompanyName", L"FileVersion"}) {
            wchar_t path[64];
            swprintf(path, 64, L"\\StringFileInfo\\%04x%04x\\%ls", translations[i].language, translations[i].codepage,
                     name);
            wchar_t *value = nullptr;
            UINT chars = 0;
            const bool found = VerQueryValueW(data.data(), path, reinterpret_cast<void **>(&value), &chars) && chars > 0;
            std::fprintf(out, " %s=%s", utf8(name).c_str(), found ? utf8(value).c_str() : "");
        }
        std::fputc('\n', out);
    }
    std::fclose(out);
    return 0;
}

// Preloaded into the program for its runs as a native Wayland client. There EGL loads Mesa's
// driver (swrast_dri.so and its kin) at the start and unloads it at the end, and the driver
// keeps a buffer for the process's life in its static data. Once the driver is unmapped,
// LeakSanitizer no longer sees that pointer, reports the buffer as lost and cannot even
// name whose it was ("<unknown module>"). Here a driver being closed is first pinned
// (RTLD_NODELETE), so it stays mapped until the exit: what it still points to is not
// reported, and what it really loses is reported under its own name. Every other library
// is closed as usual.
#include <dlfcn.h>
#include <link.h>

#include <cstring>

extern "C" int dlclose(void *handle)
{
    static const auto next = reinterpret_cast<int (*)(void *)>(dlsym(RTLD_NEXT, "dlclose"));
    link_map *library = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &library) == 0 && library && library->l_name) {
        const char *name = library->l_name;
        const std::size_t length = std::strlen(name);
        constexpr char kDriver[] = "_dri.so";
        if (length >= sizeof kDriver - 1 && std::strcmp(name + length - (sizeof kDriver - 1), kDriver) == 0)
            dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return next(handle);
}

// Preloaded into the program for its runs as a native Wayland client: there EGL loads Mesa's
// driver at the start and unloads it at the end, and the driver keeps a buffer for the
// process's life in its static data. Once the driver is unmapped, LeakSanitizer no longer
// sees that pointer, reports the buffer as lost and cannot even name whose it was
// ("<unknown module>"). With dlclose doing nothing, every library loaded at run time stays
// mapped until the exit: what it still points to is not reported, and what it really loses
// is reported under its own name.
extern "C" int dlclose(void *)
{
    return 0;
}

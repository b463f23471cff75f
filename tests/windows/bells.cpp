// Counts the X server's bells: carnot.exe's refusal tone is MessageBeep, which Wine rings
// as an X bell, and XKB tells every client that asks of each bell rung on the display.
// Writes the number rung since it started to a file (replaced whole, so that a reader
// never sees half a number), once at start and again whenever bells arrive.
// Usage: bells <file>   (runs until killed)

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void save(const std::string &path, unsigned long count)
{
    const std::string temporary = path + ".new";
    FILE *file = std::fopen(temporary.c_str(), "w");
    if (!file) {
        std::perror(temporary.c_str());
        std::exit(1);
    }
    std::fprintf(file, "%lu\n", count);
    std::fclose(file);
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bells <file>\n");
        return 2;
    }
    int opcode = 0;
    int xkbEvent = 0;
    int error = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    Display *display = XkbOpenDisplay(nullptr, &xkbEvent, &error, &major, &minor, &opcode);
    if (!display) {
        std::fprintf(stderr, "bells: no X display with XKB\n");
        return 1;
    }
    XkbSelectEvents(display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    XSync(display, False);
    unsigned long count = 0;
    save(argv[1], count);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == xkbEvent && reinterpret_cast<XkbAnyEvent *>(&event)->xkb_type == XkbBellNotify)
            ++count;
        // Bells that came together are written together.
        if (XPending(display) == 0)
            save(argv[1], count);
    }
}

// Counts the X server's bells: carnot.exe's refusal tone is MessageBeep, which Wine rings
// as an X bell, and XKB tells every client that asks of each bell rung on the display.
// Writes the number rung since it started to a file (replaced whole, so that a reader
// never sees half a number), once at start and again whenever bells arrive.
//
// Wine rings every MessageBeep as the same X bell, whatever sound it asks for. To tell the
// refusal tone (MessageBeep(MB_OK)) from the right answer's chime (MB_ICONASTERISK), give
// the Wine log of the programs under test, written with WINEDEBUG=+relay and Wine's
// RelayInclude set to user32.MessageBeep: each call stands there, with its sound, before
// its bell reaches the X server. Each bell is then named by the next call in the log, and
// the file holds three numbers: all the bells, the refusal tones and the chimes among them.
// Usage: bells <file> [<wine relay log>]   (runs until killed)

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

namespace {

struct Count {
    unsigned long bells = 0;
    unsigned long refusals = 0;
    unsigned long chimes = 0;
};

// The sounds of the MessageBeep calls the log has gained since it was last read, in order.
class RelayLog
{
public:
    explicit RelayLog(const char *path) : m_path(path) {}

    void read(std::deque<unsigned long> &sounds)
    {
        FILE *file = std::fopen(m_path.c_str(), "rb");
        if (!file)
            return;
        std::fseek(file, long(m_offset), SEEK_SET);
        char buffer[4096];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
            m_offset += got;
            m_pending.append(buffer, got);
        }
        std::fclose(file);
        // Only whole lines: the last one may still be being written.
        std::size_t start = 0;
        for (std::size_t end; (end = m_pending.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = m_pending.substr(start, end - start);
            static constexpr char call[] = "Call user32.MessageBeep(";
            const std::size_t at = line.find(call);
            if (at != std::string::npos)
                sounds.push_back(std::strtoul(line.c_str() + at + std::strlen(call), nullptr, 16));
        }
        m_pending.erase(0, start);
    }

private:
    std::string m_path;
    std::size_t m_offset = 0;
    std::string m_pending;
};

void save(const std::string &path, const Count &count, bool named)
{
    const std::string temporary = path + ".new";
    FILE *file = std::fopen(temporary.c_str(), "w");
    if (!file) {
        std::perror(temporary.c_str());
        std::exit(1);
    }
    if (named)
        std::fprintf(file, "%lu %lu %lu\n", count.bells, count.refusals, count.chimes);
    else
        std::fprintf(file, "%lu\n", count.bells);
    std::fclose(file);
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: bells <file> [<wine relay log>]\n");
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
    constexpr unsigned long kOk = 0x0;             // MB_OK: the refusal tone
    constexpr unsigned long kAsterisk = 0x40;      // MB_ICONASTERISK: the chime
    const bool named = argc == 3;
    RelayLog log(named ? argv[2] : "");
    std::deque<unsigned long> sounds;
    Count count;
    save(argv[1], count, named);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == xkbEvent && reinterpret_cast<XkbAnyEvent *>(&event)->xkb_type == XkbBellNotify) {
            ++count.bells;
            if (named) {
                if (sounds.empty())
                    log.read(sounds);
                // A bell with no call in the log (another program's) is neither.
                if (!sounds.empty()) {
                    count.refusals += sounds.front() == kOk;
                    count.chimes += sounds.front() == kAsterisk;
                    sounds.pop_front();
                }
            }
        }
        // Bells that came together are written together.
        if (XPending(display) == 0)
            save(argv[1], count, named);
    }
}

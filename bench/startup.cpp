// Start-up time and memory of a program against its floor, watched from outside through the
// X server, so that nothing inside the measured programs has to cooperate:
//   startup [--runs N] [--deadline S] [--at-paint COMMAND] PROGRAM FLOOR
// For a profile up to the first paint, PROGRAM and FLOOR may be scripts that exec the program
// under a profiler; --at-paint runs COMMAND with the process id appended once the panel
// shows painted (callgrind_control --dump, say), and --deadline gives a slow profiler more
// than the 30 seconds a run may take.
// Each run starts the program, takes the time from the exec to the moment the 688 x 376
// panel is mapped and shows its painted face (a pixel of the panel's colour and a white
// pixel inside the first edit field, read back from the screen), then reads the resident
// memory one second later and ends the program. Runs alternate between the two programs,
// in the order ABBA, so that a slow patch of a shared machine falls on both; the medians
// and their ratio are printed last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::chrono::seconds g_deadline{30};
std::string g_atPaint;

constexpr int kPanelWidth = 688;
constexpr int kPanelHeight = 376;
constexpr unsigned long kPanelColour = 0xF7F7EF;   // RGB 247, 247, 239 on a 24-bit screen
constexpr unsigned long kFieldColour = 0xFFFFFF;
// Both pixels lie where no caption or control other than the field covers the panel.
constexpr int kBackgroundX = 4, kBackgroundY = 360;
constexpr int kFieldX = 53 + 80, kFieldY = 245 + 30;   // inside txtT1, right of any text

struct Sample {
    double firstMapMilliseconds = 0;   // the first window mapped (carnot's backdrop)
    double panelMapMilliseconds = 0;   // the panel mapped, not yet painted
    double milliseconds = 0;
    double cpuMilliseconds = 0;   // on a processor, all threads, until the panel showed
    long rssKiB = 0;
    long pssKiB = 0;
};

int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;   // a window of a program that just ended may vanish between two requests
}

long smapsField(pid_t pid, const char *field)
{
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(rollup, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    }
    return -1;
}

// The time the threads of `pid` have run so far: less at the mercy of other programs on a
// shared machine than the wall time, though blind to threads that have already ended.
double cpuMilliseconds(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    double total = 0;
    if (DIR *dir = opendir(tasks.c_str())) {
        while (const dirent *entry = readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue;
            std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
            double nanoseconds = 0;
            if (stat >> nanoseconds)
                total += nanoseconds / 1e6;
        }
        closedir(dir);
    }
    return total;
}

unsigned long pixelAt(Display *display, int x, int y)
{
    XImage *image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return ~0ul;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

// The panel window once it is mapped: a child of the root (there is no window manager to
// reparent it) of the panel's size.
std::optional<Window> waitForPanel(Display *display, Clock::time_point deadline,
                                   std::optional<Clock::time_point> &firstMap)
{
    while (Clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify)
                continue;
            if (!firstMap)
                firstMap = Clock::now();
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, event.xmap.window, &attributes)
                && attributes.width == kPanelWidth && attributes.height == kPanelHeight)
                return event.xmap.window;
        }
        // Wake on the next event without spinning.
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(ConnectionNumber(display), &readable);
        timeval timeout{0, 20000};
        select(ConnectionNumber(display) + 1, &readable, nullptr, nullptr, &timeout);
    }
    return std::nullopt;
}

std::optional<Sample> measure(Display *display, const char *program)
{
    XSync(display, True);   // forget events of earlier runs
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl(program, program, static_cast<char *>(nullptr));
        _exit(127);
    }
    if (pid < 0)
        return std::nullopt;

    std::optional<Sample> sample;
    const Clock::time_point deadline = start + g_deadline;
    std::optional<Clock::time_point> firstMap;
    if (const std::optional<Window> panel = waitForPanel(display, deadline, firstMap)) {
        const Clock::time_point panelMap = Clock::now();
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(display, *panel, DefaultRootWindow(display), 0, 0, &x, &y, &child);
        while (Clock::now() < deadline) {
            if (pixelAt(display, x + kBackgroundX, y + kBackgroundY) == kPanelColour
                && pixelAt(display, x + kFieldX, y + kFieldY) == kFieldColour) {
                const auto since = [&](Clock::time_point t) {
                    return std::chrono::duration<double, std::milli>(t - start).count();
                };
                sample = Sample{since(*firstMap), since(panelMap), since(Clock::now()), cpuMilliseconds(pid)};
                break;
            }
            std::this_thread::sleep_for(500us);
        }
    }
    if (sample && !g_atPaint.empty()) {
        const std::string command = g_atPaint + " " + std::to_string(pid);
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "startup: %s failed\n", command.c_str());
    }
    if (sample) {
        std::this_thread::sleep_for(1s);
        sample->rssKiB = smapsField(pid, "Rss");
        sample->pssKiB = smapsField(pid, "Pss");
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    XSync(display, True);
    std::this_thread::sleep_for(100ms);   // let the server tear the windows down
    return sample;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Memory in MB of 10^6 bytes, as the goal is stated; /proc counts in KiB.
double megabytes(long kibibytes)
{
    return kibibytes * 1024.0 / 1e6;
}

struct Series {
    std::vector<double> firstMap, panelMap, milliseconds, cpuMilliseconds, rss, pss;
    void add(const Sample &s)
    {
        firstMap.push_back(s.firstMapMilliseconds);
        panelMap.push_back(s.panelMapMilliseconds);
        milliseconds.push_back(s.milliseconds);
        cpuMilliseconds.push_back(s.cpuMilliseconds);
        rss.push_back(megabytes(s.rssKiB));
        pss.push_back(megabytes(s.pssKiB));
    }
};

void printSpread(const char *what, const Series (&series)[2], std::vector<double> Series::*field)
{
    std::printf("%s\n", what);
    const char *names[] = {"carnot", "floor"};
    for (int i = 0; i < 2; ++i) {
        const std::vector<double> &values = series[i].*field;
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        std::printf("  %-7s median %7.1f   min %7.1f   max %7.1f\n", names[i], median(values), *low, *high);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    int runs = 10;
    std::vector<const char *> programs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--deadline") == 0 && i + 1 < argc)
            g_deadline = std::chrono::seconds(std::max(1, std::atoi(argv[++i])));
        else if (std::strcmp(argv[i], "--at-paint") == 0 && i + 1 < argc)
            g_atPaint = argv[++i];
        else
            programs.push_back(argv[i]);
    }
    if (programs.size() != 2) {
        std::fprintf(stderr, "usage: startup [--runs N] [--deadline S] [--at-paint COMMAND] PROGRAM FLOOR\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup: no X display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    Series series[2];
    std::printf("run  program  start-up ms   CPU ms    RSS MB    PSS MB   first map ms  panel map ms\n");
    for (int run = 0; run < runs; ++run) {
        for (int k = 0; k < 2; ++k) {
            const int which = (run % 2 == 0) == (k == 0) ? 0 : 1;   // ABBA
            const std::optional<Sample> sample = measure(display, programs[which]);
            if (!sample) {
                std::fprintf(stderr, "startup: %s showed no painted panel within %lld s\n", programs[which],
                             static_cast<long long>(g_deadline.count()));
                return 1;
            }
            series[which].add(*sample);
            std::printf("%3d  %-7s  %11.1f  %7.1f  %8.1f  %8.1f  %13.1f  %12.1f\n", run + 1,
                        which == 0 ? "carnot" : "floor", sample->milliseconds, sample->cpuMilliseconds,
                        megabytes(sample->rssKiB), megabytes(sample->pssKiB), sample->firstMapMilliseconds,
                        sample->panelMapMilliseconds);
            std::fflush(stdout);
        }
    }
    XCloseDisplay(display);

    std::printf("\n");
    printSpread("ms from exec to the first window mapped:", series, &Series::firstMap);
    printSpread("ms from exec to the panel mapped:", series, &Series::panelMap);
    printSpread("start-up, ms from exec to the painted panel (wall clock):", series, &Series::milliseconds);
    printSpread("processor time until then, ms (all threads still running):", series, &Series::cpuMilliseconds);
    printSpread("resident memory one second later, MB RSS:", series, &Series::rss);
    printSpread("proportional share of it, MB PSS:", series, &Series::pss);

    const auto ratio = [&](std::vector<double> Series::*field) {
        return median(series[0].*field) / median(series[1].*field);
    };
    const auto over = [&](std::vector<double> Series::*field) {
        return median(series[0].*field) - median(series[1].*field);
    };
    // A virtual machine's processor sometimes runs a whole start-up a third slower, whichever
    // program it is: the medians then depend on which runs it hit. The fastest run of each is
    // what the program needs when nothing gets in its way.
    const auto fastest = [&](int which) {
        return *std::min_element(series[which].milliseconds.begin(), series[which].milliseconds.end());
    };
    const double time = ratio(&Series::milliseconds);
    std::printf("\nstart-up time    %.2f x floor (processor time %.2f x; fastest runs %.2f x)\n", time,
                ratio(&Series::cpuMilliseconds), fastest(0) / fastest(1));
    std::printf("memory RSS       %+.1f MB over floor (%.2f x)\n", over(&Series::rss), ratio(&Series::rss));
    std::printf("memory PSS       %+.1f MB over floor (%.2f x)\n", over(&Series::pss), ratio(&Series::pss));
    // One line for bench/run.sh, which sets the screens side by side.
    std::printf("summary %.1f %.1f %.2f %.2f %.2f %.2f %.1f %.1f\n", median(series[0].milliseconds),
                median(series[1].milliseconds), median(series[0].rss), median(series[1].rss),
                median(series[0].pss), median(series[1].pss), fastest(0), fastest(1));
    return 0;
}

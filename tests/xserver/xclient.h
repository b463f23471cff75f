#pragma once
// The one X client of the tests that watch the real program from outside: it finds the
// program's windows, reads their state and stacking, takes screenshots, sets resources, asks
// windows to close as a window manager does and makes windows of other programs.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <optional>

struct XWindow {
    Window id = 0;
    QRect geometry;     // in root coordinates
};

// A client of one X server. X errors (a window gone between two requests) are ignored, as
// windows come and go under the tests.
class XClient
{
public:
    explicit XClient(const QString &display)
        : m_display(XOpenDisplay(display.toLocal8Bit().constData()))
    {
        if (m_display)
            XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    }
    ~XClient()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool ok() const { return m_display != nullptr; }

    // Qt reads the screen's logical dpi from Xft.dpi, as desktops set it for a
    // high-resolution screen.
    void setResources(const QByteArray &resources)
    {
        XChangeProperty(m_display, DefaultRootWindow(m_display), XA_RESOURCE_MANAGER, XA_STRING, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char *>(resources.constData()),
                        int(resources.size()));
        XSync(m_display, False);
    }

    // The viewable windows of process `pid`. A window manager may have put them inside
    // frames of its own, so one level below the top is searched too.
    QList<XWindow> windowsOf(qint64 pid)
    {
        QList<XWindow> found;
        const Window root = DefaultRootWindow(m_display);
        for (Window top : children(root)) {
            for (Window window : QList<Window>{top} + children(top)) {
                XWindowAttributes attributes;
                if (!XGetWindowAttributes(m_display, window, &attributes)
                    || attributes.map_state != IsViewable || pidOf(window) != pid)
                    continue;
                int x = 0, y = 0;
                Window child;
                XTranslateCoordinates(m_display, window, root, 0, 0, &x, &y, &child);
                found.append({window, QRect(x, y, attributes.width, attributes.height)});
            }
        }
        return found;
    }

    // The viewable window of process `pid` of the given size, anywhere in the tree: a
    // reparenting window manager may nest it several frames deep.
    std::optional<XWindow> windowOf(qint64 pid, QSize size) { return find(root(), pid, size); }

    // The whole screen, or one window's own pixels: a rootless XWayland serves no picture of
    // its root, only of each window.
    QImage grab(Window window = None)
    {
        if (window == None)
            window = DefaultRootWindow(m_display);
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, window, &attributes))
            return {};
        XImage *image = XGetImage(m_display, window, 0, 0, unsigned(attributes.width),
                                  unsigned(attributes.height), AllPlanes, ZPixmap);
        if (!image)
            return {};
        // Depth 24 in 32-bit pixels, as Xvfb and XWayland serve it: Qt's RGB32 layout.
        const QImage shot = QImage(reinterpret_cast<const uchar *>(image->data), image->width,
                                   image->height, image->bytes_per_line, QImage::Format_RGB32)
                                .copy();
        XDestroyImage(image);
        return shot;
    }

    void requestClose(Window window)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, window, False, NoEventMask, &event);
        XFlush(m_display);
    }

    Display *display() const { return m_display; }
    Window root() const { return DefaultRootWindow(m_display); }

    // The screen's size now, after any change through RandR (a window manager may set
    // its own preferred mode as it starts, as mutter does).
    QSize screenSize()
    {
        XWindowAttributes attributes;
        XGetWindowAttributes(m_display, root(), &attributes);
        return {attributes.width, attributes.height};
    }

    Atom atom(const char *name) { return XInternAtom(m_display, name, False); }

    QList<unsigned long> property(Window window, const char *name, Atom type)
    {
        XSync(m_display, False);
        Atom actual;
        int format;
        unsigned long items, after;
        unsigned char *data = nullptr;
        QList<unsigned long> values;
        if (XGetWindowProperty(m_display, window, atom(name), 0, 1024, False, type, &actual, &format,
                               &items, &after, &data) == Success && data) {
            if (format == 32) {
                const auto *longs = reinterpret_cast<const unsigned long *>(data);
                values = QList<unsigned long>(longs, longs + items);
            }
            XFree(data);
        }
        return values;
    }

    // The window manager is running once the root names a check window that names itself.
    bool windowManagerReady()
    {
        const auto check = property(root(), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
        return check.size() == 1 && property(check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) == check;
    }

    Window activeWindow()
    {
        const auto active = property(root(), "_NET_ACTIVE_WINDOW", XA_WINDOW);
        return active.isEmpty() ? None : active[0];
    }

    Window focus()
    {
        Window window = None;
        int revert;
        XGetInputFocus(m_display, &window, &revert);
        return window;
    }

    bool hasState(Window window, const char *state)
    {
        return property(window, "_NET_WM_STATE", XA_ATOM).contains(atom(state));
    }

    QList<Window> children(Window parent)
    {
        Window rootReturn, up, *list = nullptr;
        unsigned count = 0;
        QList<Window> result;
        if (XQueryTree(m_display, parent, &rootReturn, &up, &list, &count) && list) {
            result = QList<Window>(list, list + count);
            XFree(list);
        }
        return result;
    }

    Window parentOf(Window window)
    {
        Window rootReturn, up = None, *list = nullptr;
        unsigned count = 0;
        if (XQueryTree(m_display, window, &rootReturn, &up, &list, &count) && list)
            XFree(list);
        return up;
    }

    // The child of the root that holds `window`: its frame, under a reparenting manager.
    Window topLevel(Window window)
    {
        for (Window up = parentOf(window); up != None && up != root(); up = parentOf(window))
            window = up;
        return window;
    }

    // Position in the root's stacking order, bottom first.
    int stackingIndex(Window window)
    {
        return int(children(root()).indexOf(topLevel(window)));
    }

    bool viewable(Window window)
    {
        XWindowAttributes attributes;
        return XGetWindowAttributes(m_display, window, &attributes) && attributes.map_state == IsViewable;
    }

    QRect geometry(Window window)
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, window, &attributes))
            return {};
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(m_display, window, root(), 0, 0, &x, &y, &child);
        return {x, y, attributes.width, attributes.height};
    }

    // Viewable docks (panels, task bars), whoever made them.
    QList<Window> docks(Window under = None)
    {
        QList<Window> found;
        for (Window child : children(under == None ? root() : under)) {
            if (viewable(child)
                && property(child, "_NET_WM_WINDOW_TYPE", XA_ATOM).contains(atom("_NET_WM_WINDOW_TYPE_DOCK")))
                found.append(child);
            found += docks(child);
        }
        return found;
    }

    // A message to the root as pagers and task bars send it to the window manager.
    void askWindowManager(Window window, const char *type, QList<long> data)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atom(type);
        event.xclient.format = 32;
        for (int i = 0; i < data.size() && i < 5; ++i)
            event.xclient.data.l[i] = data[i];
        XSendEvent(m_display, root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XFlush(m_display);
    }

    // A window of another program: a plain top-level in a colour of its own.
    Window createWindow(QRect geometry, unsigned long colour, bool overrideRedirect = false)
    {
        XSetWindowAttributes attributes{};
        attributes.background_pixel = colour;
        attributes.override_redirect = overrideRedirect;
        const Window window = XCreateWindow(m_display, root(), geometry.x(), geometry.y(),
                                            unsigned(geometry.width()), unsigned(geometry.height()), 0,
                                            CopyFromParent, InputOutput, CopyFromParent,
                                            CWBackPixel | CWOverrideRedirect, &attributes);
        XSizeHints hints{};
        hints.flags = USPosition | USSize;
        hints.x = geometry.x();
        hints.y = geometry.y();
        hints.width = geometry.width();
        hints.height = geometry.height();
        XSetWMNormalHints(m_display, window, &hints);
        return window;
    }

    // A panel along the top of the screen, as desktops have them, `height` pixels high.
    Window createDock(int width, int height)
    {
        const Window dock = createWindow({0, 0, width, height}, 0xFF0000);
        const Atom dockType = atom("_NET_WM_WINDOW_TYPE_DOCK");
        XChangeProperty(m_display, dock, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(&dockType), 1);
        const long strut[12] = {0, 0, height, 0, 0, 0, 0, 0, 0, width - 1, 0, 0};
        XChangeProperty(m_display, dock, atom("_NET_WM_STRUT_PARTIAL"), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(strut), 12);
        XChangeProperty(m_display, dock, atom("_NET_WM_STRUT"), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(strut), 4);
        XMapWindow(m_display, dock);
        XSync(m_display, False);
        return dock;
    }

private:
    std::optional<XWindow> find(Window under, qint64 pid, QSize size)
    {
        for (Window child : children(under)) {
            if (viewable(child) && geometry(child).size() == size && pidOf(child) == pid)
                return XWindow{child, geometry(child)};
            if (const auto found = find(child, pid, size))
                return found;
        }
        return std::nullopt;
    }

    qint64 pidOf(Window window)
    {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char *data = nullptr;
        qint64 pid = -1;
        if (XGetWindowProperty(m_display, window, XInternAtom(m_display, "_NET_WM_PID", False), 0, 1,
                               False, XA_CARDINAL, &type, &format, &items, &after, &data) == Success
            && data) {
            if (items == 1)
                pid = qint64(*reinterpret_cast<unsigned long *>(data));
            XFree(data);
        }
        return pid;
    }

    Display *m_display;
};

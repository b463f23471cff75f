#pragma once
// A client of one X server for tests that watch the real program from outside: it finds
// the program's windows, takes screenshots, sets resources and asks windows to close as a
// window manager does.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <optional>

struct XWindow {
    Window id = 0;
    QRect geometry;     // in root coordinates
};

// A client of one X server: sets the resources a desktop would, finds the program's
// windows, takes screenshots and asks windows to close as a window manager does.
class XClient
{
public:
    explicit XClient(const QString &display)
        : m_display(XOpenDisplay(display.toLocal8Bit().constData()))
    {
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

    std::optional<XWindow> windowOf(qint64 pid, QSize size)
    {
        for (const XWindow &window : windowsOf(pid)) {
            if (window.geometry.size() == size)
                return window;
        }
        return std::nullopt;
    }

    QImage grab()
    {
        const Window root = DefaultRootWindow(m_display);
        XWindowAttributes attributes;
        XGetWindowAttributes(m_display, root, &attributes);
        XImage *image = XGetImage(m_display, root, 0, 0, unsigned(attributes.width),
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

private:
    QList<Window> children(Window parent)
    {
        Window root, up, *list = nullptr;
        unsigned count = 0;
        QList<Window> result;
        if (XQueryTree(m_display, parent, &root, &up, &list, &count) && list) {
            result = QList<Window>(list, list + count);
            XFree(list);
        }
        return result;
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

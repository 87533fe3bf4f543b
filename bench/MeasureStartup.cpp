// Starts a program again and again in the X server named by DISPLAY (with no
// window manager, so its windows are the root's children), and measures the
// time from launch to its window titled TITLE being mapped, the program's peak
// resident memory after it is closed through WM_DELETE_WINDOW, and, with the
// first-frame shim named by FIRST_FRAME_SHIM preloaded into it, the time to
// its first painted frame.
//
//   measure-startup RUNS TITLE PROGRAM
//
// Prints one line per run: milliseconds to the map, MiB, milliseconds to the
// first frame (0 without the shim).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

bool HasTitle(Display* display, Window window, const char* title)
{
    char* name = nullptr;
    const bool same = XFetchName(display, window, &name) && name && std::strcmp(name, title) == 0;
    if (name) XFree(name);
    return same;
}

void Close(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s RUNS TITLE PROGRAM\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const char* title = argv[2];
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);

    for (int run = 0; run < runs; ++run) {
        XSync(display, True);  // forget earlier runs' events
        const char* shim = std::getenv("FIRST_FRAME_SHIM");
        const std::string frameFile = "/tmp/first-frame." + std::to_string(getpid());
        std::remove(frameFile.c_str());
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            if (shim) {
                setenv("LD_PRELOAD", shim, 1);
                setenv("TENKARO_FIRST_FRAME", frameFile.c_str(), 1);
            }
            execl(argv[3], argv[3], static_cast<char*>(nullptr));
            _exit(127);
        }
        Window shown = 0;
        while (!shown) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && HasTitle(display, event.xmap.window, title))
                shown = event.xmap.window;
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        double frameMs = 0;
        for (int wait = 0; shim && wait < 500 && frameMs == 0; ++wait) {
            long long nanoseconds = 0;
            if (std::ifstream(frameFile) >> nanoseconds) {
                const auto frame =
                    std::chrono::steady_clock::time_point(std::chrono::nanoseconds(nanoseconds));
                frameMs = std::chrono::duration<double, std::milli>(frame - start).count();
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        std::remove(frameFile.c_str());
        Close(display, shown);
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        std::printf("%.2f %.2f %.2f\n", ms, static_cast<double>(usage.ru_maxrss) / 1024.0, frameMs);
        std::fflush(stdout);
    }
    XCloseDisplay(display);
    return 0;
}

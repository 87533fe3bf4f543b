// Preloaded into a program under measurement: notes the moment it sends its
// first image to the X server after asking for a window to be mapped, that
// is the first painted frame, whatever way Qt's backing store draws it. The
// moment, CLOCK_MONOTONIC in nanoseconds, goes to the file that
// TENKARO_FIRST_FRAME names, once. With TENKARO_EXIT_AT_FIRST_FRAME set, the
// process ends as soon as that frame has gone out, so that a count of its
// instructions (callgrind's, say) stops at the first frame.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

// MIT-SHM's own header is not needed for one prototype.
using xcb_shm_seg_t = uint32_t;

namespace {

std::atomic<bool> mapped{false};
std::atomic<bool> noted{false};

// Whether the call about to be passed on sends the first frame.
bool IsFirstFrame()
{
    return mapped.load() && !noted.exchange(true);
}

void NoteFirstFrame()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* path = std::getenv("TENKARO_FIRST_FRAME");
    if (!path) return;
    if (std::FILE* file = std::fopen(path, "w")) {
        std::fprintf(file, "%lld\n",
                     static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fclose(file);
    }
}

// The real function: next in the global scope, or in the library that Qt's
// platform plugin brought in with it, which dlopen keeps out of that scope.
template <class Function>
Function Next(const char* name, const char* library)
{
    if (void* next = dlsym(RTLD_NEXT, name)) return reinterpret_cast<Function>(next);
    void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    return reinterpret_cast<Function>(handle ? dlsym(handle, name) : nullptr);
}

// After the first frame has been handed to xcb: sent, and the process ended
// there if asked, without running a single exit handler.
void AfterFirstFrame(xcb_connection_t* c)
{
    if (!std::getenv("TENKARO_EXIT_AT_FIRST_FRAME")) return;
    static const auto flush = Next<decltype(&xcb_flush)>("xcb_flush", "libxcb.so.1");
    flush(c);
    _exit(0);
}

}  // namespace

extern "C" {

xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                    uint16_t total_width, uint16_t total_height, uint16_t src_x,
                                    uint16_t src_y, uint16_t src_width, uint16_t src_height,
                                    int16_t dst_x, int16_t dst_y, uint8_t depth, uint8_t format,
                                    uint8_t send_event, xcb_shm_seg_t shmseg, uint32_t offset);

xcb_void_cookie_t xcb_map_window(xcb_connection_t* c, xcb_window_t window)
{
    static const auto next = Next<decltype(&xcb_map_window)>("xcb_map_window", "libxcb.so.1");
    mapped = true;
    return next(c, window);
}

xcb_void_cookie_t xcb_put_image(xcb_connection_t* c, uint8_t format, xcb_drawable_t drawable,
                                xcb_gcontext_t gc, uint16_t width, uint16_t height, int16_t x,
                                int16_t y, uint8_t left_pad, uint8_t depth, uint32_t length,
                                const uint8_t* data)
{
    static const auto next = Next<decltype(&xcb_put_image)>("xcb_put_image", "libxcb.so.1");
    const bool first = IsFirstFrame();
    if (first) NoteFirstFrame();
    const auto cookie =
        next(c, format, drawable, gc, width, height, x, y, left_pad, depth, length, data);
    if (first) AfterFirstFrame(c);
    return cookie;
}

xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                    uint16_t total_width, uint16_t total_height, uint16_t src_x,
                                    uint16_t src_y, uint16_t src_width, uint16_t src_height,
                                    int16_t dst_x, int16_t dst_y, uint8_t depth, uint8_t format,
                                    uint8_t send_event, xcb_shm_seg_t shmseg, uint32_t offset)
{
    static const auto next =
        Next<decltype(&xcb_shm_put_image)>("xcb_shm_put_image", "libxcb-shm.so.0");
    const bool first = IsFirstFrame();
    if (first) NoteFirstFrame();
    const auto cookie = next(c, drawable, gc, total_width, total_height, src_x, src_y, src_width,
                             src_height, dst_x, dst_y, depth, format, send_event, shmseg, offset);
    if (first) AfterFirstFrame(c);
    return cookie;
}

xcb_void_cookie_t xcb_copy_area(xcb_connection_t* c, xcb_drawable_t src, xcb_drawable_t dst,
                                xcb_gcontext_t gc, int16_t src_x, int16_t src_y, int16_t dst_x,
                                int16_t dst_y, uint16_t width, uint16_t height)
{
    static const auto next = Next<decltype(&xcb_copy_area)>("xcb_copy_area", "libxcb.so.1");
    const bool first = IsFirstFrame();
    if (first) NoteFirstFrame();
    const auto cookie = next(c, src, dst, gc, src_x, src_y, dst_x, dst_y, width, height);
    if (first) AfterFirstFrame(c);
    return cookie;
}

}  // extern "C"

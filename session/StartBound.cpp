#include "StartBound.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FirstPaint.h"
#include "Sentences.h"

namespace {

using Clock = std::chrono::steady_clock;

// A shown window's event loop runs freely at the bound if it ran a timer in
// this last stretch before it.
constexpr std::chrono::seconds kLoopSeenWithin{1};
// How often the watch looks whether the start has finished.
constexpr std::chrono::milliseconds kNap{50};
// The watch thread only waits and writes.
constexpr std::size_t kWatchStack = 128 * 1024;
constexpr const char* kWithoutBridgeAndInputMethod =
    "the screen reader and the input method, set AT_SPI_BUS_ADDRESS=unix:path=/dev/null "
    "QT_IM_MODULE=none";

struct StageWords {
    const char* doing;
    std::vector<const char*> settings;  // the variables that bear on the stage
    const char* without;                // how to start without them, where one can
};

StageWords WordsOf(StartStage stage)
{
    switch (stage) {
        case StartStage::Settings:
            return {"reading its settings", {}, nullptr};
        case StartStage::XDisplay:
            return {"reaching the display", {"DISPLAY"}, nullptr};
        case StartStage::Toolkit:
            return {"building the toolkit, where Qt waits on the input method and the session bus",
                    {"DISPLAY", "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME", "QT_IM_MODULE",
                     "DBUS_SESSION_BUS_ADDRESS"},
                    "them, set QT_IM_MODULE=none DBUS_SESSION_BUS_ADDRESS=unix:path=/dev/null"};
        case StartStage::Window:
            return {
                "creating the window, where the fonts load and the accessibility bridge and "
                "the input method connect",
                {"FONTCONFIG_FILE", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
                 "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_IM_MODULE"},
                kWithoutBridgeAndInputMethod};
        case StartStage::FirstPaint:
            break;
    }
    return {
        "waiting for the window's first paint, where the window manager, the accessibility "
        "bridge and the input method answer",
        {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
         "QT_IM_MODULE"},
        kWithoutBridgeAndInputMethod};
}

// How long ago the process started, the dynamic loader's work before main
// included: the bound is on the start as the user sees it. Both times come
// from the kernel's own files, which no clock a test fakes can move.
Clock::duration SinceProcessStart()
{
    const auto read = [](const char* path, char(&text)[1024]) {
        const int file = open(path, O_RDONLY | O_CLOEXEC);
        const ssize_t size = file < 0 ? -1 : ::read(file, text, sizeof text - 1);
        if (file >= 0) close(file);
        return size > 0;
    };
    char stat[1024] = {}, uptime[1024] = {};
    if (!read("/proc/self/stat", stat) || !read("/proc/uptime", uptime)) return {};
    // After the name, from the state (field 3) on to the start time (field
    // 22), in clock ticks since boot.
    const char* field = std::strrchr(stat, ')');
    for (int next = 3; next <= 22 && field; ++next) field = std::strchr(field + 1, ' ');
    if (!field) return {};
    const double since =
        std::strtod(uptime, nullptr) - std::strtod(field, nullptr) / sysconf(_SC_CLK_TCK);
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(std::max(since, 0.0)));
}

}  // namespace

QString StuckSentence(StartStage stage, std::chrono::seconds bound)
{
    const StageWords words = WordsOf(stage);
    QString sentence = QStringLiteral("after %1 s the start is still %2")
                           .arg(bound.count())
                           .arg(QLatin1String(words.doing));
    QStringList set;
    for (const char* variable : words.settings)
        if (!qEnvironmentVariableIsEmpty(variable))
            set << QLatin1String(variable) + u'=' + qEnvironmentVariable(variable);
    if (!set.isEmpty()) sentence += QStringLiteral(" (%1)").arg(set.join(QStringLiteral(", ")));
    if (words.without) sentence += QStringLiteral("; to start without ") + words.without;
    return sentence;
}

StartBound::StartBound(std::chrono::seconds bound)
    : bound_(bound), deadline_(Clock::now() - SinceProcessStart() + bound)
{
    Reach(StartStage::Settings);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kWatchStack);
    const auto watch = [](void* start) -> void* {
        static_cast<StartBound*>(start)->Watch();
        return nullptr;
    };
    // Where no thread can be had, the start goes on without its bound.
    watching_ = pthread_create(&thread_, &attributes, watch, this) == 0;
    pthread_attr_destroy(&attributes);
}

StartBound::~StartBound()
{
    Finish();
    if (watching_) pthread_join(thread_, nullptr);
}

void StartBound::Reach(StartStage stage)
{
    const QByteArray sentence = CannotOpenWindowLine(StuckSentence(stage, bound_));
    const std::lock_guard lock(mutex_);
    stage_ = stage;
    sentence_ = sentence;
}

void StartBound::FinishAtFirstPaint(QWidget& window)
{
    Reach(StartStage::FirstPaint);
    AfterFirstPaint(window, [this] { Finish(); });
    const auto untilLook =
        std::chrono::ceil<std::chrono::milliseconds>(deadline_ - kLoopSeenWithin - Clock::now());
    QTimer::singleShot(std::max(untilLook, std::chrono::milliseconds(0)), &window,
                       [this] { loopRanAtBound_ = true; });
}

void StartBound::Finish()
{
    finished_ = true;
}

void StartBound::Watch()
{
    // Naps on the kernel's own clock: a wait until a time of the process's
    // clock would never end where a test fakes that clock.
    while (!finished_) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now());
        if (left <= std::chrono::milliseconds(0)) break;
        poll(nullptr, 0, static_cast<int>(std::min(left, kNap).count()));
    }
    const std::lock_guard lock(mutex_);
    if (finished_ || (stage_ == StartStage::FirstPaint && loopRanAtBound_)) return;
    [[maybe_unused]] const ssize_t written =
        write(STDERR_FILENO, sentence_.constData(), static_cast<std::size_t>(sentence_.size()));
    _exit(1);
}

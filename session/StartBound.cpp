#include "StartBound.h"

#include <fcntl.h>
#include <unistd.h>

#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "FirstPaint.h"
#include "Sentences.h"

namespace {

using Clock = std::chrono::steady_clock;

// A shown window's event loop runs freely at the bound if it ran a timer in
// this last stretch before it.
constexpr std::chrono::seconds kLoopSeenWithin{1};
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
// included: the bound is on the start as the user sees it.
Clock::duration SinceProcessStart()
{
    char stat[1024] = {};
    const int file = open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
    if (file < 0) return {};
    const ssize_t size = read(file, stat, sizeof stat - 1);
    close(file);
    const char* field = size > 0 ? std::strrchr(stat, ')') : nullptr;
    timespec now{};
    if (!field || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return {};
    // After the name, from the state (field 3) on to the start time (field
    // 22), in clock ticks since boot.
    for (int next = 3; next <= 22 && field; ++next) field = std::strchr(field + 1, ' ');
    if (!field) return {};
    const double started = std::strtod(field, nullptr) / sysconf(_SC_CLK_TCK);
    const double since = now.tv_sec + now.tv_nsec / 1e9 - started;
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
    {
        const std::lock_guard lock(mutex_);
        finished_ = true;
    }
    changed_.notify_one();
}

void StartBound::Watch()
{
    std::unique_lock lock(mutex_);
    if (changed_.wait_until(lock, deadline_, [this] { return finished_; })) return;
    if (stage_ == StartStage::FirstPaint && loopRanAtBound_) return;
    [[maybe_unused]] const ssize_t written =
        write(STDERR_FILENO, sentence_.constData(), static_cast<std::size_t>(sentence_.size()));
    _exit(1);
}

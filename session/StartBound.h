#pragma once

#include <pthread.h>

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <mutex>

class QWidget;

// The stages of the start, in the order the program reaches them.
enum class StartStage {
    Settings,    // the arithmetic, the locale, the limits and settings
    XDisplay,    // the program's own round trip to the X display
    Toolkit,     // Qt's platform, theme, input method and session bus
    Window,      // the main window, where Qt's accessibility bridge connects
    FirstPaint,  // the window shown, until its first frame is painted
};

// Why a start stuck at a stage cannot open the window: the stage, the
// settings that bear on it, and how to start without them where one can.
QString StuckSentence(StartStage stage, std::chrono::seconds bound);

// More than three times the slowest start seen: 1.5 s to the first paint for
// the sanitizer build on two loaded cores with the gtk3 platform theme and no
// font cache, and 4 s once for that theme on a busier machine.
inline constexpr std::chrono::seconds kStartBound{15};

// One bound on the whole start, from the process's own start (the dynamic
// loader's work before main too), whatever peer it waits on: a watch thread,
// told each stage reached, that ends the process with the stage's sentence
// and exit code 1 where the start has not finished within the bound. It has
// finished at the main window's first paint, or when the window is shown and
// the event loop runs at the bound: a window kept out of sight (a workspace
// nobody looks at, a locked screen) gets its first paint only when seen.
class StartBound {
public:
    explicit StartBound(std::chrono::seconds bound = kStartBound);
    ~StartBound();
    StartBound(const StartBound&) = delete;
    StartBound& operator=(const StartBound&) = delete;

    void Reach(StartStage stage);
    // The last stage, for the main window about to be shown.
    void FinishAtFirstPaint(QWidget& window);

private:
    void Watch();
    void Finish();

    const std::chrono::seconds bound_;
    const std::chrono::steady_clock::time_point deadline_;
    std::mutex mutex_;
    StartStage stage_ = StartStage::Settings;
    QByteArray sentence_;  // the stage's, made when it is reached
    std::atomic<bool> finished_{false};
    std::atomic<bool> loopRanAtBound_{false};
    pthread_t thread_{};
    bool watching_ = false;
};

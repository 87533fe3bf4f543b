#pragma once

#include <pthread.h>

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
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

// The sentence for a start stuck at a stage: the stage, the settings that
// bear on it, and how to start without them where a setting allows it.
QString StuckSentence(StartStage stage, std::chrono::seconds bound);

// How long a start may take. Three times the slowest start measured here:
// the sanitizer build on two loaded cores with the font cache removed.
inline constexpr std::chrono::seconds kStartBound{15};

// One bound on the whole start, whatever peer it waits on (the display, a
// bus, an input method, the fonts, the window manager): a watch thread that
// is given the stage the start has reached. Where the start has not finished
// within the bound, it writes the stage's sentence to standard error and
// ends the process with exit code 1.
//
// The start has finished at the main window's first paint, or, at the bound,
// when the window is shown and the event loop runs freely: a window manager
// may keep a window out of sight (a workspace nobody looks at, a locked
// screen), and that window gets its first paint only when the user goes
// there. After the start the thread is gone.
class StartBound {
public:
    explicit StartBound(std::chrono::seconds bound = kStartBound);
    ~StartBound();
    StartBound(const StartBound&) = delete;
    StartBound& operator=(const StartBound&) = delete;

    void Reach(StartStage stage);

    // The last stage: the window about to be shown. The start has finished
    // at its first paint.
    void FinishAtFirstPaint(QWidget& window);

private:
    static void* Watch(void* bound);
    void Watch();
    void Finish();

    const std::chrono::seconds bound_;
    const std::chrono::steady_clock::time_point deadline_;
    std::mutex mutex_;
    std::condition_variable changed_;
    StartStage stage_ = StartStage::Settings;
    QByteArray sentence_;  // the stage's, made when it is reached
    std::atomic<bool> finished_{false};
    // The last time the event loop ran a timer, in steady-clock ticks.
    std::atomic<std::chrono::steady_clock::rep> loopRan_{0};
    QPointer<QTimer> beat_;  // notes loopRan_ while the window waits for its paint
    pthread_t thread_{};
    bool watching_ = false;
};

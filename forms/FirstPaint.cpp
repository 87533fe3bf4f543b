/*
 * Catches a window's first paint event with an event filter, then queues the callback to run once
 * from the event loop.
 */
#include "FirstPaint.h"

#include <QEvent>
#include <QWidget>
#include <utility>

namespace {

class FirstPaint : public QObject {
public:
    // The window is the parent: destroyed early, it takes this object and the queued call with it.
    FirstPaint(QWidget& window, std::function<void()> then)
        : QObject(&window), then_(std::move(then))
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // Later paints must not queue a second call.
            watched->removeEventFilter(this);
            // Queued: the painted frame is sent before the loop takes this up.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    then_();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        // Never consumes the event: the window still has to paint.
        return false;
    }

private:
    std::function<void()> then_;
};

}  // namespace

void AfterFirstPaint(QWidget& window, std::function<void()> then)
{
    new FirstPaint(window, std::move(then));
}

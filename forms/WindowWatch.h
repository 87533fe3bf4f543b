#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>

class QWidget;

// What the X server tells of one top-level window beyond what Qt passes on:
// the frame the window manager draws around it (_NET_FRAME_EXTENTS, which Qt's
// own frame margins can miss when they were asked before the frame was drawn),
// and the window going away under the program's feet, unmapped by another
// client or destroyed. Silent where the window is not on X11.
class WindowWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit WindowWatch(QWidget& window);
    ~WindowWatch() override;

    // Asks the window manager which frame it will draw (_NET_REQUEST_FRAME_EXTENTS);
    // a manager that answers does so by frameChanged.
    void RequestFrame();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // The frame as the window manager reports it, as it reports it: a broken
    // manager may send sizes no frame can have, even negative ones.
    void frameChanged(QMargins frame);
    // Unmapped by someone else and not minimised, or destroyed.
    void withdrawn();

private:
    void ReadFrame();
    void CheckStillMapped();

    QWidget& window_;
    unsigned id_ = 0;  // the X window; 0 off X11
};

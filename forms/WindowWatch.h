#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QTimer>

class QWidget;

// What the X server tells of one top-level window beyond what Qt passes on,
// and the one answer Qt has no way to give:
//
// - the frame the window manager draws around it (_NET_FRAME_EXTENTS, which
//   Qt's own frame margins can miss when they were asked before the frame
//   was drawn);
// - the window unmapped by someone else and not minimised (another client, a
//   window manager handing over or going away): it is mapped again at once,
//   since Qt still takes it for shown and would never show it again; and
//   the same when a window manager takes over from one that never mapped
//   it, as a new manager adopts only windows that are mapped;
// - the window destroyed by another client, which no one can undo.
//
// Silent where the window is not on X11.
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
    // Destroyed by another client while shown.
    void windowDestroyed();

private:
    void ReadFrame();
    // Maps the window where it is shown in Qt and unmapped on the server, and
    // neither minimised nor hidden; says whether it did.
    bool MapIfLeftUnmapped();
    void MeetNewManager();
    void MapWhileManagerStarts();

    QWidget& window_;
    unsigned id_ = 0;  // the X window; 0 off X11
    QTimer managerStarts_;
    int managerStartTries_ = 0;
};

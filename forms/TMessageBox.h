#pragma once

#include <QMargins>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

class WindowWatch;

// The box behind ShowMessage and the failure report: one "OK" that Enter and
// Escape press, its frame centred on the monitor of the window it stands over,
// and Ctrl+C copies the whole box as text.
//
// The box is sized and put on its monitor before it is shown, and centred
// again each time the window manager reports the frame it draws: no waiting,
// so a box shows at once whether a window manager answers or not. It stays
// until the user closes it: where its monitor changes size or work area it is
// sized and centred anew, where the monitor goes it moves to the one Qt gives
// it, and where another client or a window manager unmaps it, it is mapped
// again. A box that another client destroys ends as if closed.
class TMessageBox : public QMessageBox {
    Q_OBJECT

public:
    TMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text);

    // The box as Ctrl+C puts it on the clipboard.
    QString AsText() const;

    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Centres on this monitor, and follows its changes.
    void Follow(QScreen* screen);
    // The part of the monitor a box may take: its work area, or the whole
    // monitor where the desktop reports a work area no box fits in.
    QRect Area() const;
    bool AreaIsWorkArea() const;
    // Sized for the area and centred on it, as the monitor now is.
    void Refit();
    // Where the desktop gives too small a work area, the box sized as Qt sizes
    // it on a usable one.
    void FitToArea();
    // Moves the box so that its frame stands in the middle of its monitor's
    // area, and wholly on it.
    void CentreFrame();

    QPointer<QScreen> screen_;  // the monitor to centre on
    QMetaObject::Connection screenResized_, areaChanged_;
    QMargins frame_;  // as the window manager last reported it
    WindowWatch* watch_ = nullptr;
};

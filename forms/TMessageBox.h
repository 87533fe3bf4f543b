#pragma once

#include <QMargins>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>

// The box behind ShowMessage and the failure report: one "OK" that Enter and
// Escape press, centred on the monitor of the window it stands over, and
// Ctrl+C copies the whole box as text.
class TMessageBox : public QMessageBox {
    Q_OBJECT

public:
    TMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text);

    // The box as Ctrl+C puts it on the clipboard.
    QString AsText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Moves the box so that its frame, the given margins around it, stands in
    // the middle of the screen.
    void CentreFrame(const QMargins& frame);
    // Centres the box by the window manager's frame, once it is known.
    void FollowFrame();

    QPointer<QScreen> screen_;  // the monitor to centre on
    QTimer framingWatch_;
    int framingChecks_ = 0;
};

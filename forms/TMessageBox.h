#pragma once

#include <QMargins>
#include <QMessageBox>

// The box behind ShowMessage and the failure report: one "OK" that Enter and
// Escape press, centred on the screen, and Ctrl+C copies the whole box as text.
class TMessageBox : public QMessageBox {
    Q_OBJECT

public:
    TMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text);

    // The box as Ctrl+C puts it on the clipboard.
    QString AsText() const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Moves the box so that its frame, the given margins around it, stands in
    // the middle of the screen.
    void CentreFrame(const QMargins& frame);

    QMargins centredFor_;  // the frame the box was last centred by
};

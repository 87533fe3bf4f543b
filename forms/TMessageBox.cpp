#include "TMessageBox.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

TMessageBox::TMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    setIcon(icon);
    setWindowTitle(caption);
    setTextFormat(Qt::PlainText);
    setText(text);
    QPushButton* ok = addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    setDefaultButton(ok);
    setEscapeButton(ok);
    setWindowModality(Qt::ApplicationModal);
    // A message box has a title and a close button, nothing to minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
}

QString TMessageBox::AsText() const
{
    const QString rule = QStringLiteral("---------------------------\n");
    return rule + windowTitle() + '\n' + rule + text() + '\n' + rule + QStringLiteral("OK\n") +
           rule;
}

void TMessageBox::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(AsText());
        return;
    }
    QMessageBox::keyPressEvent(event);
}

namespace {

QMargins FrameMargins(const QWidget& window)
{
    const QRect frame = window.frameGeometry(), client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

}  // namespace

// The window manager frames the box only once it is shown. Until then the
// frame of the window the box stands over is the best guess of its own; as
// soon as the box's real frame is known and differs, it is centred again.
void TMessageBox::showEvent(QShowEvent* event)
{
    QMessageBox::showEvent(event);
    const QWidget* under = QApplication::activeWindow();
    CentreFrame(under && under != this ? FrameMargins(*under) : FrameMargins(*this));
}

bool TMessageBox::event(QEvent* event)
{
    const bool handled = QMessageBox::event(event);
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::WindowActivate:
        case QEvent::Paint:
            if (const QMargins frame = FrameMargins(*this);
                frame != centredFor_ && frame != QMargins())
                CentreFrame(frame);
            break;
        default:
            break;
    }
    return handled;
}

void TMessageBox::CentreFrame(const QMargins& margins)
{
    centredFor_ = margins;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = geometry().marginsAdded(margins);
    frame.moveCenter(screen->availableGeometry().center());
    if (frame.topLeft() != frameGeometry().topLeft()) move(frame.topLeft());
}

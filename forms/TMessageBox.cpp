#include "TMessageBox.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <optional>

#include "WindowFrame.h"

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
    framingWatch_.setInterval(20);
    connect(&framingWatch_, &QTimer::timeout, this, &TMessageBox::FollowFrame);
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

// The window manager frames the box only once it is shown. Asked, it tells
// the frame before; else the frame of the window the box stands over is the
// best guess. Qt tells no event when the real frame appears, and a window
// manager busy framing the box may pass over a move asked meanwhile, so for a
// second the box keeps itself centred by its real frame.
void TMessageBox::showEvent(QShowEvent* event)
{
    QMessageBox::showEvent(event);
    const QWidget* under = QApplication::activeWindow();
    if (under == this) under = nullptr;
    // On the monitor of the window it stands over, not always the primary one.
    screen_ = under ? under->screen() : QGuiApplication::primaryScreen();
    const QMargins guess = under ? FrameMargins(*under) : QMargins();
    CentreFrame(RequestFrameExtents(*this).value_or(guess));
    framingChecks_ = 0;
    framingWatch_.start();
}

void TMessageBox::FollowFrame()
{
    constexpr int kChecks = 50;  // of 20 ms
    if (const std::optional<QMargins> frame = FrameExtents(*this)) CentreFrame(*frame);
    if (++framingChecks_ >= kChecks) framingWatch_.stop();
}

void TMessageBox::CentreFrame(const QMargins& margins)
{
    const QScreen* screen = screen_ ? screen_.get() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = QRect(QPoint(), size()).marginsAdded(margins);
    frame.moveCenter(screen->availableGeometry().center());
    // Placed by its client area: Qt's own idea of the frame may be out of date.
    const QPoint client = frame.topLeft() + QPoint(margins.left(), margins.top());
    if (client != geometry().topLeft()) setGeometry(QRect(client, size()));
}

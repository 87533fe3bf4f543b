#include "TMessageBox.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "WindowWatch.h"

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

// On the monitor of the window it stands over, not always the primary one;
// there before it is shown, since a shown window that Qt moves to another
// monitor is made anew, at Qt's own place and size.
void TMessageBox::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        const QWidget* under = QApplication::activeWindow();
        screen_ = under && under != this ? under->screen() : QGuiApplication::primaryScreen();
        if (screen_) {
            setScreen(screen_);
            QRect place(QPoint(), sizeHint());
            place.moveCenter(Area().center());
            move(place.topLeft());
        }
    }
    QMessageBox::setVisible(visible);
}

void TMessageBox::showEvent(QShowEvent* event)
{
    QMessageBox::showEvent(event);
    FitToArea();
    if (!watch_) {
        watch_ = new WindowWatch(*this);
        connect(watch_, &WindowWatch::frameChanged, this, [this](QMargins frame) {
            frame_ = frame;
            CentreFrame();
        });
        connect(watch_, &WindowWatch::withdrawn, this, &QWidget::close);
    }
    CentreFrame();
    watch_->RequestFrame();
}

QRect TMessageBox::Area() const
{
    const QScreen* screen = screen_ ? screen_.get() : QGuiApplication::primaryScreen();
    if (!screen) return {};
    const QRect whole = screen->geometry(), work = screen->availableGeometry();
    const bool usable = work.width() >= whole.width() / 2 && work.height() >= whole.height() / 2;
    return usable ? work : whole;
}

void TMessageBox::FitToArea()
{
    const QScreen* screen = screen_ ? screen_.get() : QGuiApplication::primaryScreen();
    if (!screen || Area() == screen->availableGeometry() || !layout()) return;
    // As Qt sizes a box on a screen whose work area it can use: the text
    // wraps at half the screen, 500 pixels at most.
    const int width =
        std::max(layout()->totalMinimumSize().width(), std::min(Area().width() / 2, 500));
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                     : layout()->totalMinimumSize().height();
    setFixedSize(width, height);
}

void TMessageBox::CentreFrame()
{
    const QRect area = Area();
    if (area.isEmpty()) return;
    // A negative frame, or one wider or taller than the monitor, is no frame
    // a box can have: the box is placed as if it had none.
    QMargins margins = frame_;
    const bool negative =
        std::min({margins.left(), margins.right(), margins.top(), margins.bottom()}) < 0;
    if (negative || qint64(margins.left()) + margins.right() >= area.width() ||
        qint64(margins.top()) + margins.bottom() >= area.height())
        margins = QMargins();
    QRect frame = QRect(QPoint(), size()).marginsAdded(margins);
    frame.moveCenter(area.center());
    // Wholly on the monitor, its title bar first where the box is the larger.
    frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() - frame.width() + 1)));
    frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() - frame.height() + 1)));
    // Placed by its client area: Qt's own idea of the frame may be out of date.
    const QPoint client = frame.topLeft() + QPoint(margins.left(), margins.top());
    if (client != geometry().topLeft()) setGeometry(QRect(client, size()));
}

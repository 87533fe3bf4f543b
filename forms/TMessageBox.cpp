#include "TMessageBox.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "UsableArea.h"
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

// Qt sizes a box anew for its work area at each layout request, down to no
// width at all where that area is too small.
bool TMessageBox::event(QEvent* event)
{
    if (event->type() != QEvent::LayoutRequest || !isVisible() || AreaIsWorkArea())
        return QMessageBox::event(event);
    const bool handled = QDialog::event(event);
    FitToArea();
    return handled;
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
        Follow(under && under != this ? under->screen() : QGuiApplication::primaryScreen());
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
    if (AreaIsWorkArea()) {
        QMessageBox::showEvent(event);
    } else {
        // Qt would size the box for the work area, down to no width at all,
        // which takes it off the screen; the rest of what it does at a show
        // this box does not need (its one button is default and escape).
        QDialog::showEvent(event);
        QAccessibleEvent alert(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
        FitToArea();
    }
    if (!watch_) {
        watch_ = new WindowWatch(*this);
        connect(watch_, &WindowWatch::frameChanged, this, [this](QMargins frame) {
            frame_ = frame;
            CentreFrame();
        });
        connect(watch_, &WindowWatch::windowDestroyed, this, &QWidget::close);
        // Qt moves the windows of a monitor that goes to the primary one.
        connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this](const QScreen* gone) {
            if (gone != screen_) return;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    Follow(screen());
                    Refit();
                },
                Qt::QueuedConnection);
        });
    }
    CentreFrame();
    watch_->RequestFrame();
}

void TMessageBox::Follow(QScreen* screen)
{
    disconnect(screenResized_);
    disconnect(areaChanged_);
    screen_ = screen;
    if (!screen) return;
    screenResized_ = connect(screen, &QScreen::geometryChanged, this, &TMessageBox::Refit);
    areaChanged_ = connect(screen, &QScreen::availableGeometryChanged, this, &TMessageBox::Refit);
}

QRect TMessageBox::Area() const
{
    const QScreen* screen = screen_ ? screen_.get() : QGuiApplication::primaryScreen();
    return screen ? UsableArea(*screen) : QRect();
}

bool TMessageBox::AreaIsWorkArea() const
{
    const QScreen* screen = screen_ ? screen_.get() : QGuiApplication::primaryScreen();
    return !screen || WorkAreaIsUsable(*screen);
}

void TMessageBox::Refit()
{
    if (!isVisible()) return;
    if (AreaIsWorkArea())
        setText(text());  // Qt sizes a box anew for its monitor as it sets its text
    else
        FitToArea();
    CentreFrame();
}

void TMessageBox::FitToArea()
{
    QLayout* const boxLayout = layout();
    if (!boxLayout) return;
    // As Qt sizes a box on a screen whose work area it can use: the text
    // wraps at half the screen, 500 pixels at most.
    const int wrapWidth = std::min(Area().width() / 2, 500);
    if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        const int oneLine = boxLayout->totalMinimumSize().width() -
                            label->minimumSizeHint().width() +
                            label->fontMetrics().boundingRect(QRect(), 0, label->text()).width();
        // Changed only when it must be: each change asks for a layout anew.
        if (label->wordWrap() != (oneLine > wrapWidth)) label->setWordWrap(oneLine > wrapWidth);
    }
    const int width = std::max(boxLayout->totalMinimumSize().width(), wrapWidth);
    const int height = boxLayout->hasHeightForWidth() ? boxLayout->totalHeightForWidth(width)
                                                      : boxLayout->totalMinimumSize().height();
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

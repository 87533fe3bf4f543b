#include "TMessageBox.h"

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

void TMessageBox::showEvent(QShowEvent* event)
{
    QMessageBox::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

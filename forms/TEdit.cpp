#include "TEdit.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <limits>

#include "TEditAccessible.h"

namespace {

// The text up to its first line break.
QString FirstLine(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        switch (text[i].unicode()) {
            case u'\n':
            case u'\r':
            case 0x2028:  // line separator
            case 0x2029:  // paragraph separator
                return text.left(i);
        }
    }
    return text;
}

}  // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    TEditAccessible::InstallFactory();
    // Qt's own limit of 32767 would cut a paste short without a word.
    setMaxLength(std::numeric_limits<int>::max());
}

std::string TEdit::Utf8Text() const
{
    return text().toStdString();
}

void TEdit::SetUtf8Text(const std::string& text)
{
    setText(QString::fromStdString(text));
}

void TEdit::PasteLine(QClipboard::Mode mode)
{
    if (isReadOnly()) return;
    const QString line = FirstLine(QGuiApplication::clipboard()->text(mode));
    // As QLineEdit pastes: an empty clipboard still replaces a selection.
    if ((!line.isEmpty() || hasSelectedText()) && Fits(line, selectedText().size())) insert(line);
}

bool TEdit::Fits(const QString& text, qsizetype replaced)
{
    if (this->text().size() - replaced + text.size() <= kLongestText) return true;
    QApplication::beep();
    return false;
}

void TEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    switch (event->reason()) {
        case Qt::MouseFocusReason:         // the click places the cursor
        case Qt::ActiveWindowFocusReason:  // coming back to the window keeps the selection
        case Qt::PopupFocusReason:         // a context menu closed
            break;
        default:
            selectAll();
    }
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {  // Ctrl+V, Shift+Insert
        PasteLine();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the X11 selection.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        PasteLine(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    // The menu's Paste is known by its text, in whatever language Qt speaks.
    const QString pasteText = QLineEdit::tr("&Paste");
    for (QAction* action : menu->actions()) {
        if (action->text().section(u'\t', 0, 0) != pasteText) continue;
        action->disconnect(this);
        connect(action, &QAction::triggered, this, [this] { PasteLine(); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TEdit::dropEvent(QDropEvent* event)
{
    const QString text = event->mimeData()->text();
    const QString line = FirstLine(text);
    // QLineEdit drops beside a selection, not over it; only a move of the
    // box's own selection takes the dragged text out.
    const bool ownMove = event->source() == this && event->dropAction() == Qt::MoveAction;
    if (!Fits(line, ownMove ? selectedText().size() : 0)) {
        event->ignore();
        return;
    }
    if (line.size() == text.size()) {
        QLineEdit::dropEvent(event);
        return;
    }
    QMimeData lineOnly;
    lineOnly.setText(line);
    QDropEvent drop(event->position(), event->possibleActions(), &lineOnly, event->buttons(),
                    event->modifiers());
    drop.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&drop);
    event->setDropAction(drop.dropAction());
    event->setAccepted(drop.isAccepted());
}

void TEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // A commit refused whole still ends the input method's composing.
    const QString commit = event->commitString();
    QString line = FirstLine(commit);
    if (!Fits(line, selectedText().size())) line.clear();
    if (line.size() == commit.size()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent lineOnly(event->preeditString(), event->attributes());
    lineOnly.setCommitString(line, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&lineOnly);
    event->setAccepted(lineOnly.isAccepted());
}

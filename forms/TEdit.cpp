#include "TEdit.h"

#include <QFocusEvent>
#include <limits>

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(std::numeric_limits<int>::max());
}

std::string TEdit::Text() const
{
    return text().toStdString();
}

void TEdit::SetText(const std::string& text)
{
    setText(QString::fromStdString(text));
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

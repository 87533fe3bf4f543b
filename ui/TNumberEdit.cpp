/*
 * Both handlers look up FormatSettings.DecimalSeparator at each event, and hand TEdit the events
 * they do not treat themselves.
 */
#include "TNumberEdit.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "FormatSettings.h"

TNumberEdit::TNumberEdit(QWidget* parent) : TEdit(parent) {}

void TNumberEdit::keyPressEvent(QKeyEvent* event)
{
    // KP_Decimal and KP_Separator; the main keyboard's point and comma stay theirs.
    const bool keypadDecimal = (event->modifiers() & Qt::KeypadModifier) &&
                               (event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma);
    // insert() would change even a read-only box, so that case is left to TEdit.
    if (keypadDecimal && !isReadOnly()) {
        insert(QString(QChar(FormatSettings.DecimalSeparator)));
        event->accept();
        return;
    }
    TEdit::keyPressEvent(event);
}

void TNumberEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Goes first, since the base's own word selection would otherwise replace the one set below.
    TEdit::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QString text = this->text();
    const auto inNumber = [&](qsizetype i) {
        const QChar c = text[i];
        return c.isDigit() || c == QChar(FormatSettings.DecimalSeparator) || c == u'+' ||
               c == u'-' || c == u'e' || c == u'E';
    };
    // A gap between characters, so both neighbours are tried: with a comma separator, 2 in "12,5
    // mm" grows to 0..4, "12,5".
    const qsizetype at = cursorPositionAt(event->position().toPoint());
    qsizetype start = at, end = at;
    while (start > 0 && inNumber(start - 1)) --start;
    while (end < text.size() && inNumber(end)) ++end;
    if (end > start) setSelection(static_cast<int>(start), static_cast<int>(end - start));
}

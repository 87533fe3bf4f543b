/*
 * Lets a screen reader read, select and edit the text of a TEdit, which itself holds the text,
 * caret and selection. Reads take their text from Readable(), so a box that doesn't show its text
 * as typed has length 0 to them, while edits and selection work on the box's real text. The
 * queries at, before and after an offset resolve it with Offset() and find items with ItemAt(),
 * which keeps a document of the last text it measured. Every change of text ends in Edit().
 * InstallFactory() has to run before a box's interface is first asked for, since Qt keeps the
 * interface it made for an object.
 */
#include "TEditAccessible.h"

#include <QFontMetrics>
#include <QTextCursor>
#include <QValidator>
#include <algorithm>

#include "TEdit.h"

namespace {

QAccessibleInterface* EditAccessible(const QString&, QObject* object)
{
    if (auto* edit = qobject_cast<TEdit*>(object)) return new TEditAccessible(edit);
    // Null leaves the object to the factories installed earlier and then to Qt's own.
    return nullptr;
}

// The text with each line break as a space: one block in the document, and
// so its positions are the text's offsets.
QString OneBlock(QString text)
{
    // One character for one, so no offset shifts: in "a\r\nb" the b is at 3 before and after.
    for (QChar& c : text) {
        switch (c.unicode()) {
            case u'\n':
            case u'\r':
            case 0x2028:  // line separator
            case 0x2029:  // paragraph separator
                c = u' ';
        }
    }
    return text;
}

}  // namespace

TEditAccessible::TEditAccessible(TEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText)
{
    // Objects connected to these signals are reported as controlled by the box. Qt looks the
    // signals up by these strings, which must match the signatures in QLineEdit.
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

void TEditAccessible::InstallFactory()
{
    // The static's initialiser runs at the first call only, so further calls install nothing.
    static const bool once = [] {
        QAccessible::installFactory(EditAccessible);
        return true;
    }();
    (void)once;
}

TEdit* TEditAccessible::edit() const
{
    // The cast holds because the constructor accepts nothing but a TEdit.
    return static_cast<TEdit*>(widget());
}

QString TEditAccessible::Readable() const
{
    return edit()->echoMode() == QLineEdit::Normal ? edit()->text() : QString();
}

QString TEditAccessible::text(QAccessible::Text t) const
{
    QString value;
    if (t == QAccessible::Value) {
        switch (edit()->echoMode()) {
            case QLineEdit::Normal:
                value = edit()->text();
                break;
            case QLineEdit::NoEcho:
                break;
            default:
                // One asterisk for each character: "abc" is announced as "***".
                value.fill(u'*', edit()->text().size());
        }
    }
    // An empty value and all other kinds of text, such as the name, are left to the base class.
    return value.isEmpty() ? QAccessibleWidget::text(t) : value;
}

void TEditAccessible::setText(QAccessible::Text t, const QString& text)
{
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    // The length is the box's own, not characterCount(): that is 0 for a password, and the new
    // text would go in front of the old instead of replacing it.
    Edit(0, int(edit()->text().size()), text);
}

QAccessible::State TEditAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (edit()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    // The same test as in Readable(), so a box whose text reads as empty is also marked as a
    // password.
    if (edit()->echoMode() != QLineEdit::Normal) state.passwordEdit = true;
    state.selectableText = true;
    return state;
}

void* TEditAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The caller gets an untyped pointer and treats it as the interface it asked for. With several
    // base classes each has its own address in the object, so a plain "this" would point to the
    // wrong one.
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void TEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !edit()->hasSelectedText()) return;
    *startOffset = edit()->selectionStart();
    *endOffset = edit()->selectionEnd();
}

int TEditAccessible::selectionCount() const
{
    return edit()->hasSelectedText() ? 1 : 0;
}

void TEditAccessible::addSelection(int startOffset, int endOffset)
{
    // A line edit has one selection, so adding one replaces the present one.
    setSelection(0, startOffset, endOffset);
}

void TEditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0) edit()->deselect();
}

void TEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0) return;
    const int length = int(edit()->text().size());
    startOffset = std::clamp(startOffset, 0, length);
    endOffset = std::clamp(endOffset, 0, length);
    // Qt takes a start and a length. A reversed range gives a negative length and selects
    // leftwards: 5 to 2 becomes start 5, length -3, with the caret left at 2.
    edit()->setSelection(startOffset, endOffset - startOffset);
}

int TEditAccessible::cursorPosition() const
{
    return edit()->cursorPosition();
}

void TEditAccessible::setCursorPosition(int position)
{
    edit()->setCursorPosition(position);
}

QString TEditAccessible::text(int startOffset, int endOffset) const
{
    const QString text = Readable();
    // The end is settled first, as the start is clamped to it. In "12345", 3 to -1 gives "45", and
    // 9 to 2 gives an empty string.
    if (endOffset < 0 || endOffset > text.size()) endOffset = int(text.size());
    startOffset = std::clamp(startOffset, 0, endOffset);
    return text.mid(startOffset, endOffset - startOffset);
}

int TEditAccessible::characterCount() const
{
    return int(Readable().size());
}

int TEditAccessible::Offset(int offset) const
{
    const int length = characterCount();
    if (offset == -1) return length;
    if (offset == -2) return cursorPosition();
    // The length itself is accepted, because the caret stands there after the last character: in
    // "123", 3 stays 3 and 4 gives -1.
    return offset >= 0 && offset <= length ? offset : -1;
}

QPair<int, int> TEditAccessible::ItemAt(int offset,
                                        QAccessible::TextBoundaryType boundaryType) const
{
    const QString text = Readable();
    const int length = int(text.size());
    switch (boundaryType) {
        case QAccessible::CharBoundary:
        case QAccessible::WordBoundary:
        case QAccessible::SentenceBoundary:
            break;
        default:  // one line, one paragraph
            return {0, length};
    }
    // Compared with the text as it was before OneBlock(), which is also what is stored; storing
    // the changed text would lay out a text with line breaks anew at each call.
    if (documentText_ != text) {
        document_.setPlainText(OneBlock(text));
        documentText_ = text;
    }
    QTextCursor cursor(&document_);
    cursor.setPosition(offset);
    const QPair<int, int> item = QAccessible::qAccessibleTextBoundaryHelper(cursor, boundaryType);
    const int start = std::clamp(item.first, 0, length);
    // Keeps 0 <= start <= end <= length. The item may be empty: the character at offset 2 of "12"
    // is {2, 2}.
    return {start, std::clamp(item.second, start, length)};
}

QString TEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                      int* startOffset, int* endOffset) const
{
    offset = Offset(offset);
    if (offset < 0) {
        *startOffset = *endOffset = -1;
        return {};
    }
    const QPair<int, int> item = ItemAt(offset, boundaryType);
    *startOffset = item.first;
    *endOffset = item.second;
    // Cut from the box's text, not the document, so line breaks come back as they are.
    return text(item.first, item.second);
}

QString TEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                          int* startOffset, int* endOffset) const
{
    offset = Offset(offset);
    if (offset < 0) {
        *startOffset = *endOffset = -1;
        return {};
    }
    // The nearest item that ends where the one at the offset begins or before.
    const int begins = ItemAt(offset, boundaryType).first;
    // In "123" with the caret at 3, the character there is the empty {3, 3}; the search starts at
    // 2, finds {2, 3} and returns "3".
    for (int at = begins - 1; at >= 0;) {
        const QPair<int, int> item = ItemAt(at, boundaryType);
        if (item.first < item.second && item.second <= begins) {
            *startOffset = item.first;
            *endOffset = item.second;
            return text(item.first, item.second);
        }
        // Moves at least one place left whatever the item is, so the loop ends.
        at = std::min(at, item.first) - 1;
    }
    *startOffset = *endOffset = 0;
    // Also the answer for a line or paragraph, which begins at 0 and has nothing before it.
    return {};
}

QString TEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const
{
    offset = Offset(offset);
    if (offset < 0) {
        *startOffset = *endOffset = -1;
        return {};
    }
    // The nearest item that begins where the one at the offset ends or after.
    const int length = characterCount();
    const int ends = ItemAt(offset, boundaryType).second;
    for (int at = ends; at < length;) {
        const QPair<int, int> item = ItemAt(at, boundaryType);
        if (item.first < item.second && item.first >= ends) {
            *startOffset = item.first;
            *endOffset = item.second;
            return text(item.first, item.second);
        }
        // Goes past the item just seen, and by at least one place if it is empty, so the loop
        // ends.
        at = std::max(at + 1, item.second);
    }
    *startOffset = *endOffset = length;
    return {};
}

QRect TEditAccessible::characterRect(int offset) const
{
    const QString text = Readable();
    // The length is no valid offset here, as no character stands there.
    if (offset < 0 || offset >= text.size()) return {};
    // Placed from the caret, whose rectangle carries the box's scroll.
    const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QFontMetrics metrics(edit()->font());
    // The distance from the caret is the difference of two text widths. With digits 8 pixels wide,
    // the caret at x 40 after three of them and offset 1, x is 40 + 8 - 24 = 24.
    const int x = caret.center().x() + metrics.horizontalAdvance(text.left(offset)) -
                  metrics.horizontalAdvance(text.left(edit()->cursorPosition()));
    const QPoint topLeft = edit()->mapToGlobal(QPoint(x, caret.top()));
    return {topLeft, QSize(metrics.horizontalAdvance(text.mid(offset, 1)), caret.height())};
}

int TEditAccessible::offsetAtPoint(const QPoint& point) const
{
    // The point is in screen coordinates, like the rectangles characterRect() returns.
    return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
}

void TEditAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The box scrolls to keep its caret in view, so the start goes last to be what is shown. The
    // caret stays there and any selection is lost.
    edit()->setCursorPosition(endIndex);
    edit()->setCursorPosition(startIndex);
}

QString TEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // The box draws its text in one face and colour: one run, with no
    // attributes beyond the defaults.
    if (Offset(offset) < 0) {
        *startOffset = *endOffset = -1;
        return {};
    }
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void TEditAccessible::deleteText(int startOffset, int endOffset)
{
    Edit(startOffset, endOffset, {});
}

void TEditAccessible::insertText(int offset, const QString& text)
{
    Edit(offset, offset, text);
}

void TEditAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    Edit(startOffset, endOffset, text);
}

void TEditAccessible::Edit(int startOffset, int endOffset, const QString& text)
{
    if (edit()->isReadOnly()) return;
    const QString old = edit()->text();
    const int start = std::clamp(startOffset, 0, int(old.size()));
    // Clamped from start upwards, so the replaced length is never negative: 4 to 2 in "12345"
    // becomes an insertion at 4.
    const int end = std::clamp(endOffset, start, int(old.size()));
    QString edited = old;
    // Made in a copy, so that a refused edit leaves the box untouched.
    edited.replace(start, end - start, text);
    if (const QValidator* validator = edit()->validator()) {
        int position = start;
        // Text that is merely Intermediate, as half-typed input may be, is refused too. The
        // validator may also alter the copy, and the altered text is what the box gets.
        if (validator->validate(edited, position) != QValidator::Acceptable) return;
    }
    // Setting the whole text moves the caret to the end and clears the selection and the undo
    // history.
    edit()->setText(edited);
}

#pragma once

#include <QAccessibleWidget>
#include <QTextDocument>

class TEdit;

// What a screen reader reads of a TEdit, in place of Qt's own line-edit
// interface: Qt's asks for the word at the end of the text (where the caret
// stands after the last digit) spin for good, and answers every run of text
// attributes as empty, so that a reader splitting the line by its runs drops
// the last character. Here every boundary answers at every offset from 0 to
// the length, as QTextCursor moves by it, and one run covers the whole text.
//
// A line edit holds one line: the line, the paragraph and no boundary are the
// whole text. Text that is not shown as typed (a password) reads as none.
class TEditAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
    explicit TEditAccessible(TEdit* edit);

    // The interface for every TEdit, before Qt's own; installed once.
    static void InstallFactory();

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    TEdit* edit() const;
    // The text as a reader may read it.
    QString Readable() const;
    // The offset a reader means: -1 the end, -2 the caret; -1 where it lies
    // outside the text.
    int Offset(int offset) const;
    // The item of the boundary at offset (0 to the length), as [start, end).
    QPair<int, int> ItemAt(int offset, QAccessible::TextBoundaryType boundaryType) const;
    // The box's text edited through the interface, where the box takes edits.
    void Edit(int startOffset, int endOffset, const QString& text);

    // The readable text (documentText_) as a document, for QTextCursor's
    // character, word and sentence moves; laid out again only when the text
    // has changed.
    mutable QTextDocument document_;
    mutable QString documentText_;
};

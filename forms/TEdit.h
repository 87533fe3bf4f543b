#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <string>

// A single-line edit box. Gaining the focus by any way but the mouse (Tab, a
// shortcut, the program) selects its whole text.
//
// Text pasted, dropped or committed by an input method is taken up to a box
// of 5,000 characters, far beyond any number a person types: Qt lays out the
// whole line at each blink of the cursor, and a box this full still costs
// well under a hundredth of a core while the cursor blinks in it (ten times
// as much text costs ten times as much). What would carry the box past that is
// refused whole, with a beep, and the box keeps its text. The program itself
// may set any text.
//
// A single line holds what it shows: text pasted, dropped or committed by an
// input method is kept up to its first line break (CR, LF, U+2028, U+2029),
// as a spreadsheet cell copied with its line end would otherwise hold one
// that nobody sees.
class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent = nullptr);

    static constexpr int kLongestText = 5'000;

    // The text in UTF-8, as the runtime's conversions read and write it;
    // Qt's text() and setText() hold the same text as a QString.
    std::string Utf8Text() const;
    void SetUtf8Text(const std::string& text);

public slots:
    // Paste from the clipboard, first line only.
    void PasteLine(QClipboard::Mode mode = QClipboard::Clipboard);

protected:
    // False, with a beep, when putting text in place of `replaced` of the
    // box's characters would carry the box past kLongestText.
    bool Fits(const QString& text, qsizetype replaced);

    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
};

#pragma once

#include <QLineEdit>
#include <string>

// A single-line edit box with no length limit of its own. Gaining the focus by
// any way but the mouse (Tab, a shortcut, the program) selects its whole text.
class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent = nullptr);

    // The text as the runtime reads and writes it, in UTF-8.
    std::string Text() const;
    void SetText(const std::string& text);

protected:
    void focusInEvent(QFocusEvent* event) override;
};

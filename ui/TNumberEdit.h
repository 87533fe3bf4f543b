#pragma once

#include "TEdit.h"

// The calculator's boxes hold numbers: the keypad's decimal key types the
// decimal symbol of the regional settings, whatever the keyboard layout puts
// on it, as spreadsheets do, and a double-click selects the whole number under
// the pointer (digits, the decimal symbol, signs and exponent), not the word
// between its separators.
class TNumberEdit : public TEdit {
    Q_OBJECT

public:
    explicit TNumberEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

#pragma once

#include <QLabel>

// A text label: plain text, no accelerator characters, drawn opaque in its
// window's colour, sized to its text by the form.
class TLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLabel(QWidget* parent = nullptr);
};

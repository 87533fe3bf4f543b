#pragma once

#include <QMetaMethod>
#include <QPushButton>

// A push button whose click runs a handler of its form, named by the design's
// OnClick property. Whatever the handler throws stops at the click and goes to
// the application's report of failures; the program runs on.
class TButton : public QPushButton {
    Q_OBJECT

public:
    explicit TButton(QWidget* parent = nullptr);

    // Binds OnClick to form's method of that name, taking the sender; throws
    // EReadError when the form has no such method.
    void BindOnClick(QObject* form);

private:
    void RunOnClick();

    QObject* form_ = nullptr;
    QMetaMethod onClick_;
};

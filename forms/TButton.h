#pragma once

#include <QMetaMethod>
#include <QPushButton>

// A push button whose click runs a handler of its form, named by the design's
// OnClick property. Whatever the handler throws stops at the click and goes to
// the failure report; the program runs on. A handler never runs inside
// itself: a click that reaches the button while its handler waits on a message
// box, through that box's own message loop, is dropped.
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
    bool running_ = false;
};

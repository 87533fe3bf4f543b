#pragma once

#include <QTest>
#include <memory>

#include "RecordingMessageDisplay.h"
#include "Unit1.h"

// The main window with the defaults as a person meets it: shown, active, its
// messages recorded. Fresh for each test: Open() in init(), Close() in cleanup().
class ShownWindow {
public:
    // False when the window did not become active.
    bool Open()
    {
        CrankState = TCrankState{};
        boxes_ = std::make_unique<RecordingMessageDisplay>();
        form_ = std::make_unique<TForm1>();
        form_->show();
        return QTest::qWaitForWindowActive(form_.get());
    }
    void Close()
    {
        form_.reset();
        boxes_.reset();
    }

    TForm1& form() { return *form_; }
    RecordingMessageDisplay& boxes() { return *boxes_; }

private:
    std::unique_ptr<RecordingMessageDisplay> boxes_;
    std::unique_ptr<TForm1> form_;
};

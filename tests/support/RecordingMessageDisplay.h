#pragma once

#include <QStringList>

#include "Dialogs.h"

// Message boxes that only note what they were asked to show, in order, so a
// test can run commands without a person to close the boxes.
class RecordingMessageDisplay : public MessageDisplay {
public:
    RecordingMessageDisplay() { SetMessageDisplay(this); }
    ~RecordingMessageDisplay() override { SetMessageDisplay(nullptr); }

    void ShowMessage(const QString& text) override { shown << text; }
    void ShowError(const QString& text) override { shown << "error: " + text; }

    QStringList shown;
};

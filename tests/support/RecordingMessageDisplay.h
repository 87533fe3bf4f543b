#pragma once

#include <QStringList>

#include "Dialogs.h"

// Message boxes that only note what they were asked to show, in order, so a
// test can run commands without a person to close the boxes. In place while it
// lives; then the display before it is back, so recorders nest.
class RecordingMessageDisplay : public MessageDisplay {
public:
    RecordingMessageDisplay() : previous_(&CurrentMessageDisplay()) { SetMessageDisplay(this); }
    ~RecordingMessageDisplay() override { SetMessageDisplay(previous_); }
    RecordingMessageDisplay(const RecordingMessageDisplay&) = delete;
    RecordingMessageDisplay& operator=(const RecordingMessageDisplay&) = delete;

    void ShowMessage(const QString& text) override { shown << text; }
    void ShowError(const QString& text) override { shown << "error: " + text; }

    QStringList shown;

private:
    MessageDisplay* previous_;
};

#pragma once

#include <QStringList>

#include "Dialogs.h"

// Message boxes that only note what they were asked to show, in order, so a
// test can run commands without a person to close the boxes.
class RecordingMessageBoxes : public TMessageBoxes {
public:
    RecordingMessageBoxes() { SetMessageBoxes(this); }
    ~RecordingMessageBoxes() override { SetMessageBoxes(nullptr); }

    void ShowMessage(const QString& text) override { shown << text; }
    void ShowError(const QString& text) override { shown << "error: " + text; }

    QStringList shown;
};

#pragma once

#include <QString>

// The program's message boxes. Both are modal, captioned with the
// application's title, centred on the screen, and return when closed.
class TMessageBoxes {
public:
    virtual ~TMessageBoxes() = default;

    // A plain message: no icon, one "OK" that Enter and Escape press too.
    virtual void ShowMessage(const QString& text) = 0;
    // A failure: the error icon and one "OK".
    virtual void ShowError(const QString& text) = 0;
};

// The boxes in use: the real ones unless a test put others in their place.
TMessageBoxes& MessageBoxes();
// nullptr puts the real ones back.
void SetMessageBoxes(TMessageBoxes* boxes);

inline void ShowMessage(const QString& text)
{
    MessageBoxes().ShowMessage(text);
}

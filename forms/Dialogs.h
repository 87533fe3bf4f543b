#pragma once

#include <QString>
#include <exception>

// What the program tells its user, in message boxes that are modal, captioned
// with the application's title, centred on the screen, and return when closed.
// The boxes go through a MessageDisplay that a test can put others in place of.
class MessageDisplay {
public:
    virtual ~MessageDisplay() = default;

    // A plain message: no icon, one "OK" that Enter and Escape press too.
    virtual void ShowMessage(const QString& text) = 0;
    // A failure: the error icon and one "OK".
    virtual void ShowError(const QString& text) = 0;
};

// The display in use: the real boxes unless a test put others in their place.
MessageDisplay& CurrentMessageDisplay();
// nullptr puts the real boxes back.
void SetMessageDisplay(MessageDisplay* display);

inline void ShowMessage(const QString& text)
{
    CurrentMessageDisplay().ShowMessage(text);
}

// The face message boxes take where the desktop's default font resolves to a
// typewriter face, which sets text badly; nothing by default. Asked only when
// a box is made, so that start-up resolves no font for it.
void SetMessageFontFallback(const QString& family);

// The report of a failure that an event handler let through: its message and
// a full stop, in an error box. The program runs on.
void ShowException(const std::exception& failure);

// The title the boxes carry: the running executable's file name without folder
// and extension, first letter as stored, the rest in lower case.
QString ApplicationTitle();
// The same rule applied to any path.
QString TitleFromExecutablePath(const QString& path);

/*
 * Routes messages through one replaceable display pointer, which starts at the real modal boxes.
 * Failures gain their full stop here and then take the same route, so a substitute display
 * receives them too.
 */
#include "Dialogs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontInfo>

#include "TMessageBox.h"

namespace {

QString messageFontFallback;

class ScreenMessageBoxes : public MessageDisplay {
public:
    void ShowMessage(const QString& text) override { Show(QMessageBox::NoIcon, text); }
    void ShowError(const QString& text) override { Show(QMessageBox::Critical, text); }

private:
    static void Show(QMessageBox::Icon icon, const QString& text)
    {
        TMessageBox box(icon, ApplicationTitle(), text);
        // Changed before exec, so that the box is laid out in the font it shows.
        if (!messageFontFallback.isEmpty() && QFontInfo(box.font()).fixedPitch()) {
            QFont font = box.font();
            font.setFamilies({messageFontFallback});
            box.setFont(font);
        }
        box.exec();
    }
};

ScreenMessageBoxes screenBoxes;
MessageDisplay* current = &screenBoxes;

}  // namespace

MessageDisplay& CurrentMessageDisplay()
{
    return *current;
}

void SetMessageDisplay(MessageDisplay* display)
{
    // The pointer is kept, not owned: a display must outlive its time in use.
    current = display ? display : &screenBoxes;
}

void SetMessageFontFallback(const QString& family)
{
    messageFontFallback = family;
}

void ShowException(const std::exception& failure)
{
    QString message = QString::fromUtf8(failure.what());
    // "Disk full" becomes "Disk full."; an empty message becomes a lone full stop.
    if (!message.endsWith('.')) message += '.';
    CurrentMessageDisplay().ShowError(message);
}

QString ApplicationTitle()
{
    return TitleFromExecutablePath(QCoreApplication::applicationFilePath());
}

QString TitleFromExecutablePath(const QString& path)
{
    // Drops the last extension alone: "/opt/CRANK.V2.bin" gives "CRANK.V2", then "Crank.v2".
    const QString name = QFileInfo(path).completeBaseName();
    return name.left(1) + name.mid(1).toLower();
}

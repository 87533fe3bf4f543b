#include "Dialogs.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "TMessageBox.h"

namespace {

class ScreenMessageBoxes : public MessageDisplay {
public:
    void ShowMessage(const QString& text) override { Show(QMessageBox::NoIcon, text); }
    void ShowError(const QString& text) override { Show(QMessageBox::Critical, text); }

private:
    static void Show(QMessageBox::Icon icon, const QString& text)
    {
        TMessageBox box(icon, ApplicationTitle(), text);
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
    current = display ? display : &screenBoxes;
}

void ShowException(const std::exception& failure)
{
    QString message = QString::fromUtf8(failure.what());
    if (!message.endsWith('.')) message += '.';
    CurrentMessageDisplay().ShowError(message);
}

QString ApplicationTitle()
{
    return TitleFromExecutablePath(QCoreApplication::applicationFilePath());
}

QString TitleFromExecutablePath(const QString& path)
{
    const QString name = QFileInfo(path).completeBaseName();
    return name.left(1) + name.mid(1).toLower();
}

#include "Dialogs.h"

#include "TApplication.h"
#include "TMessageBox.h"

namespace {

class ScreenMessageBoxes : public TMessageBoxes {
public:
    void ShowMessage(const QString& text) override { Show(QMessageBox::NoIcon, text); }
    void ShowError(const QString& text) override { Show(QMessageBox::Critical, text); }

private:
    static void Show(QMessageBox::Icon icon, const QString& text)
    {
        TMessageBox box(icon, Application->Title(), text);
        box.exec();
    }
};

ScreenMessageBoxes screenBoxes;
TMessageBoxes* current = &screenBoxes;

}  // namespace

TMessageBoxes& MessageBoxes()
{
    return *current;
}

void SetMessageBoxes(TMessageBoxes* boxes)
{
    current = boxes ? boxes : &screenBoxes;
}

#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>
#include <exception>
#include <memory>
#include <vector>

class QTranslator;
class TForm;

// The application object: there is one, Application, for the whole run of
// the process. It is never destroyed: a display that goes away makes Qt end
// the process from inside its message loop, where nothing can be torn down.
class TApplication {
public:
    TApplication() = default;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Starts the toolkit and Qt's own translations. Only the program's own
    // path reaches Qt, so no command-line argument changes anything.
    void Initialize(char* arguments[]);

    // Creates a form owned by the application; the first becomes the main window.
    template <class TFormClass>
    void CreateForm(TFormClass*& reference)
    {
        auto form = std::make_unique<TFormClass>();
        reference = form.get();
        if (!mainForm_) mainForm_ = form.get();
        forms_.push_back(std::move(form));
    }

    // The icon of the program's windows, one picture (a resource or a file)
    // for each size; set once the main window is on the screen, so that
    // loading it does not delay that.
    void SetIcon(const QStringList& paths) { iconPaths_ = paths; }

    // Shows the main window and dispatches input until it is closed; then
    // frees the forms and the toolkit; returns the message loop's exit code.
    // A main window that another client unmaps comes back; one it destroys
    // ends the program with one line on standard error and exit code 1.
    int Run();

    // The failure report (ShowException in Dialogs.h).
    void ShowException(const std::exception& failure);

private:
    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> qt_;
    std::unique_ptr<QTranslator> qtTranslations_;  // for Qt's own texts
    std::vector<std::unique_ptr<TForm>> forms_;    // destroyed before qt_
    TForm* mainForm_ = nullptr;
    QStringList iconPaths_;
};

extern TApplication* const Application;

#pragma once

#include <QApplication>
#include <QFont>
#include <QString>
#include <exception>
#include <memory>
#include <vector>

class QTranslator;
class TForm;

// The application object: there is one, Application, for the whole run.
class TApplication {
public:
    TApplication() = default;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;
    ~TApplication();

    // Starts the toolkit. Only the program's own path reaches Qt, so no
    // command-line argument changes anything. Without a display the program
    // says so and ends.
    void Initialize(char* programPath);

    // Creates a form owned by the application; the first becomes the main window.
    template <class TFormClass>
    void CreateForm(TFormClass*& reference)
    {
        const DesignFaceAsDefault face;
        auto form = std::make_unique<TFormClass>();
        reference = form.get();
        if (!mainForm_) mainForm_ = form.get();
        forms_.push_back(std::move(form));
    }

    // The icon of the program's windows, a resource or a file; set once the
    // main window is on the screen, so that loading it does not delay that.
    void SetIcon(const QString& path) { iconPath_ = path; }

    // Shows the main window and dispatches input until it is closed; then
    // frees the forms and the toolkit.
    void Run();

    // The executable's file name without folder and extension: first letter as
    // stored, the rest in lower case.
    QString Title() const;

    // The report of a failure that an event handler let through: its message
    // and a full stop, in an error box. The program runs on.
    void ShowException(const std::exception& failure);

private:
    // While a form's controls are created, the application's default font is
    // the face the form is drawn in: an edit box lays out its text in the
    // default font before the design gives it its own, and would load a face
    // only to drop it. Message boxes keep the desktop's font.
    class DesignFaceAsDefault {
    public:
        DesignFaceAsDefault();
        ~DesignFaceAsDefault();

    private:
        QFont previous_;
    };

    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> qt_;
    std::unique_ptr<QTranslator> qtTranslations_;  // for Qt's own texts
    std::vector<std::unique_ptr<TForm>> forms_;    // destroyed before qt_
    TForm* mainForm_ = nullptr;
    QString iconPath_;
};

extern TApplication* Application;

// The title rule applied to a path; Title() uses the running executable's.
QString TitleFromExecutablePath(const QString& path);

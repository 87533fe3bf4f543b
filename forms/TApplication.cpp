#include "TApplication.h"

#include <QFileInfo>
#include <QIcon>
#include <QStringList>
#include <QTranslator>
#include <cstdio>

#include "Dialogs.h"
#include "FirstPaint.h"
#include "QtTranslations.h"
#include "TForm.h"
#include "WindowWatch.h"

TApplication* const Application = new TApplication;

void TApplication::Initialize(char* arguments[])
{
    argv_[0] = arguments[0];
    qt_ = std::make_unique<QApplication>(argc_, argv_);
    qtTranslations_ = InstallQtTranslations();
}

int TApplication::Run()
{
    if (!mainForm_) return 0;
    if (!iconPaths_.isEmpty()) {
        // After the window's first frame: reading the pictures loads Qt's
        // image plugins, which would hold that frame back.
        AfterFirstPaint(*mainForm_, [paths = iconPaths_] {
            QIcon icon;
            for (const QString& path : paths) icon.addFile(path);
            QApplication::setWindowIcon(icon);
        });
    }
    mainForm_->show();
    // A window that another client unmaps comes back; one it destroys ends
    // the program, which would otherwise run on with no window at all.
    auto* watch = new WindowWatch(*mainForm_);
    QObject::connect(watch, &WindowWatch::windowDestroyed, [program = argv_[0]] {
        std::fprintf(stderr, "%s: the window was destroyed by another program.\n",
                     qPrintable(QFileInfo(QString::fromLocal8Bit(program)).fileName()));
        QCoreApplication::exit(1);
    });
    const int code = QApplication::exec();
    // Freed here, while Qt's own globals are still there.
    mainForm_ = nullptr;
    forms_.clear();
    qtTranslations_.reset();
    qt_.reset();
    return code;
}

void TApplication::ShowException(const std::exception& failure)
{
    ::ShowException(failure);
}

#include "DesignFace.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <algorithm>
#include <cstdio>

namespace {

const QStringList& Substitutes()
{
    static const QStringList substitutes{QStringLiteral("Nimbus Sans"), QStringLiteral("Arimo"),
                                         QStringLiteral("Arial"), QStringLiteral("Helvetica")};
    return substitutes;
}

}  // namespace

QFont DesignFace()
{
    return QFont(QStringLiteral("Liberation Sans"));
}

void RegisterDesignFace()
{
    static const bool once = [] {
        const QString face = DesignFace().family();
        QFont::insertSubstitutions(face, Substitutes());
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   QStringList{face} + Substitutes());
        const QStringList wanted = QStringList{face} + Substitutes();
        if (std::none_of(wanted.begin(), wanted.end(),
                         [](const QString& family) { return QFontDatabase::hasFamily(family); })) {
            std::fprintf(stderr,
                         "%s: the window is drawn for the font Liberation Sans, which is not "
                         "installed; install the Debian package fonts-liberation.\n",
                         qPrintable(QCoreApplication::applicationName()));
        }
        return true;
    }();
    (void)once;
}

DesignFaceAsDefault::DesignFaceAsDefault() : previous_(QApplication::font())
{
    QApplication::setFont(DesignFace());
}

DesignFaceAsDefault::~DesignFaceAsDefault()
{
    QApplication::setFont(previous_);
}

void KeepDefaultFontProportional()
{
    QFont font = QApplication::font();
    if (!QFontInfo(font).fixedPitch()) return;
    font.setFamilies({DesignFace().family()});
    QApplication::setFont(font);
}

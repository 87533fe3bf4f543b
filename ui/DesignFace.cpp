#include "DesignFace.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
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
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   QStringList{face} + Substitutes());
        // Where the face is installed its stand-ins stay out of its way: a
        // substitute behind it makes the font matcher sort every fallback
        // face when the first text is laid out.
        // The plain list answers first: hasFamily asks fontconfig to resolve
        // the name as an alias, which costs as much as loading a face. Where
        // the face is not listed under its own name, that answer counts.
        if (QFontDatabase::families().contains(face, Qt::CaseInsensitive) ||
            QFontDatabase::hasFamily(face))
            return true;
        QFont::insertSubstitutions(face, Substitutes());
        // The face the design resolves to, as the window draws it; Qt names a
        // face that more than one foundry makes with its foundry after it
        // ("Nimbus Sans [UKWN]").
        const QString resolved =
            QFontInfo(DesignFace()).family().section(QStringLiteral(" ["), 0, 0);
        if (!Substitutes().contains(resolved)) {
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

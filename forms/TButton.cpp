/*
 * Ties a click to a form method found by name at run time: BindOnClick stores the method, and a
 * later click calls it through RunOnClick.
 */
#include "TButton.h"

#include <QScopedValueRollback>

#include "Dialogs.h"
#include "Exceptions.h"

TButton::TButton(QWidget* parent) : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &TButton::RunOnClick);
}

void TButton::BindOnClick(QObject* form)
{
    const QByteArray name = property("OnClick").toString().toUtf8();
    // Without a name onClick_ stays invalid, and RunOnClick ignores the click.
    if (name.isEmpty()) return;
    // Qt compares the signature as text, so the handler must be known to moc, as a slot is, and
    // take one QObject*.
    const int index = form->metaObject()->indexOfMethod(name + "(QObject*)");
    if (index < 0) {
        throw EReadError(
            objectName().toStdString(), "OnClick",
            std::string(form->metaObject()->className()) + " has no method " + name.toStdString());
    }
    form_ = form;
    onClick_ = form->metaObject()->method(index);
}

void TButton::RunOnClick()
{
    if (!onClick_.isValid() || running_) return;
    // Cleared however the click ends, even when the report itself throws.
    const QScopedValueRollback<bool> running(running_, true);
    try {
        // Direct, so the handler runs inside this try and while running_ is set.
        onClick_.invoke(form_, Qt::DirectConnection, Q_ARG(QObject*, this));
    } catch (const std::exception& failure) {
        ShowException(failure);
    } catch (...) {
        ShowException(Exception("Unknown failure"));
    }
}

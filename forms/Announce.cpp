#include "Announce.h"

#include <QAccessible>
#include <QWidget>
#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

void Announce(QWidget* source, const QString& text)
{
    QAccessibleAnnouncementEvent event(source, text);
    QAccessible::updateAccessibility(&event);
}

#else

#include <QAccessibleWidget>

namespace {

// The window's notification, the one child a screen reader reads by its
// showing alone; the text is its accessible name.
class AnnouncementNotice : public QWidget {
public:
    explicit AnnouncementNotice(QWidget* bar) : QWidget(bar) { setObjectName(kName); }

    static constexpr const char* kName = "announcement";
};

// Where the notification sits: a status bar, never shown either. Orca reads a
// notification in a status bar without the word "notification" before it,
// as it reads a panel's messages.
class AnnouncementBar : public QWidget {
public:
    explicit AnnouncementBar(QWidget* window) : QWidget(window) { setObjectName(kName); }

    static constexpr const char* kName = "announcements";
};

QAccessibleInterface* NoticeAccessible(const QString&, QObject* object)
{
    if (auto* notice = dynamic_cast<AnnouncementNotice*>(object))
        return new QAccessibleWidget(notice, QAccessible::Notification);
    if (auto* bar = dynamic_cast<AnnouncementBar*>(object))
        return new QAccessibleWidget(bar, QAccessible::StatusBar);
    return nullptr;
}

template <class Child>
Child* FoundOrMade(QWidget* parent)
{
    auto* child =
        dynamic_cast<Child*>(parent->findChild<QWidget*>(Child::kName, Qt::FindDirectChildrenOnly));
    return child ? child : new Child(parent);
}

}  // namespace

void Announce(QWidget* source, const QString& text)
{
    if (!QAccessible::isActive()) return;  // no screen reader: no notice to make
    static const bool once = [] {
        QAccessible::installFactory(NoticeAccessible);
        return true;
    }();
    (void)once;

    auto* notice = FoundOrMade<AnnouncementNotice>(FoundOrMade<AnnouncementBar>(source->window()));
    notice->setAccessibleName(text);
    QAccessibleEvent shown(notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

#endif

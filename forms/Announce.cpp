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
    explicit AnnouncementNotice(QWidget* window) : QWidget(window) { setObjectName(kName); }

    static constexpr const char* kName = "announcement";
};

QAccessibleInterface* NoticeAccessible(const QString&, QObject* object)
{
    if (auto* notice = dynamic_cast<AnnouncementNotice*>(object))
        return new QAccessibleWidget(notice, QAccessible::Notification);
    return nullptr;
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

    QWidget* window = source->window();
    auto* notice = dynamic_cast<AnnouncementNotice*>(
        window->findChild<QWidget*>(AnnouncementNotice::kName, Qt::FindDirectChildrenOnly));
    if (!notice) notice = new AnnouncementNotice(window);
    notice->setAccessibleName(text);
    QAccessibleEvent shown(notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

#endif

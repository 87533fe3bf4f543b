#pragma once

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>

// Pastes into a box as a person does with its context menu: opens the menu
// from the keyboard and triggers its Paste, known by its text in whatever
// language Qt speaks. False when no menu or no Paste came up.
inline bool PasteByContextMenu(QWidget& box)
{
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            box.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&box, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return false;
    bool pasted = false;
    for (QAction* action : menu->actions()) {
        if (action->text().section(u'\t', 0, 0) != QLineEdit::tr("&Paste")) continue;
        action->trigger();
        pasted = true;
    }
    menu->close();
    return pasted;
}

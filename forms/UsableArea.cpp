/*
 * Picks a screen's work area or its whole geometry by size alone: of 1920x1080, 960x540 passes,
 * 959x540 does not.
 */
#include "UsableArea.h"

#include <QScreen>

QRect UsableArea(const QScreen& screen)
{
    return WorkAreaIsUsable(screen) ? screen.availableGeometry() : screen.geometry();
}

bool WorkAreaIsUsable(const QScreen& screen)
{
    const QRect whole = screen.geometry(), work = screen.availableGeometry();
    return work.width() >= whole.width() / 2 && work.height() >= whole.height() / 2;
}

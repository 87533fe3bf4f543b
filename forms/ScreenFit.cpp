#include "ScreenFit.h"

#include <unistd.h>

#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Environment.h"
#include "UsableArea.h"

namespace {

// Set for the start that FitToScreen makes, so that it is made once only.
constexpr char kFitted[] = "QT_FORMS_FITTED_SCALE";

QString Format(double value)
{
    return QString::number(value, 'g', 4);
}

// The setting that gave the scale, as the user wrote it.
QString GivenBy(double ratio, double qtFactor)
{
    for (const char* variable : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI"})
        if (IsSet(variable))
            return QStringLiteral("%1=%2").arg(QString::fromLatin1(variable),
                                               qEnvironmentVariable(variable));
    return QStringLiteral("the screen's %1 dots per inch").arg(std::lround(96 * ratio / qtFactor));
}

}  // namespace

std::optional<double> FittingScale(QSize extent, QSize area, double ratio)
{
    if (extent.width() <= 0 || extent.height() <= 0) return std::nullopt;
    const auto fits = [&](double scale) {
        return extent.width() * scale + kFrameAllowance.width() <= area.width() &&
               extent.height() * scale + kFrameAllowance.height() <= area.height();
    };
    if (fits(ratio)) return std::nullopt;
    const double largest =
        std::min(double(area.width() - kFrameAllowance.width()) / extent.width(),
                 double(area.height() - kFrameAllowance.height()) / extent.height());
    // Hundredths, rounded down: the window fits whatever Qt rounds.
    return std::max(std::floor(largest * 100) / 100, 0.01);
}

void FitToScreen(QWidget* window, char* const arguments[], const QString& program)
{
    // A start that this made: "starts;scale given;setting that gave it".
    const QStringList fitted = qEnvironmentVariable(kFitted).split(u';');
    qunsetenv(kFitted);
    const int starts = fitted.size() == 3 ? fitted[0].toInt() : 0;

    const QScreen* screen = window->screen();
    if (!screen) return;
    const double ratio = window->devicePixelRatioF();
    const QRect area = UsableArea(*screen);
    const QRect frame = window->frameGeometry();
    const QSize extent(std::max(frame.right() + 1 - area.left(), frame.width()),
                       std::max(frame.bottom() + 1 - area.top(), frame.height()));
    // Qt gives the work area in device-independent pixels, rounded: at a
    // large ratio the first estimate is coarse, and the start it makes
    // checks again.
    const std::optional<double> scale =
        FittingScale(extent, (QSizeF(area.size()) * ratio).toSize(), ratio);
    bool given = false;
    double qtFactor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&given);
    if (!given) qtFactor = 1;
    const QString givenBy = starts > 0 ? fitted[2] : GivenBy(ratio, qtFactor);
    const QString givenScale = starts > 0 ? fitted[1] : Format(ratio);
    if (!scale || starts >= 3) {
        if (starts > 0)
            std::fprintf(stderr,
                         "%s: %s makes the window larger than its screen (scale %s): using "
                         "scale %s.\n",
                         qPrintable(program), qPrintable(givenBy), qPrintable(givenScale),
                         qPrintable(Format(ratio)));
        return;
    }
    std::fflush(stderr);
    qputenv("QT_SCALE_FACTOR", QByteArray::number(qtFactor * *scale / ratio, 'g', 10));
    qputenv(kFitted,
            QStringLiteral("%1;%2;%3").arg(starts + 1).arg(givenScale, givenBy).toLocal8Bit());
    execv("/proc/self/exe", arguments);
    // Where the program cannot start again, it goes on as it is.
    qunsetenv(kFitted);
}

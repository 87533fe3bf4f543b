#include "ToolkitStart.h"

#include <QStringList>
#include <array>
#include <cstdio>
#include <mutex>
#include <optional>

#include "PlatformCheck.h"
#include "Sentences.h"

namespace {

// What Qt says while it starts, from whichever of its threads. A bounded
// store: a start that warns without end holds no more than a screenful.
class StartMessages {
public:
    void Add(const QString& message)
    {
        const std::lock_guard lock(mutex_);
        if (count_ < lines_.size())
            lines_[count_++] = message;
        else
            ++dropped_;
    }
    QStringList Held() const
    {
        const std::lock_guard lock(mutex_);
        return QStringList(lines_.begin(), lines_.begin() + count_);
    }
    int Dropped() const
    {
        const std::lock_guard lock(mutex_);
        return dropped_;
    }

private:
    mutable std::mutex mutex_;
    std::array<QString, 40> lines_;
    std::size_t count_ = 0;
    int dropped_ = 0;
};

StartMessages& Started()
{
    static StartMessages messages;
    return messages;
}

void NoteStartMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) CannotOpenWindow(PlatformFailure(Started().Held()));
    if (type != QtDebugMsg && type != QtInfoMsg) Started().Add(message);
}

}  // namespace

void StartToolkit(const std::function<void()>& start)
{
    const QtMessageHandler previous = qInstallMessageHandler(NoteStartMessage);
    start();
    if (const std::optional<QString> failure = ScreenFailure()) CannotOpenWindow(*failure);
    qInstallMessageHandler(previous);
    for (const QString& message : Started().Held())
        std::fprintf(stderr, "%s\n", qPrintable(message));
    if (Started().Dropped() > 0)
        Say(QStringLiteral("%1 more messages from Qt at start left out.").arg(Started().Dropped()));
}

// What a number box keeps of what a person puts in, through the real widgets
// on Qt's offscreen platform: a paste, a drop or an input-method commit keeps
// its text up to the first line break, in place of the selection or at the
// drop, refused whole where it would carry the box past TEdit::kLongestText;
// a double-click selects the whole number under the pointer; the keypad's
// decimal key types the regional decimal symbol. Each is checked against the
// rule written out here once more.
//
// The input: one byte that picks the way in (its low three bits), the decimal
// separator (the next bit) and a place in the box (the rest); then the box's
// text before, a NUL, and what is put in.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <cstdint>
#include <cstdlib>

#include "FormatSettings.h"
#include "TNumberEdit.h"

namespace {

// Made once and never freed: Qt must not be torn down by the exit handlers.
TNumberEdit* box = nullptr;

QString FirstLine(const QString& text)
{
    qsizetype end = text.size();
    for (const QChar breaker : {QChar(u'\n'), QChar(u'\r'), QChar(0x2028), QChar(0x2029)}) {
        const qsizetype at = text.indexOf(breaker);
        if (at >= 0 && at < end) end = at;
    }
    return text.left(end);
}

bool InNumber(QChar c)
{
    return c.isDigit() || c == QChar(FormatSettings.DecimalSeparator) || c == u'+' || c == u'-' ||
           c == u'e' || c == u'E';
}

void Require(bool rule)
{
    if (!rule) std::abort();
}

// A point inside the box at the given fraction of its width.
// The box's text once `line` is put in at `at` in place of `replaced`
// characters, or the text as it was where that would pass the bound.
QString Put(const QString& before, qsizetype at, qsizetype replaced, const QString& line)
{
    if (before.size() - replaced + line.size() > TEdit::kLongestText) return before;
    return QString(before).replace(at, replaced, line);
}

QPoint At(int eighth)
{
    return QPoint(2 + (box->width() - 4) * eighth / 7, box->height() / 2);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
    box = new TNumberEdit;
    box->resize(200, 28);
    box->show();
    box->setFocus();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const int way = data[0] & 7;
    FormatSettings.DecimalSeparator = data[0] & 8 ? ',' : '.';
    const int eighth = (data[0] >> 4) & 7;
    const auto* bytes = reinterpret_cast<const char*>(data + 1);
    const QByteArray rest(bytes, static_cast<qsizetype>(size - 1));
    const qsizetype nul = rest.indexOf('\0');
    const QString before = QString::fromUtf8(nul < 0 ? rest : rest.left(nul));
    const QString input = nul < 0 ? QString() : QString::fromUtf8(rest.mid(nul + 1));

    box->setText(before);
    box->setCursorPosition(static_cast<int>(before.size() * eighth / 7));
    const int cursor = box->cursorPosition();
    const QString line = FirstLine(input);

    switch (way) {
        case 0:  // Ctrl+V over the whole text, selected
        case 1:  // Ctrl+V at the cursor
            if (way == 0) box->selectAll();
            QApplication::clipboard()->setText(input);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            if (line.isEmpty() && way == 1)
                Require(box->text() == before);
            else
                Require(box->text() == (way == 0 ? Put(before, 0, before.size(), line)
                                                 : Put(before, cursor, 0, line)));
            break;
        case 2: {  // dropped at a place in the box
            QMimeData mime;
            mime.setText(input);
            const int at = box->cursorPositionAt(At(eighth));
            QDropEvent drop(At(eighth), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            static_cast<QObject*>(box)->event(&drop);
            if (!input.isEmpty()) Require(box->text() == Put(before, at, 0, line));
            break;
        }
        case 3: {  // an input method commits at the cursor
            QInputMethodEvent commit;
            commit.setCommitString(input);
            QApplication::sendEvent(box, &commit);
            Require(box->text() == Put(before, cursor, 0, line));
            break;
        }
        case 4: {  // a double-click on a place in the box
            const int at = box->cursorPositionAt(At(eighth));
            // Sent, not QTest::mouseDClick: QTest's simulated mouse clock is an
            // int of milliseconds that overflows after a few million clicks.
            QMouseEvent click(QEvent::MouseButtonDblClick, At(eighth), box->mapToGlobal(At(eighth)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(box, &click);
            qsizetype start = at, end = at;
            while (start > 0 && InNumber(before[start - 1])) --start;
            while (end < before.size() && InNumber(before[end])) ++end;
            Require(box->text() == before);
            if (end > start) Require(box->selectedText() == before.mid(start, end - start));
            break;
        }
        default:  // the keypad's decimal key, on either of its two key codes
            QTest::keyClick(box, way == 5 ? Qt::Key_Period : Qt::Key_Comma, Qt::KeypadModifier);
            Require(box->text() ==
                    QString(before).insert(cursor, QChar(FormatSettings.DecimalSeparator)));
    }
    return 0;
}

#include <QTest>
#include <stdexcept>

#include "Dialogs.h"
#include "RecordingMessageDisplay.h"
#include "TButton.h"
#include "TForm.h"

namespace {

// One button whose handler fails, designed in code.
class FailingForm : public TForm {
    Q_OBJECT

public:
    FailingForm()
    {
        button = new TButton(this);
        button->setObjectName("Button1");
        button->setProperty("OnClick", "Fails");
        ApplyDesign();
    }

    TButton* button;

public slots:
    void Fails(QObject*) { throw std::runtime_error("Floating point overflow"); }
};

// A display that cannot show anything: its report of a failure throws.
class BrokenDisplay : public RecordingMessageDisplay {
public:
    void ShowError(const QString&) override { throw std::runtime_error("no display"); }
};

}  // namespace

// Where a failure goes once a handler lets it through, and what stays sound
// when that report itself fails.
class FailureReportTest : public QObject {
    Q_OBJECT

private slots:
    void buttonRunsAgainAfterItsReportThrew()
    {
        FailingForm form;
        {
            BrokenDisplay broken;
            // The signal itself, not click(): QtCore passes an exception on,
            // QtWidgets' click() would leak on the way.
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, emit form.button->clicked());
        }
        RecordingMessageDisplay boxes;
        form.button->click();
        QCOMPARE(boxes.shown, QStringList{"error: Floating point overflow."});
    }

    void recordersNest()
    {
        RecordingMessageDisplay outer;
        {
            RecordingMessageDisplay inner;
            ShowMessage("inner");
            QCOMPARE(inner.shown, QStringList{"inner"});
        }
        // Checked before a message goes anywhere: the real boxes would block.
        QCOMPARE(&CurrentMessageDisplay(), static_cast<MessageDisplay*>(&outer));
        ShowMessage("outer");
        QCOMPARE(outer.shown, QStringList{"outer"});
    }
};

QTEST_MAIN(FailureReportTest)
#include "FailureReportTest.moc"

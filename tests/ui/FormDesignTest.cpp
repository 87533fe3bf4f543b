#include <QLineEdit>
#include <QTest>

#include "TForm.h"

namespace {

// How a control comes by its design's character height.
enum class Route { SetInForm, SetBeforeJoining, InsideContainer };

// A form whose design is made in code: the form's own height, and one box
// given its height by the route under test.
class HeightForm : public TForm {
public:
    explicit HeightForm(Route route)
    {
        setProperty("FontHeight", 23);
        switch (route) {
            case Route::SetInForm:
                box = new QLineEdit(this);
                box->setProperty("FontHeight", 16);
                break;
            case Route::SetBeforeJoining:
                box = new QLineEdit;
                box->setProperty("FontHeight", 16);
                box->setParent(this);
                break;
            case Route::InsideContainer:
                box = new QLineEdit(new QWidget(this));
                box->setProperty("FontHeight", 16);
                break;
        }
        plain = new QLineEdit(this);
        box->setText("145");
        ApplyDesign();
    }

    QLineEdit* box;
    QLineEdit* plain;  // no height of its own
};

}  // namespace

// Each control shows the height its design gives, however it joined the form,
// and one without its own shows the form's.
class FormDesignTest : public QObject {
    Q_OBJECT

private slots:
    void heights_data()
    {
        QTest::addColumn<Route>("route");
        QTest::newRow("set in the form") << Route::SetInForm;
        QTest::newRow("set before it joined") << Route::SetBeforeJoining;
        QTest::newRow("inside a container") << Route::InsideContainer;
    }

    void heights()
    {
        QFETCH(Route, route);
        const HeightForm form(route);
        QCOMPARE(form.box->font().pixelSize(), 16);
        QCOMPARE(form.plain->font().pixelSize(), 23);
        QCOMPARE(form.font().pixelSize(), 23);
    }

    // A height set once the design has been read is the program's own: the
    // form no longer rewrites the font.
    void heightAfterDesign()
    {
        HeightForm form(Route::SetInForm);
        form.box->setFont(QFont(form.box->font().family(), 9));
        form.box->setProperty("FontHeight", 30);
        QCOMPARE(form.box->font().pointSize(), 9);
    }
};

QTEST_MAIN(FormDesignTest)
#include "FormDesignTest.moc"

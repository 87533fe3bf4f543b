// The floor for start-up: the calculator's window written straight in Qt,
// without the form library, the computation or anything else the program does
// before its first frame. The same 17 controls of ui/Unit1.ui in the same
// order and places, with the same texts, faces, pixel sizes and colours, in
// the default style. Every font is set before any text, so that no text is
// laid out in a face only to be dropped: what this costs over the one-label
// window is what the design itself costs, whatever the program's own way of
// building it.
#include <QApplication>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

namespace {

enum class Kind { Label, Edit, Button };
enum class Ink { Window, Maroon, WindowText, Black };

struct Control {
    Kind kind;
    int left, top, width, height;
    int pixelSize;  // 0: the window's font
    bool bold;
    Ink ink;
    const char* text;
};

constexpr int kWindowPixelSize = 23;
const QColor kMaroon(128, 0, 0);

// In the design's order, which is also the order they are stacked in.
constexpr Control kControls[] = {
    {Kind::Edit, 224, 88, 49, 28, 16, false, Ink::WindowText, "65"},
    {Kind::Edit, 224, 136, 49, 28, 16, false, Ink::WindowText, "145"},
    {Kind::Edit, 224, 184, 49, 28, 16, false, Ink::WindowText, "3"},
    {Kind::Edit, 224, 296, 57, 28, 16, false, Ink::Maroon, ""},
    {Kind::Label, 24, 88, 117, 24, 19, true, Ink::WindowText, "Lökethossz :"},
    {Kind::Label, 24, 136, 149, 24, 19, true, Ink::WindowText, "Hajtókar hossz :"},
    {Kind::Label, 24, 296, 153, 24, 19, true, Ink::WindowText, "Szög a FHP-tól :"},
    {Kind::Label, 24, 184, 187, 24, 19, true, Ink::WindowText, "Dugattyú a FHP-tól :"},
    {Kind::Label, 96, 8, 181, 37, 32, true, Ink::Maroon, "Tenkaro-13"},
    {Kind::Label, 296, 88, 35, 24, 19, true, Ink::WindowText, "mm"},
    {Kind::Label, 296, 136, 35, 24, 19, true, Ink::WindowText, "mm"},
    {Kind::Label, 304, 296, 28, 24, 19, true, Ink::WindowText, "fok"},
    {Kind::Label, 296, 184, 35, 24, 19, true, Ink::WindowText, "mm"},
    {Kind::Button, 24, 232, 145, 41, 19, false, Ink::Black, "OK"},
    {Kind::Label, 128, 48, 98, 13, 11, false, Ink::Maroon, "motorépítőknek"},
    {Kind::Label, 192, 296, 14, 29, 0, false, Ink::Window, "+"},
    {Kind::Label, 208, 296, 8, 32, 27, false, Ink::Maroon, "-"},
};

QFont Face(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QPalette Inked(QPalette palette, const QColor& color)
{
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, color);
    return palette;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The window's face is every widget's first: nothing starts in another.
    QApplication::setFont(Face(kWindowPixelSize, false));
    const QPalette standard = QApplication::palette();

    QWidget window;
    window.setWindowTitle(QStringLiteral("PlainDesign"));
    QPalette windowPalette = Inked(standard, kMaroon);
    windowPalette.setColor(QPalette::Window, standard.color(QPalette::Button));
    window.setPalette(windowPalette);
    window.resize(364, 359);
    window.move(50, 50);  // the frame's place, as the design's Left and Top

    QLineEdit* first = nullptr;
    for (const Control& c : kControls) {
        QWidget* widget = nullptr;
        QLabel* label = nullptr;
        QLineEdit* edit = nullptr;
        QPushButton* button = nullptr;
        switch (c.kind) {
            case Kind::Label:
                widget = label = new QLabel(&window);
                label->setTextFormat(Qt::PlainText);
                label->setAutoFillBackground(true);
                break;
            case Kind::Edit:
                widget = edit = new QLineEdit(&window);
                if (!first) first = edit;
                break;
            case Kind::Button:
                widget = button = new QPushButton(&window);
                button->setDefault(true);
                break;
        }
        if (c.pixelSize) widget->setFont(Face(c.pixelSize, c.bold));
        if (c.ink == Ink::WindowText)
            widget->setPalette(Inked(windowPalette, standard.color(QPalette::WindowText)));
        else if (c.ink == Ink::Black)
            widget->setPalette(Inked(windowPalette, Qt::black));
        else if (c.ink == Ink::Maroon)
            widget->setPalette(windowPalette);
        widget->setGeometry(c.left, c.top, c.width, c.height);

        const QString text = QString::fromUtf8(c.text);
        if (label) {
            label->setText(text);
            label->adjustSize();
        } else if (edit) {
            edit->setText(text);
        } else {
            button->setText(text);
        }
    }
    // The first box starts with the focus and its text selected, as tabbed into.
    first->setFocus(Qt::TabFocusReason);
    first->selectAll();
    window.show();
    return QApplication::exec();
}

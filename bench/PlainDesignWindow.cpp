// A second yardstick for start-up: the calculator's window built in plain Qt,
// without the form library or the computation: the same 17 controls at the
// same places, in the same fonts and sizes. What it costs over the one-label
// window is the design's own cost.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace {

struct Control {
    char kind;  // Label, Edit, Button
    int left, top, width, height, pixelSize;
    bool bold;
    const char* text;
};

constexpr Control kControls[] = {
    {'L', 96, 8, 181, 37, 32, true, "Tenkaro-13"},
    {'L', 128, 48, 98, 13, 11, false, "motorépítőknek"},
    {'L', 24, 88, 117, 24, 19, true, "Lökethossz :"},
    {'E', 224, 88, 49, 28, 16, false, "65"},
    {'L', 296, 88, 35, 24, 19, true, "mm"},
    {'L', 24, 136, 149, 24, 19, true, "Hajtókar hossz :"},
    {'E', 224, 136, 49, 28, 16, false, "145"},
    {'L', 296, 136, 35, 24, 19, true, "mm"},
    {'L', 24, 184, 187, 24, 19, true, "Dugattyú a FHP-tól :"},
    {'E', 224, 184, 49, 28, 16, false, "3"},
    {'L', 296, 184, 35, 24, 19, true, "mm"},
    {'B', 24, 232, 145, 41, 19, false, "OK"},
    {'L', 24, 296, 153, 24, 19, true, "Szög a FHP-tól :"},
    {'L', 192, 296, 14, 29, 23, false, "+"},
    {'L', 208, 296, 8, 32, 27, false, "-"},
    {'E', 224, 296, 57, 28, 16, false, ""},
    {'L', 304, 296, 28, 24, 19, true, "fok"},
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("PlainDesign"));
    window.setGeometry(50, 50, 364, 359);
    for (const Control& c : kControls) {
        QWidget* widget = nullptr;
        const QString text = QString::fromUtf8(c.text);
        if (c.kind == 'L')
            widget = new QLabel(text, &window);
        else if (c.kind == 'E')
            widget = new QLineEdit(text, &window);
        else
            widget = new QPushButton(text, &window);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(c.pixelSize);
        font.setBold(c.bold);
        widget->setFont(font);
        widget->setGeometry(c.left, c.top, c.width, c.height);
        if (c.kind == 'L') widget->adjustSize();
    }
    window.show();
    return QApplication::exec();
}

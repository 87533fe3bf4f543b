// The yardstick for start-up: the smallest Qt Widgets window, one label.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Tenkaro-13"));
    label.setWindowTitle(QStringLiteral("Minimal"));
    label.resize(364, 359);
    label.show();
    return QApplication::exec();
}

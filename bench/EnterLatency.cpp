// Enter pressed in tav to the result painted in szog, on Qt's offscreen
// platform: median, 99th percentile and worst over many presses, in µs.
#include <QApplication>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "Dialogs.h"
#include "FloatEnvironment.h"
#include "Unit1.h"

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    SetArithmeticEnvironment();
    QApplication app(argc, argv);
    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return 1;

    const int presses = argc > 1 ? std::atoi(argv[1]) : 20000;
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(presses));
    for (int i = 0; i < presses; ++i) {
        form.szog->clear();
        const auto start = std::chrono::steady_clock::now();
        QTest::keyClick(form.tav, Qt::Key_Return);
        form.szog->repaint();
        const auto end = std::chrono::steady_clock::now();
        if (form.szog->text() != QLatin1String("22.47")) return 1;
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(micros.begin(), micros.end());
    std::printf("%d %.1f %.1f %.1f\n", presses, micros[micros.size() / 2],
                micros[micros.size() * 99 / 100], micros.back());
    return 0;
}

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <memory>

#include "Colors.h"
#include "ShownWindow.h"

// The window under every style on the machine and under light and dark
// palettes, judged from its grabbed pixels: each box shows its whole text
// and has a visible edge, and every text stands out from what is behind it.
class LooksTest : public QObject {
    Q_OBJECT

private:
    ShownWindow window_;
    QImage shot_;

    // Fusion's own box edge, #ababab on #efefef: no face may show a fainter one.
    const double fusionEdge_ = ContrastRatio(QColor(0xab, 0xab, 0xab), QColor(0xef, 0xef, 0xef));

    static QPalette Palette(const QMap<QPalette::ColorRole, QColor>& colors)
    {
        QPalette palette =
            std::unique_ptr<QStyle>(QStyleFactory::create("Fusion"))->standardPalette();
        for (auto color = colors.begin(); color != colors.end(); ++color)
            palette.setColor(color.key(), color.value());
        return palette;
    }

    QWidget* Control(const char* name) { return window_.form().findChild<QWidget*>(name); }

    // The window under the style and palette given, its result box showing text.
    void Open(const QString& style, const QPalette& palette, const QString& result = "179.99")
    {
        QApplication::setStyle(style);
        QApplication::setPalette(palette);
        QVERIFY(window_.Open());
        static_cast<QLineEdit*>(Control("szog"))->setText(result);
        shot_ = window_.form().grab().toImage();
    }

    // The pixel of the control's area that stands out most from the colour
    // most of it has, and that colour.
    std::pair<QColor, QColor> InkAndBackground(const char* name, int inset)
    {
        const QRect area = Control(name)->geometry().adjusted(inset, inset, -inset, -inset);
        QMap<QRgb, int> counts;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) ++counts[shot_.pixel(x, y)];
        QRgb background = counts.firstKey();
        for (auto count = counts.begin(); count != counts.end(); ++count)
            if (count.value() > counts[background]) background = count.key();
        QColor ink(background);
        for (auto count = counts.begin(); count != counts.end(); ++count)
            if (ContrastRatio(QColor(count.key()), background) > ContrastRatio(ink, background))
                ink = QColor(count.key());
        return {ink, QColor(background)};
    }

    // The box's left edge, half way down, against the window beside it.
    double EdgeContrast(const char* name)
    {
        const QRect box = Control(name)->geometry();
        const int y = box.center().y();
        const QColor window = shot_.pixel(box.left() - 3, y);
        return std::max(ContrastRatio(shot_.pixel(box.left(), y), window),
                        ContrastRatio(shot_.pixel(box.left() + 1, y), window));
    }

private slots:
    void cleanup()
    {
        window_.Close();
        QApplication::setStyle("Fusion");
        QApplication::setPalette(QApplication::style()->standardPalette());
    }

    void faces_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QPalette>("palette");
        for (const QString& style : QStyleFactory::keys())
            QTest::addRow("%s", qPrintable(style))
                << style
                << std::unique_ptr<QStyle>(QStyleFactory::create(style))->standardPalette();
        using R = QPalette::ColorRole;
        QTest::newRow("qt6ct darker") << "Fusion"
                                      << Palette({{R::Window, "#222020"},
                                                  {R::WindowText, "#ffffff"},
                                                  {R::Base, "#3d3d3d"},
                                                  {R::Text, "#ffffff"},
                                                  {R::Button, "#424245"},
                                                  {R::ButtonText, "#ffffff"},
                                                  {R::Highlight, "#12608a"}});
        QTest::newRow("GTK Adwaita:dark") << "Fusion"
                                          << Palette({{R::Window, "#353535"},
                                                      {R::WindowText, "#eeeeec"},
                                                      {R::Base, "#2d2d2d"},
                                                      {R::Text, "#eeeeec"},
                                                      {R::Button, "#323232"},
                                                      {R::ButtonText, "#eeeeec"},
                                                      {R::Highlight, "#308cc6"}});
        QTest::newRow("Breeze Dark") << "Fusion"
                                     << Palette({{R::Window, "#202326"},
                                                 {R::WindowText, "#fcfcfc"},
                                                 {R::Base, "#141618"},
                                                 {R::Text, "#fcfcfc"},
                                                 {R::Button, "#292c30"},
                                                 {R::ButtonText, "#fcfcfc"},
                                                 {R::Highlight, "#3daee9"}});
        QTest::newRow("light grey window")
            << "Fusion"
            << Palette({{R::Window, "#d6d6d6"}, {R::Button, "#d6d6d6"}, {R::Base, "#f4f4f4"}});
    }

    void faces()
    {
        QFETCH(QString, style);
        QFETCH(QPalette, palette);
        Open(style, palette);
        for (const char* text :
             {"szog", "loket", "Label6", "Label1", "Label2", "Label7", "Label12"}) {
            const auto [ink, background] = InkAndBackground(text, 3);
            QVERIFY2(ContrastRatio(ink, background) >= 4.5,
                     qPrintable(QString("%1: %2 on %3").arg(text, ink.name(), background.name())));
        }
        const auto [ink, background] = InkAndBackground("Button1", 5);
        QVERIFY2(ContrastRatio(ink, background) >= 4.5,
                 qPrintable(QString("OK: %1 on %2").arg(ink.name(), background.name())));
        for (const char* box : {"loket", "hajt", "tav", "szog"})
            QVERIFY2(EdgeContrast(box) >= fusionEdge_ - 0.01,
                     qPrintable(QString("%1: %2").arg(box).arg(EdgeContrast(box))));
    }

    // A dark face lightens each colour the design fixes within its own hue.
    void darkFaceKeepsHues()
    {
        Open("Fusion", Palette({{QPalette::Window, "#222020"},
                                {QPalette::WindowText, "#ffffff"},
                                {QPalette::Base, "#3d3d3d"},
                                {QPalette::Button, "#424245"}}));
        for (const char* maroon : {"szog", "Label6"}) {
            const QColor ink = InkAndBackground(maroon, 3).first.toHsl();
            QCOMPARE(ink.hslHue(), 0);
            QVERIFY(ink.lightness() > QColor(128, 0, 0).lightness());
        }
        QCOMPARE(InkAndBackground("Button1", 5).first.hslSaturation(), 0);
    }

    // The design's colours, as drawn on the light face it was made for.
    void lightFaceKeepsDesignColors()
    {
        Open("Fusion", QApplication::style()->standardPalette());
        QCOMPARE(InkAndBackground("szog", 3).first, QColor(128, 0, 0));
        QCOMPARE(InkAndBackground("Label6", 3).first, QColor(128, 0, 0));
        QCOMPARE(InkAndBackground("Button1", 5).first, QColor(0, 0, 0));
    }

    void wholeText_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        for (const QString& style : QStyleFactory::keys())
            for (const auto& [box, text] : {std::pair{"szog", "22.47"},
                                            {"szog", "116.61"},
                                            {"szog", "179.99"},
                                            {"szog", "22,47"},
                                            {"hajt", "145.5"}})
                QTest::addRow("%s %s %s", qPrintable(style), box, text) << style << box << text;
    }

    // A box too narrow for its text scrolls it: with the caret at its end, the
    // text's start stands left of where an empty box starts it.
    void wholeText()
    {
        QFETCH(QString, style);
        QFETCH(QString, box);
        QFETCH(QString, text);
        Open(style, std::unique_ptr<QStyle>(QStyleFactory::create(style))->standardPalette());
        auto* edit = window_.form().findChild<QLineEdit*>(box);
        edit->clear();
        edit->grab();
        const int start = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
        edit->setText(text);
        edit->setCursorPosition(text.size());
        edit->grab();  // the scroll is settled as the box paints
        edit->setCursorPosition(0);
        QCOMPARE(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), start);
    }
};

QTEST_MAIN(LooksTest)
#include "LooksTest.moc"

/*
 * Table-driven checks of three functions that judge the process environment: one drops scale
 * factors out of range, one turns a failed platform start into a sentence, one lists the scale
 * settings in force. Qt Test runs a slot once per row of the _data slot that shares its name. The
 * slots put the row's variables into the environment before the call, so what the surrounding
 * session sets for them does not count. The main function makes no GUI application, so the tests
 * need no display.
 */
#include <QTest>

#include "BeforeToolkit.h"
#include "ScaleCheck.h"
#include "ScopedEnvironment.h"
#include "ToolkitStart.h"

class SettingsAndFailuresTest : public QObject {
    Q_OBJECT

private slots:
    void unusableScalesAreDropped_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("kept");
        QTest::newRow("zero") << "QT_SCALE_FACTOR"
                              << "0" << false;
        QTest::newRow("negative") << "QT_SCALE_FACTOR"
                                  << "-1" << false;
        // A positive number can still be too small: 1e-7 lies below the lower bound of 1/32, which
        // is 0.03125. The bounds themselves are allowed, as the rows for 0.03125 and 32 show.
        QTest::newRow("below 1/32") << "QT_SCALE_FACTOR"
                                    << "1e-7" << false;
        QTest::newRow("1/32 itself") << "QT_SCALE_FACTOR"
                                     << "0.03125" << true;
        QTest::newRow("above 32") << "QT_SCALE_FACTOR"
                                  << "32.5" << false;
        QTest::newRow("not a number") << "QT_SCALE_FACTOR"
                                      << "big" << false;
        QTest::newRow("nan") << "QT_SCALE_FACTOR"
                             << "nan" << false;
        QTest::newRow("infinite") << "QT_SCALE_FACTOR"
                                  << "inf" << false;
        QTest::newRow("32 itself") << "QT_SCALE_FACTOR"
                                   << "32" << true;
        QTest::newRow("1.25") << "QT_SCALE_FACTOR"
                              << "1.25" << true;
        // The value must come back with its spaces: a usable setting is left as it was written,
        // not trimmed or rewritten.
        QTest::newRow("spaces around") << "QT_SCALE_FACTOR"
                                       << " 2 " << true;
        // A single bad entry drops the whole variable: for "1;0" nothing is left, not even the
        // usable 1.
        QTest::newRow("one bad screen") << "QT_SCREEN_SCALE_FACTORS"
                                        << "1;0" << false;
        // Entries may carry a screen name; the number to judge is then what follows the equals
        // sign, here 2 and 1.5.
        QTest::newRow("named screens") << "QT_SCREEN_SCALE_FACTORS"
                                       << "DP-1=2;HDMI-1=1.5" << true;
        QTest::newRow("named, bad") << "QT_SCREEN_SCALE_FACTORS"
                                    << "DP-1=1e9" << false;
        QTest::newRow("named, too small") << "QT_SCREEN_SCALE_FACTORS"
                                          << "DP-1=1e-9" << false;
    }

    void unusableScalesAreDropped()
    {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QFETCH(bool, kept);
        // The row's variable stands in this list twice, first emptied and then with its value, so
        // the later entry has to win. The other variable stays empty and cannot add a message of
        // its own.
        const ScopedEnvironment environment{{"QT_SCALE_FACTOR", ""},
                                            {"QT_SCREEN_SCALE_FACTORS", ""},
                                            {variable.toLatin1().constData(), value.toStdString()}};
        const QStringList said = DropUnusableScaleFactors();
        // A null QString equals an empty one, so a dropped variable passes here whether it is
        // unset or set to nothing.
        QCOMPARE(qEnvironmentVariable(variable.toLatin1().constData()), kept ? value : QString());
        // The message quotes the value as given: the row "zero" expects "ignoring
        // QT_SCALE_FACTOR=0: ...". Comparing whole lists also catches a second, unwanted message.
        const QStringList expected{
            QStringLiteral("ignoring %1=%2: a scale factor is a number from 0.03125 to 32.")
                .arg(variable, value)};
        QCOMPARE(said, kept ? QStringList() : expected);
    }

    void platformFailure_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QStringList>("qtSaid");
        QTest::addColumn<QString>("sentence");
        const QStringList none;
        // What Qt logs when it finds no such plugin. This text separates a platform that is not
        // installed from one that is there but fails, as the eglfs row, with nothing logged,
        // shows.
        const QStringList missing{
            "qt.qpa.plugin: Could not find the Qt platform plugin \"nonsense\" in \"\""};
        QTest::newRow("plugin missing")
            << "nonsense"
            << ":1"
            << "" << missing << "the Qt platform \"nonsense\" is not installed";
        // QT_QPA_PLATFORM may list several platforms, with options after a colon. The sentence
        // gives the bare name "nonsense", without ":opt=1" and without the xcb that follows.
        QTest::newRow("plugin with options missing")
            << "nonsense:opt=1;xcb"
            << ":1"
            << "" << missing << "the Qt platform \"nonsense\" is not installed";
        // With no platform named, the display variables decide which display is blamed: DISPLAY in
        // this row, WAYLAND_DISPLAY in the row "Wayland only".
        QTest::newRow("X display away") << ""
                                        << ":7"
                                        << "" << none << "the X display :7 cannot be reached";
        QTest::newRow("xcb without display")
            << "xcb"
            << ""
            << "" << none << "no X display is set (DISPLAY is empty)";
        QTest::newRow("Wayland only")
            << ""
            << ""
            << "wayland-3" << none << "the Wayland display wayland-3 cannot be reached";
        // The named platform outweighs DISPLAY, which is set to :1 here. With WAYLAND_DISPLAY
        // empty, the sentence falls back on wayland-0, the default socket name of Wayland clients.
        QTest::newRow("Wayland named, no socket name")
            << "wayland"
            << ":1"
            << "" << none << "the Wayland display wayland-0 cannot be reached";
        // DISPLAY is set here too, but eglfs does not use it, so the sentence blames the platform
        // and not the display.
        QTest::newRow("other platform")
            << "eglfs"
            << ":1"
            << "" << none << "the Qt platform \"eglfs\" could not start";
    }

    void platformFailure()
    {
        QFETCH(QString, platform);
        QFETCH(QString, display);
        QFETCH(QString, wayland);
        QFETCH(QStringList, qtSaid);
        QFETCH(QString, sentence);
        const ScopedEnvironment environment{{"QT_QPA_PLATFORM", platform.toStdString()},
                                            {"DISPLAY", display.toStdString()},
                                            {"WAYLAND_DISPLAY", wayland.toStdString()}};
        QCOMPARE(PlatformFailure(qtSaid), sentence);
    }

    void scaleSettings_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QByteArray>("resources");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("none") << QStringList{} << QByteArray("Xft.antialias:\t1\n")
                              << QStringList{};
        // The order is part of the result: the variables first, then Xft.dpi from the X resources.
        // The tab after the colon is dropped and an equals sign joins name and value.
        QTest::newRow("every one")
            << QStringList{"QT_SCALE_FACTOR=2", "QT_SCREEN_SCALE_FACTORS=1.5", "QT_FONT_DPI=192"}
            << QByteArray("Xcursor.size:\t24\nXft.dpi:\t288\n")
            << QStringList{"QT_SCALE_FACTOR=2", "QT_SCREEN_SCALE_FACTORS=1.5", "QT_FONT_DPI=192",
                           "Xft.dpi=288"};
        // The resource text may end without a newline and may have a space instead of a tab. The
        // 1000 is reported as it stands, with no check of its size.
        QTest::newRow("the X resources' alone")
            << QStringList{} << QByteArray("Xft.dpi: 1000") << QStringList{"Xft.dpi=1000"};
    }

    void scaleSettings()
    {
        QFETCH(QStringList, environment);
        QFETCH(QByteArray, resources);
        QFETCH(QStringList, named);
        ScopedEnvironment cleared{
            {"QT_SCALE_FACTOR", ""}, {"QT_SCREEN_SCALE_FACTORS", ""}, {"QT_FONT_DPI", ""}};
        // The split is at the first equals sign: "QT_FONT_DPI=192" gives the name QT_FONT_DPI and
        // the value 192. The three variables were emptied just before, so a scale set in the
        // session running the tests cannot join the list.
        for (const QString& setting : environment)
            qputenv(setting.section(u'=', 0, 0).toLatin1(), setting.section(u'=', 1).toLatin1());
        QCOMPARE(ScaleSettings(resources), named);
    }
};

QTEST_GUILESS_MAIN(SettingsAndFailuresTest)
#include "SettingsAndFailuresTest.moc"

/*
 * Checks the decisions around the program's start that need no window: which environment settings
 * are dropped, how a platform that fails to start is explained, and what scale lets a window fit
 * its screen. The first two read the process environment, so those tests put their variables in a
 * ScopedEnvironment that lives until the row is done. The functions that drop settings are judged
 * twice, by what the variable holds afterwards and by the sentences they return. FittingScale
 * works on its arguments alone.
 */
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "PlatformCheck.h"
#include "ScopedEnvironment.h"
#include "ScreenFit.h"

// Lets a data row say "no scale needed" with an empty optional, which QTest can carry only as a
// type known to Qt's meta-type system.
Q_DECLARE_METATYPE(std::optional<double>)

class PlatformCheckTest : public QObject {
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
        QTest::newRow("above 32") << "QT_SCALE_FACTOR"
                                  << "32.5" << false;
        QTest::newRow("not a number") << "QT_SCALE_FACTOR"
                                      << "big" << false;
        // This parses as a floating point number, yet every ordering comparison with it is false,
        // so a check that only looked for values too small or too large would let it through.
        QTest::newRow("nan") << "QT_SCALE_FACTOR"
                             << "nan" << false;
        QTest::newRow("infinite") << "QT_SCALE_FACTOR"
                                  << "inf" << false;
        // The upper limit belongs to the accepted range, the lower one, 0, does not.
        QTest::newRow("32 itself") << "QT_SCALE_FACTOR"
                                   << "32" << true;
        QTest::newRow("1.25") << "QT_SCALE_FACTOR"
                              << "1.25" << true;
        // The value is kept as it was set, blanks included, and not rewritten as "2".
        QTest::newRow("spaces around") << "QT_SCALE_FACTOR"
                                       << " 2 " << true;
        // One bad entry drops the whole list, the good 1 with it, and the message quotes the full
        // value.
        QTest::newRow("one bad screen") << "QT_SCREEN_SCALE_FACTORS"
                                        << "1;0" << false;
        QTest::newRow("named screens") << "QT_SCREEN_SCALE_FACTORS"
                                       << "DP-1=2;HDMI-1=1.5" << true;
        // The number behind the name is well formed but far above 32, so the range is checked for
        // named entries too.
        QTest::newRow("named, bad") << "QT_SCREEN_SCALE_FACTORS"
                                    << "DP-1=1e9" << false;
    }

    void unusableScalesAreDropped()
    {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QFETCH(bool, kept);
        // Both variables are listed first, so that a setting from outside cannot add a message of
        // its own. The tested one comes again at the end, and the row relies on that later entry.
        const ScopedEnvironment environment{{"QT_SCALE_FACTOR", ""},
                                            {"QT_SCREEN_SCALE_FACTORS", ""},
                                            {variable.toLatin1().constData(), value.toStdString()}};
        const QStringList said = DropUnusableScaleFactors();
        QCOMPARE(qEnvironmentVariable(variable.toLatin1().constData()), kept ? value : QString());
        const QStringList expected{
            QStringLiteral("ignoring %1=%2: a scale factor is a number above 0 and at most 32.")
                .arg(variable, value)};
        QCOMPARE(said, kept ? QStringList() : expected);
    }

    // A FIFO blocks its reader until a writer comes, /dev/zero never ends: a
    // toolkit reading either at start never shows its window.
    void fileSettingsThatAreNoFilesAreDropped_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("names");
        QTest::addColumn<bool>("kept");
        QTest::newRow("font configuration, a device") << "FONTCONFIG_FILE"
                                                      << "/dev/zero" << false;
        QTest::newRow("font configuration, a folder") << "FONTCONFIG_FILE"
                                                      << "folder" << false;
        QTest::newRow("font configuration, a file") << "FONTCONFIG_FILE"
                                                    << "file" << true;
        // A name that leads nowhere is kept: only something that exists and is no regular file is
        // dropped.
        QTest::newRow("font configuration, missing") << "FONTCONFIG_FILE"
                                                     << "missing" << true;
        QTest::newRow("compose table, a FIFO") << "XCOMPOSEFILE"
                                               << "fifo" << false;
        QTest::newRow("compose table, a file") << "XCOMPOSEFILE"
                                               << "file" << true;
    }

    void fileSettingsThatAreNoFilesAreDropped()
    {
        QFETCH(QString, variable);
        QFETCH(QString, names);
        QFETCH(bool, kept);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile file(folder.filePath("file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(QDir(folder.path()).mkdir("folder"));
        // Nothing here ever writes to the FIFO, so a check that opened it for ordinary reading
        // would hang this row.
        QCOMPARE(mkfifo(QFile::encodeName(folder.filePath("fifo")).constData(), 0600), 0);
        // A name with a leading slash is used as it stands, the others lie in the temporary
        // folder, which goes away with its contents at the end of the row.
        const QString path = names.startsWith(u'/') ? names : folder.filePath(names);

        const ScopedEnvironment environment{{"FONTCONFIG_FILE", ""},
                                            {"XCOMPOSEFILE", ""},
                                            {variable.toLatin1().constData(), path.toStdString()}};
        const QStringList said = DropFileSettingsThatAreNoFiles();
        QCOMPARE(qEnvironmentVariable(variable.toLatin1().constData()), kept ? path : QString());
        const QStringList expected{
            QStringLiteral("ignoring %1=%2: it names no regular file.").arg(variable, path)};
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
        const QStringList missing{
            "qt.qpa.plugin: Could not find the Qt platform plugin \"nonsense\" in \"\""};
        // A display is set as well, but the message from Qt about the missing plugin decides the
        // sentence.
        QTest::newRow("plugin missing")
            << "nonsense"
            << ":1"
            << "" << missing << "the Qt platform \"nonsense\" is not installed";
        // Of a list with options only the first platform's bare name is reported:
        // "nonsense:opt=1;xcb" gives "nonsense".
        QTest::newRow("plugin with options missing")
            << "nonsense:opt=1;xcb"
            << ":1"
            << "" << missing << "the Qt platform \"nonsense\" is not installed";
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
        // The named platform goes before the X display that is also set, and wayland-0, the usual
        // default socket, stands in for the name not given.
        QTest::newRow("Wayland named, no socket name")
            << "wayland"
            << ":1"
            << "" << none << "the Wayland display wayland-0 cannot be reached";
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

    // An empty optional means that the window fits at the present ratio. Otherwise the scale is
    // the smaller of the two quotients of free space and extent, cut down to two decimals and
    // never below 0.01.
    void fittingScale_data()
    {
        QTest::addColumn<QSize>("extent");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<std::optional<double>>("scale");
        // The main window's far corner at its design place: 50 + 364, 50 + 359.
        const QSize window(414, 409);
        QTest::newRow("1 fits") << window << QSize(1024, 768) << 1.0 << std::optional<double>();
        QTest::newRow("1.5 fits") << window << QSize(1024, 768) << 1.5 << std::optional<double>();
        QTest::newRow("2 on a large screen")
            << window << QSize(1920, 1080) << 2.0 << std::optional<double>();
        // At 2 the height needs 818 pixels and the screen has 768. Less 32 for the frame, 736 /
        // 409 is 1.7995. Rounding to 1.80 would need 736.2 pixels, so the digits are cut off to
        // give 1.79.
        QTest::newRow("2 on 1024x768: the height decides")
            << window << QSize(1024, 768) << 2.0 << std::optional<double>(1.79);
        QTest::newRow("10 on 1024x768")
            << window << QSize(1024, 768) << 10.0 << std::optional<double>(1.79);
        // Across, 8 pixels go to the frame: (800 - 8) / 414 is 1.913, while the height alone would
        // allow more than 4.
        QTest::newRow("width decides")
            << window << QSize(800, 2000) << 3.0 << std::optional<double>(1.91);
        // At 2 the window takes 200 by 200, which leaves exactly 8 across and 32 down for the
        // frame. One pixel less in height, in the next row, already gives 199 / 100 = 1.99.
        QTest::newRow("exactly fits, frame included")
            << QSize(100, 100) << QSize(208, 232) << 2.0 << std::optional<double>();
        QTest::newRow("a pixel short")
            << QSize(100, 100) << QSize(208, 231) << 2.0 << std::optional<double>(1.99);
        // The frame alone is larger than this area, so no positive scale could fit and the lower
        // limit is returned.
        QTest::newRow("a screen smaller than anything")
            << window << QSize(10, 10) << 1.0 << std::optional<double>(0.01);
        // An extent of zero fits at whatever ratio and must not end up as a divisor.
        QTest::newRow("no window")
            << QSize(0, 0) << QSize(1024, 768) << 40.0 << std::optional<double>();
    }

    void fittingScale()
    {
        QFETCH(QSize, extent);
        QFETCH(QSize, area);
        QFETCH(double, ratio);
        QFETCH(std::optional<double>, scale);
        const std::optional<double> found = FittingScale(extent, area, ratio);
        // Compared before the values, since reading an empty optional is undefined. Rows that
        // expect none end just below.
        QCOMPARE(found.has_value(), scale.has_value());
        if (!scale) return;
        QCOMPARE(*found, *scale);
        // What it gives fits, frame and all.
        QVERIFY(extent.width() * *found + kFrameAllowance.width() <= area.width() ||
                *found == 0.01);
        QVERIFY(extent.height() * *found + kFrameAllowance.height() <= area.height() ||
                *found == 0.01);
    }
};

// A QCoreApplication is enough here. A GUI application would load a platform plugin first and make
// these tests depend on a display.
QTEST_GUILESS_MAIN(PlatformCheckTest)
#include "PlatformCheckTest.moc"

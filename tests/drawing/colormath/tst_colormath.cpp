/*
 * Tests the colour-math helpers and constants of appGlobals under Qt Test. Each data-driven slot
 * has a _data partner that adds named rows, and the slot reads the row back with QFETCH and
 * compares the helper's result with the expected colour, name or number. The global modulationMode
 * changes what the grey-modulation helpers return. The only slot that changes it does so through
 * ModeGuard, so every other slot sees it at 0. The luminance checks rebuild the expected BT.1886
 * values from the formula itself and do not take them from the helper.
 */
#include <QtTest>

#include "drawing/colormath.h"
#include "drawing/constants.h"

#include <cmath>

using namespace appGlobals;

namespace {
// Holds modulationMode at one row's value for the lifetime of the guard. The destructor also runs
// when a failing QCOMPARE returns early from the slot, so a failed row cannot leave its mode set
// for later slots.
struct ModeGuard {
    explicit ModeGuard(int m) { modulationMode = m; }
    // Resets to 0, not to whatever value was there before; constants() expects 0 as the starting
    // value.
    ~ModeGuard() { modulationMode = 0; }
};
} // namespace

class TstColorMath : public QObject
{
    Q_OBJECT
private slots:
    void constants()
    {
        // 2·asin(1) gives pi to double precision without depending on how the header spells the
        // constant.
        QCOMPARE(pi, 2 * std::asin(1.0));
        // Gray75L must be the point three quarters of the way from BlackL to WhiteL, rounded to
        // the nearest integer.
        QCOMPARE(Gray75L, int(std::round(BlackL + 0.75 * (WhiteL - BlackL))));
        QCOMPARE(Gray75Color, QColor(191, 191, 191));
        QCOMPARE(sinXbrightnessRGBequiv, 165);
        // The helpers' default mode, and the value that ModeGuard restores.
        QCOMPARE(modulationMode, 0);
    }

    // Columns are the mode to install, the input level and the expected colour. Level 300 is
    // expected to give the same colour as 255, and -5 the same as 0, in every mode. The last row
    // expects mode 7 to give exactly the mode-2 colour.
    void grayMod_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("level");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("grey 128") << 0 << 128 << QColor(128, 128, 128);
        QTest::newRow("grey clamps 300") << 0 << 300 << QColor(255, 255, 255);
        QTest::newRow("grey clamps -5") << 0 << -5 << QColor(0, 0, 0);
        QTest::newRow("Cb 128") << 1 << 128 << QColor(50, 28, 162);
        QTest::newRow("Cb 0") << 1 << 0 << QColor(50, 46, 71);
        QTest::newRow("Cb 255") << 1 << 255 << QColor(50, 11, 252);
        QTest::newRow("Cb clamps 300") << 1 << 300 << QColor(50, 11, 252);
        QTest::newRow("Cr 128") << 2 << 128 << QColor(174, 41, 86);
        QTest::newRow("Cr 0") << 2 << 0 << QColor(96, 81, 86);
        QTest::newRow("Cr 255") << 2 << 255 << QColor(253, 1, 86);
        QTest::newRow("Cr clamps -5") << 2 << -5 << QColor(96, 81, 86);
        QTest::newRow("mode 7 acts as Cr") << 7 << 128 << QColor(174, 41, 86);
    }
    void grayMod()
    {
        QFETCH(int, mode);
        QFETCH(int, level);
        QFETCH(QColor, colour);
        // The mode is installed before either helper runs, and the QColor and QRgb entry points
        // must agree with the same expected colour.
        ModeGuard guard(mode);
        QCOMPARE(grayModColor(level), colour);
        QCOMPARE(grayModRgb(level), colour.rgb());
    }

    void ycbcrOfNeutralGrey()
    {
        // Independent reference: with Cb = Cr = 128 the colour differences vanish.
        for (int y : {0, 16, 128, 235, 255})
            QCOMPARE(YCbCr2RGB(y, 128, 128), QColor(y, y, y));
    }

    // Indices 0 to 7 each have their own colour and name. Index 8 is expected to give black and
    // "Black" again, the same as index 0.
    void tints_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << QColor(0, 0, 0) << "Black";
        QTest::newRow("1") << 1 << QColor(255, 255, 255) << "White";
        QTest::newRow("2") << 2 << QColor(255, 255, 0) << "Yellow";
        QTest::newRow("3") << 3 << QColor(255, 0, 255) << "Magenta";
        QTest::newRow("4") << 4 << QColor(0, 255, 255) << "Cyan";
        QTest::newRow("5") << 5 << QColor(255, 0, 0) << "Red";
        QTest::newRow("6") << 6 << QColor(0, 255, 0) << "Green";
        QTest::newRow("7") << 7 << QColor(0, 0, 255) << "Blue";
        QTest::newRow("8") << 8 << QColor(0, 0, 0) << "Black";
    }
    void tints()
    {
        QFETCH(int, index);
        QFETCH(QColor, colour);
        QFETCH(QString, name);
        QCOMPARE(colorAdjustL255RGB(index), colour);
        QCOMPARE(colorAdjustL255RGBname(index), name);
    }

    // Only some scheme numbers are listed. Scheme 0 and scheme 15 are expected to give black with
    // an empty name.
    void fractalSchemes_data()
    {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("name");
        QTest::newRow("1") << 1 << QColor(255, 255, 255) << "White on Black";
        QTest::newRow("2") << 2 << QColor(255, 255, 255) << "Black on White";
        QTest::newRow("3") << 3 << QColor(255, 191, 0) << "Yellow on Black";
        QTest::newRow("6") << 6 << QColor(0, 140, 255) << "Black on Cyan";
        QTest::newRow("7") << 7 << QColor(255, 0, 0) << "Red on Black";
        QTest::newRow("10") << 10 << QColor(0, 255, 0) << "Black on Green";
        QTest::newRow("11") << 11 << QColor(0, 0, 255) << "Blue on Black";
        QTest::newRow("14") << 14 << QColor(161, 0, 255) << "Black on Magenta";
        QTest::newRow("0") << 0 << QColor(0, 0, 0) << "";
        QTest::newRow("15") << 15 << QColor(0, 0, 0) << "";
    }
    void fractalSchemes()
    {
        QFETCH(int, scheme);
        QFETCH(QColor, colour);
        QFETCH(QString, name);
        QCOMPARE(colorAdjustLFractalTree(scheme), colour);
        QCOMPARE(colorAdjustLFractalTreeName(scheme), name);
    }

    // The helper fills four outputs through references: luma and three gamma-decoded values
    // (exponent 2.2, exponent 2.4 and BT.1886). Each call overwrites all four.
    void luminance()
    {
        double luma, l22, l24, l1886;
        // BT.709 weights, checked one primary at a time.
        convertRGBfractionToLuminance(1, 0, 0, luma, l22, l24, l1886);
        QCOMPARE(luma, 0.2126);
        convertRGBfractionToLuminance(0, 1, 0, luma, l22, l24, l1886);
        QCOMPARE(luma, 0.7152);
        convertRGBfractionToLuminance(0, 0, 1, luma, l22, l24, l1886);
        QCOMPARE(luma, 0.0722);

        // For white every power of 1 is 1, so all three decoded values must be within 1e-12 of 1.
        convertRGBfractionToLuminance(1, 1, 1, luma, l22, l24, l1886);
        QVERIFY(qFuzzyCompare(luma, 1.0));
        QVERIFY(std::abs(l22 - 1) < 1e-12 && std::abs(l24 - 1) < 1e-12 && std::abs(l1886 - 1) < 1e-12);

        convertRGBfractionToLuminance(0, 0, 0, luma, l22, l24, l1886);
        QCOMPARE(luma, 0.0);
        QCOMPARE(l22, 0.0);
        QCOMPARE(l24, 0.0);
        // BT.1886 with Lw = 1, Lb = 0.0183^... : black ~ 8.7e-6 (independent formula).
        const double k = 1 / std::pow(1.0183, 2.6);
        // The lower branch at input 0: k · 0.3683^-0.4 · 0.0183^3. Here 0.3683 is the knee 0.35
        // moved by the same 0.0183 offset.
        const double black = k * std::pow(0.3683, -0.4) * std::pow(0.0183, 3.0);
        QCOMPARE(l1886, black);
        QVERIFY(std::abs(l1886 - 0.0000087) < 0.0000005);

        // At the knee (0.35) the two branches meet.
        const double below = k * std::pow(0.3683, -0.4) * std::pow(0.35 + 0.0183, 3.0);
        const double above = k * std::pow(0.35 + 0.0183, 2.6);
        QVERIFY(std::abs(below - above) < 1e-12);
        // The three weights sum to 1, so grey 0.35 gives luma 0.35. l1886 must then lie on the
        // upper branch, and l22 must be luma raised to 2.2.
        convertRGBfractionToLuminance(0.35, 0.35, 0.35, luma, l22, l24, l1886);
        QVERIFY(std::abs(l1886 - above) < 1e-9);
        QVERIFY(std::abs(l22 - std::pow(luma, 2.2)) < 1e-15);
    }

    void numericHelpers()
    {
        // The namespace is written out so the call cannot resolve to the standard log10 that is
        // also in scope.
        QVERIFY(std::abs(appGlobals::log10(1000.0) - 3.0) < 1e-12);
        QCOMPARE(spacing2TVL(0.5, 1080), 1080.0);
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TstColorMath)
#include "tst_colormath.moc"

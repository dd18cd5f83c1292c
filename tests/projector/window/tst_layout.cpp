// The window's 86 controls against the layout table, transcribed here on
// its own: order, kind, place in window coordinates, size, text, state,
// focus and band.

#include "projectorwindow_tests.h"

#include "globals/appglobals.h"
#include "globals/resources.h"
#include "patternwindow/cwindmain.h"
#include "controls/csearcherlistbox.h"
#include "controls/iconbuttonforplom.h"
#include "controls/icontextbesidebutton.h"
#include "projector/window/windowcontrols.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

namespace {

// One row per control, in the order the window creates them, so a row's position in kLayout must
// equal the control's position in controlsInCreationOrder().
struct LayoutRow
{
    // Must equal the control's objectName(). It is also used for the findChild lookup and in the
    // data row's tag.
    const char *name;
    const char *kind;   // the control's class
    // Indexes the lo and hi bounds in controlsMatchTheLayoutTable. Bands 1, 2 and 3 are the strips
    // 0..442, 442..1067 and 1067..1664. Timer rows return before that check, so their 0 is never
    // used as a bound.
    int band;           // 0: a timer
    // Compared with the widget's origin mapped into the window and with its size. Timer rows carry
    // zeros that are never read.
    int x, y, width, height;
    // The labels' "<legend>" and "<keyhelp>" are placeholders swapped for kLegend and kKeyHelp.
    // For timers the text is parsed with toInt as the interval, so "2000" means 2000.
    const char *content; // caption or text as shown, picture name, or timer period
    // Each flag is tested with contains(), so their order in the string does not matter. For
    // disclosure triangles "checked" is not compared with isChecked(); value() is checked instead.
    const char *state;   // "" or blank-separated: disabled hidden checked
};

// Compared character for character with the two legend labels, so the runs of blanks are part of
// the expected text.
const QString kLegend = QStringLiteral("u   i   o\nj   k   l\nm ,   .");
// Every line ends in '\n', and blanks at line ends count. Splitting on '\n' therefore gives eleven
// lines plus an empty last piece, as legendsAndKeyHelpKeepTheirBlanks expects.
const QString kKeyHelp = QStringLiteral("k <spc> align\n'  clear    \n<cr> mark   \n/  red vs blue\n ;  Interpolate\n"
                                        "g  Grid     \nh  Hatch   \nb  fractal weB\nd Dot focus\np fine Pixel grid\n"
                                        "<esc> hide\n");

// The four upload and save buttons and the vouch caption are as opening
// leaves them: enabled and "Trusted Data".
const LayoutRow kLayout[] = {
    {"Label21", "QLabel", 1, 51, 96, 45, 53, "<legend>", ""},
    {"Label20", "QLabel", 1, 198, 96, 45, 53, "<legend>", ""},
    {"btnZoneAdjustLeft", "iconButtonForPlom", 1, 3, 104, 40, 40, "arrowyellowleft", ""},
    {"btnZoneAdjustUp", "iconButtonForPlom", 1, 52, 55, 40, 40, "arrowyellowup", ""},
    {"btnZoneAdjustDown", "iconButtonForPlom", 1, 52, 153, 40, 40, "arrowyellowdown", ""},
    {"btnZoneAdjustRight", "iconButtonForPlom", 1, 101, 104, 40, 40, "arrowyellowright", ""},
    {"GroupBox1", "QGroupBox", 1, 5, 0, 142, 33, "", ""},
    {"radioBtnBlue", "QRadioButton", 1, 75, 9, 20, 20, "", ""},
    {"radioBtnRed", "QRadioButton", 1, 11, 9, 20, 20, "", "checked"},
    {"Label10", "QLabel", 1, 34, 9, 35, 20, "Red", ""},
    {"Label11", "QLabel", 1, 98, 10, 43, 20, "Blue", ""},
    {"btnZoneSelectLeft", "iconButtonForPlom", 1, 151, 104, 40, 40, "arrowyellowleft", ""},
    {"btnZoneSelectUp", "iconButtonForPlom", 1, 200, 55, 40, 40, "arrowyellowup", ""},
    {"btnZoneSelectDown", "iconButtonForPlom", 1, 200, 153, 40, 40, "arrowyellowdown", ""},
    {"btnZoneSelectRight", "iconButtonForPlom", 1, 249, 104, 40, 40, "arrowyellowright", ""},
    {"tShow", "QPlainTextEdit", 2, 585, 47, 471, 222, "", ""},
    {"DisclosureTriangle1", "cDisclosureTriangle", 1, 411, 297, 27, 29, "", "checked"},
    {"textFieldJVCprojectorIP", "QLineEdit", 2, 836, 21, 111, 22, "192.168.0.2", ""},
    {"Label4", "QLabel", 2, 838, 0, 100, 20, "Projector IP", ""},
    {"textFieldJVCprojectorPassword", "cMaskedLineEdit", 2, 708, 21, 85, 22, "tulipwax", ""},
    {"Label6", "QLabel", 2, 710, 0, 68, 20, "Password", ""},
    {"btnZoneSavePreferences", "QPushButton", 2, 868, 305, 166, 20, "Save Prefs", ""},
    {"btnConnect", "QPushButton", 1, 285, 305, 114, 20, "Connect && Get", ""},
    {"btnZoneSave", "QPushButton", 1, 6, 246, 150, 20, "Save Zones...", ""},
    {"btnOPEN", "QPushButton", 1, 6, 276, 150, 20, "Open Zones...", ""},
    {"btnInterpolate", "QPushButton", 1, 162, 276, 112, 20, "Interpolate", "disabled"},
    {"btnVouchAsSafe", "QPushButton", 1, 162, 305, 112, 20, "Trusted Data", ""},
    {"btnMark", "QPushButton", 1, 162, 246, 52, 20, "Mark", ""},
    {"btnClear", "QPushButton", 1, 222, 246, 52, 20, "Erase", ""},
    {"btnZero", "QPushButton", 2, 585, 305, 90, 20, "Zero Zones", ""},
    {"btnZoneUPLOAD", "QPushButton", 1, 6, 305, 150, 20, "Upload to Projector", ""},
    {"timeSendBlueDelayed", "QTimer", 0, 0, 0, 0, 0, "2000", ""},
    {"CheckBoxVerbose", "QCheckBox", 2, 585, 274, 20, 20, "", ""},
    {"checkMarkWholePanel", "QCheckBox", 1, 143, 214, 20, 20, "", ""},
    {"Label9", "QLabel", 1, 165, 214, 90, 20, "(W)hole Panel", ""},
    {"Label2", "QLabel", 1, 9, 36, 38, 20, "Align", ""},
    {"Label1", "QLabel", 1, 153, 36, 42, 20, "Select", ""},
    {"Label12", "QLabel", 1, 31, 214, 90, 20, "Show (V)alues", ""},
    {"checkMarkShowValues", "QCheckBox", 1, 9, 215, 20, 20, "", ""},
    {"textFieldFilePrefix", "QLineEdit", 2, 951, 20, 106, 23, "NX9", ""},
    {"Label5", "QLabel", 2, 956, 0, 100, 20, "Zone File Prefix", ""},
    {"Label14", "QLabel", 2, 609, 273, 59, 20, "Verbose", ""},
    {"btnZoneAdjustLeftUp", "iconButtonForPlom", 1, 8, 60, 40, 40, "arrowyellowleftup", ""},
    {"btnZoneAdjustLeftDown", "iconButtonForPlom", 1, 8, 148, 40, 40, "arrowyellowleftdown", ""},
    {"btnZoneAdjustRightUp", "iconButtonForPlom", 1, 96, 60, 40, 40, "arrowyellowrightup", ""},
    {"btnZoneAdjustRightDown", "iconButtonForPlom", 1, 97, 148, 40, 40, "arrowyellowrightdown", ""},
    {"btnFocusNear", "iconButtonForPlom", 1, 311, 109, 46, 46, "lensarrowdown40", ""},
    {"btnFocusFar", "iconButtonForPlom", 1, 311, 61, 46, 46, "lensarrowUp40", ""},
    {"btnZoneSelectRightUp", "iconButtonForPlom", 1, 244, 60, 40, 40, "arrowyellowrightup", ""},
    {"btnZoneSelectRightDown", "iconButtonForPlom", 1, 244, 148, 40, 40, "arrowyellowrightdown", ""},
    {"btnZoneSelectLeftUp", "iconButtonForPlom", 1, 156, 60, 40, 40, "arrowyellowleftup", ""},
    {"btnZoneSelectLeftDown", "iconButtonForPlom", 1, 156, 148, 40, 40, "arrowyellowleftdown", ""},
    {"Label22", "QLabel", 1, 302, 39, 63, 20, "= far", ""},
    {"projectorList", "cSearcherListbox", 3, 1068, 20, 585, 244, "", ""},
    {"DisclosureTriangle2", "cDisclosureTriangle", 2, 1036, 297, 27, 29, "", "checked"},
    {"Label23", "QLabel", 2, 585, 0, 100, 20, "Projector Name", ""},
    {"textFieldJVCprojectorName", "QLineEdit", 2, 585, 21, 120, 22, "My Projector", ""},
    {"btnPowerOn", "QPushButton", 1, 399, 6, 40, 20, "ON", ""},
    {"btnStandby", "QPushButton", 1, 330, 6, 65, 20, "Standby", ""},
    {"Label19", "QLabel", 1, 312, 158, 44, 20, "- near", ""},
    {"powerStandbyTimer", "QTimer", 0, 0, 0, 0, 0, "1000", ""},
    {"btnZoneUPLOADBLUE", "QPushButton", 3, 1069, 305, 100, 20, "Upload BLUE", ""},
    {"btnZoneUPLOADRED", "QPushButton", 3, 1069, 276, 100, 20, "Upload RED", ""},
    {"Label24", "QLabel", 2, 466, 3, 106, 195, "<keyhelp>", ""},
    {"btnShiftLeft", "iconButtonForPlom", 1, 297, 217, 46, 46, "shiftarrowleft", ""},
    {"btnShiftUp", "iconButtonForPlom", 1, 345, 194, 46, 46, "shiftarrowup", ""},
    {"btnShiftDown", "iconButtonForPlom", 1, 345, 245, 46, 46, "shiftarrowdown", ""},
    {"btnShiftRight", "iconButtonForPlom", 1, 393, 217, 46, 46, "shiftarrowright", ""},
    {"btnZoomTele", "iconButtonForPlom", 1, 378, 109, 46, 46, "zoomteleicon", ""},
    {"btnZoomWide", "iconButtonForPlom", 1, 378, 61, 46, 46, "zoomwideicon", ""},
    {"Label25", "QLabel", 1, 370, 39, 63, 20, "wide", ""},
    {"Label26", "QLabel", 1, 379, 158, 44, 20, "tele", ""},
    {"Label27", "QLabel", 1, 298, 193, 44, 20, "Shift", ""},
    {"btnEshiftOn", "QPushButton", 2, 679, 276, 90, 20, "e-Shift ON", ""},
    {"btnEshiftOff", "QPushButton", 2, 679, 305, 90, 20, "e-Shift OFF", ""},
    {"btnGetGamma", "QPushButton", 3, 1182, 276, 90, 20, "Get Gamma", "hidden"},
    {"btnHideToggle", "QPushButton", 1, 244, 6, 82, 20, "Hide(Esc)", ""},
    {"PopupMenuIris", "QComboBox", 2, 493, 236, 63, 20, "Iris", "disabled"},
    {"btnIrisAuto1", "iconTextBesideButton", 2, 466, 259, 90, 36, "iris32", ""},
    {"btnIrisAuto2", "iconTextBesideButton", 2, 466, 296, 90, 36, "iris32", ""},
    {"btnIrisManual", "iconTextBesideButton", 2, 466, 197, 90, 36, "iris32", ""},
    {"btnRemoteCodeA", "QPushButton", 2, 773, 276, 90, 20, "IR Code A", ""},
    {"btnRemoteCodeB", "QPushButton", 2, 773, 305, 90, 20, "IR Code B", ""},
    {"btnClearProjectorList", "QPushButton", 3, 1302, 305, 166, 20, "Clear Projector List", ""},
    {"Label7", "QLabel", 2, 800, 0, 33, 20, "SHA", ""},
    {"CheckBoxSHA", "QCheckBox", 2, 805, 23, 26, 20, "", ""},
};

// Kinds that never take the keyboard focus: keys belong to the window's map.
bool takesNoFocus(const QString &kind)
{
    // True for every kind except the four text-input kinds. Timer rows return before this is
    // called.
    return kind != QLatin1String("QLineEdit") && kind != QLatin1String("cMaskedLineEdit")
           && kind != QLatin1String("QPlainTextEdit") && kind != QLatin1String("cSearcherListbox");
}

// Brings both images to one pixel format, so the comparison rests on pixels and not on how each
// image happens to be stored.
QImage asArgb(const QImage &img) { return img.convertToFormat(QImage::Format_ARGB32); }

} // namespace

// One data row per table entry, tagged with a 1-based number and the name, e.g. "1 Label21" for
// index 0.
void TstProjectorWindow::controlsMatchTheLayoutTable_data()
{
    QTest::addColumn<int>("index");
    // std::size gives the array's entry count; it is cast to int to match the loop counter.
    for (int i = 0; i < int(std::size(kLayout)); ++i)
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(i + 1).arg(QLatin1String(kLayout[i].name)))) << i;
}

// Checks a single control against its row: identity and class, then timer settings, or geometry,
// band, state, focus and content for widgets.
void TstProjectorWindow::controlsMatchTheLayoutTable()
{
    // Each data row feeds in a 0-based index, so the table row and the control at that place in
    // creation order are read with the same number.
    QFETCH(int, index);
    const LayoutRow &row = kLayout[index];
    // The list's order is what ties each control to its table row.
    const QList<QObject *> &controls = w()->controlsInCreationOrder();
    // Checked in every data row: with a wrong count every row fails here before at(index) can go
    // out of range.
    QCOMPARE(controls.size(), 86);
    QObject *o = controls.at(index);
    QCOMPARE(o->objectName(), QLatin1String(row.name));
    // The exact runtime class name is compared, so a subclass must report its own name.
    // textFieldJVCprojectorPassword must be a cMaskedLineEdit, not a plain QLineEdit.
    QCOMPARE(QString::fromLatin1(o->metaObject()->className()), QLatin1String(row.kind));
    // Reachable by its name among the window's children.
    QCOMPARE(w()->findChild<QObject *>(QLatin1String(row.name)), o);

    // Read once here and used by the enabled, visible and checked checks below.
    const QString state = QLatin1String(row.state);
    // A timer has only an interval and must not be running yet. For example, powerStandbyTimer
    // expects 1000 and inactive. The early return skips the geometry, band and focus checks.
    if (auto *timer = qobject_cast<QTimer *>(o)) {
        QCOMPARE(timer->interval(), QString::fromLatin1(row.content).toInt());
        QVERIFY(!timer->isActive());
        return;
    }
    auto *c = qobject_cast<QWidget *>(o);
    // Every control that is not a timer has to be a widget for the checks that follow.
    QVERIFY(c);
    // Positions are window coordinates, also inside the group box.
    QCOMPARE(QRect(c->mapTo(w(), QPoint(0, 0)), c->size()), QRect(row.x, row.y, row.width, row.height));
    // Band bounds indexed by row.band. Entry 0 is filler for timers, which never reach this point.
    const int lo[] = {0, 0, 442, 1067};
    const int hi[] = {0, 442, 1067, 1664};
    // The right edge may touch the bound. Example: btnZoneSavePreferences gives 868 + 166 = 1034 ≤
    // 1067 in band 2, and projectorList gives 1068 + 585 = 1653 ≤ 1664 in band 3.
    QVERIFY(row.x >= lo[row.band] && row.x + row.width <= hi[row.band]);

    // Enabled unless the row says "disabled", e.g. btnInterpolate and PopupMenuIris.
    QCOMPARE(c->isEnabled(), !state.contains(QLatin1String("disabled")));
    // isVisibleTo(w()) works before the window is shown, so only btnGetGamma, explicitly hidden,
    // is expected to read false.
    QCOMPARE(c->isVisibleTo(w()), !state.contains(QLatin1String("hidden")));
    // Text inputs must accept focus; every other widget must refuse it.
    if (takesNoFocus(QLatin1String(row.kind)))
        QCOMPARE(c->focusPolicy(), Qt::NoFocus);
    else
        QVERIFY(c->focusPolicy() != Qt::NoFocus);

    const QString content = QString::fromLatin1(row.content);
    // Labels compare their text after placeholder substitution. Label24, for instance, must hold
    // all of kKeyHelp.
    if (auto *label = qobject_cast<QLabel *>(c)) {
        const QString expected = content == QLatin1String("<legend>")    ? kLegend
                                 : content == QLatin1String("<keyhelp>") ? kKeyHelp
                                                                          : content;
        QCOMPARE(label->text(), expected);
    } else if (auto *b = qobject_cast<QAbstractButton *>(c); b && !qobject_cast<cDisclosureTriangle *>(c)) {
        // The stored text is compared as written, so "Connect && Get" keeps its doubled ampersand.
        // Rows without content expect empty button text.
        QCOMPARE(b->text(), content);
        // Checked only where the row says "checked". Among these buttons that means radioBtnRed.
        QCOMPARE(b->isChecked(), state.contains(QLatin1String("checked")));
        // Neither default nor autoDefault, so no push button claims the Return key from the
        // window.
        if (auto *push = qobject_cast<QPushButton *>(c))
            QVERIFY(!push->isDefault() && !push->autoDefault());
    } else if (auto *t = qobject_cast<cDisclosureTriangle *>(c)) {
        // Both triangles open with value true. The table marks them "checked" for this.
        QCOMPARE(t->value(), true);
    } else if (auto *f = qobject_cast<QLineEdit *>(c)) {
        // Also covers the masked password field, whose real text is compared here, not the bullets
        // it shows.
        QCOMPARE(f->text(), content);
    } else if (auto *combo = qobject_cast<QComboBox *>(c)) {
        // The shown text "Iris" is the popup's first item, which irisPopupAndProjectorList checks
        // as index 0.
        QCOMPARE(combo->currentText(), content);
    } else if (auto *icon = qobject_cast<iconButtonBase *>(c)) {
        // The table's picture is the button's icon (the window is not shown
        // yet, so the picture still waits as its backdrop).
        const QImage *pict = resources::picture(row.content);
        // The check stops the test before a missing picture would be dereferenced.
        QVERIFY(pict);
        QCOMPARE(asArgb(icon->backdrop()), asArgb(*pict));
        // No icon button may start in its pressed state.
        QVERIFY(!icon->pressed());
    }
}

// Checks the window's geometry, ownership, flags, captions, zone cursor and colours as left after
// opening.
void TstProjectorWindow::stateAfterOpening()
{
    // As opening leaves the window, before any zone data exist.
    QVERIFY(!w()->isVisible());
    // The opening height must equal the stored global height, and the tests expect both to be 332.
    QCOMPARE(w()->size(), QSize(444, 332));
    QCOMPARE(appGlobals::gStoredWinJVCprojectorControlHeight, 332);
    QCOMPARE(w()->geometry().top(), 54); // trunc(0.05 x 1080)
    QCOMPARE(w()->windowTitle(), QStringLiteral("JVC Projector Control"));
    // Owned by the main window and flagged as a tool window.
    QCOMPARE(w()->parentWidget(), static_cast<QWidget *>(appGlobals::winMain));
    QVERIFY(w()->windowFlags().testFlag(Qt::Tool));
    QCOMPARE(w()->btnConnect->text(), QStringLiteral("Connect && Get"));
    // The upload and save buttons are enabled even though no zone data exist yet.
    for (QPushButton *b : {w()->btnZoneUPLOAD, w()->btnZoneSave, w()->btnZoneUPLOADBLUE, w()->btnZoneUPLOADRED})
        QVERIFY(b->isEnabled());
    QCOMPARE(w()->btnVouchAsSafe->text(), QStringLiteral("Trusted Data"));
    QVERIFY(!w()->btnInterpolate->isEnabled());
    QVERIFY(!w()->PopupMenuIris->isEnabled());
    // Each iris button starts with the same light grey background, 240 in all three channels.
    for (iconTextBesideButton *b : {w()->btnIrisManual, w()->btnIrisAuto1, w()->btnIrisAuto2})
        QCOMPARE(b->backColor(), QColor(240, 240, 240));
    // The zone cursor starts at column 5, row 5.
    QCOMPARE(w()->zoneCoordX, 5);
    QCOMPARE(w()->zoneCoordY, 5);
    // The arrow keys start in select mode, not adjust mode.
    QVERIFY(w()->arrowKeySelectZoneMode());
    QCOMPARE(w()->windowTitlebase, QStringLiteral("JVC Projector Control"));
    // Red is the active colour, matching radioBtnRed being the checked radio button in the table.
    QCOMPARE(projectorwindow::colorActive(), vornJVCcomms::red);
    QVERIFY(w()->tShow->toPlainText().isEmpty());
    // The window itself holds the keys, not the log.
    QCOMPARE(w()->focusWidget(), static_cast<QWidget *>(w()));
}

void TstProjectorWindow::legendsAndKeyHelpKeepTheirBlanks()
{
    // The Align and Select legends share one text.
    QCOMPARE(w()->Label21->text(), w()->Label20->text());
    QCOMPARE(w()->Label21->text().split(QLatin1Char('\n')),
             (QStringList{QStringLiteral("u   i   o"), QStringLiteral("j   k   l"), QStringLiteral("m ,   .")}));
    const QStringList help = w()->Label24->text().split(QLatin1Char('\n'));
    QCOMPARE(help.size(), 12); // eleven lines, each ended
    // The trailing blanks survive into the label, which shows that no trimming happens.
    QCOMPARE(help.at(1), QStringLiteral("'  clear    "));
    QCOMPARE(help.at(4), QStringLiteral(" ;  Interpolate"));
    QCOMPARE(help.at(6), QStringLiteral("h  Hatch   "));
    QVERIFY(help.at(11).isEmpty());
    // Plain-text format keeps the label from reading its text as markup.
    QCOMPARE(w()->Label21->textFormat(), Qt::PlainText);
    // Label colours: grey, with red and blue for the panel colours.
    QCOMPARE(w()->Label2->palette().color(QPalette::WindowText), QColor(0xBF, 0xBF, 0xBF));
    // Red caption colour for the Red label; Label11 below uses the blue one.
    QCOMPARE(w()->Label10->palette().color(QPalette::WindowText), QColor(0xD6, 0x1A, 0x3A));
    QCOMPARE(w()->Label11->palette().color(QPalette::WindowText), QColor(0x34, 0x62, 0xD1));
    // Dark window background with a lighter grey log pane and white log text.
    QCOMPARE(w()->palette().color(QPalette::Window), QColor(0x3F, 0x3F, 0x3F));
    QCOMPARE(w()->tShow->palette().color(QPalette::Base), QColor(0x5A, 0x5A, 0x5A));
    QCOMPARE(w()->tShow->palette().color(QPalette::Text), QColor(0xFF, 0xFF, 0xFF));
    QCOMPARE(w()->CheckBoxSHA->toolTip(), QStringLiteral("Use SHA256 hash for 2024 projectors"));
    // Every diagonal pad button shows its own direction.
    for (auto [button, picture] : {std::pair{w()->btnZoneSelectRightDown, "arrowyellowrightdown"},
                                   std::pair{w()->btnZoneAdjustLeftUp, "arrowyellowleftup"}})
        QCOMPARE(asArgb(button->backdrop()), asArgb(*resources::picture(picture)));
}

// Checks the iris popup's item list and the projector list's columns, headings, sample row and
// masking.
void TstProjectorWindow::irisPopupAndProjectorList()
{
    QStringList items;
    for (int i = 0; i < w()->PopupMenuIris->count(); ++i)
        items << w()->PopupMenuIris->itemText(i);
    QStringList expected{QStringLiteral("Iris")};
    // Counts down from 0 to -15 inclusive, so "Iris" is followed by 16 numbers: 17 items in all.
    for (int k = 0; k >= -15; --k)
        expected << QString::number(k);
    QCOMPARE(items, expected);
    QCOMPARE(w()->PopupMenuIris->currentIndex(), 0);

    cSearcherListbox *list = w()->projectorList;
    // Six columns with one sample row at opening.
    QCOMPARE(list->ColumnCount(), 6);
    QCOMPARE(list->ListCount(), 1);
    // Compared as the exact string, including the blank before "8%".
    QCOMPARE(list->ColumnWidths(), QStringLiteral("10%,20%,20%, 8%,20%,20%"));
    const QStringList headings{QStringLiteral("Select"), QStringLiteral("Projector Name"), QStringLiteral("Password"),
                               QStringLiteral("SHA"), QStringLiteral("IP"), QStringLiteral("ZoneFile Prefix")};
    const QStringList sample{QStringLiteral(">"), QStringLiteral("MyProjector"), QStringLiteral("8305917264"),
                             QStringLiteral(" "), QStringLiteral("192.168.0.2"), QStringLiteral("myProjector zone")};
    // Each heading and each sample cell is checked column by column.
    for (int c = 0; c < 6; ++c) {
        QCOMPARE(list->Heading(c), headings.at(c));
        QCOMPARE(list->Cell(0, c), sample.at(c));
    }
    // The password column shows bullets.
    QVERIFY(list->shownText(0, 2) != list->Cell(0, 2));
    // The masked column is identified by its heading.
    QCOMPARE(list->maskedHeading(), QStringLiteral("Password"));
    QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// Checks that the password field shows its text only while it has focus, and that edits persist
// after focus leaves.
void TstProjectorWindow::passwordShowsBulletsExceptWhileEdited()
{
    // The window must be shown and active for the mouse clicks and focus checks to mean anything.
    showActive();
    w()->DisclosureTriangle1->setValue(false); // band 2 in view
    QLineEdit *pw = w()->textFieldJVCprojectorPassword;
    QCOMPARE(pw->text(), QStringLiteral("tulipwax"));
    QCOMPARE(pw->echoMode(), QLineEdit::Password);
    // Clicking gives the field focus, and gaining focus switches the echo mode to Normal.
    QTest::mouseClick(pw, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(pw));
    QCOMPARE(pw->echoMode(), QLineEdit::Normal);
    // End first, so the typed character is appended, not inserted at the cursor's starting place.
    QTest::keyClick(pw, Qt::Key_End);
    QTest::keyClicks(pw, QStringLiteral("!"));
    QCOMPARE(pw->text(), QStringLiteral("tulipwax!"));
    // A click on the window's own surface ends the editing.
    QTest::mouseClick(w(), Qt::LeftButton, Qt::NoModifier, QPoint(560, 320));
    // Focus goes back to the window itself. The field returns to bullets but keeps the edited
    // text.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w()));
    QCOMPARE(pw->echoMode(), QLineEdit::Password);
    QCOMPARE(pw->text(), QStringLiteral("tulipwax!"));
}

// Each row lists which triangle to click, in order, and the window width expected after each
// click.
void TstProjectorWindow::triangleClicksChooseTheWidth_data()
{
    QTest::addColumn<QStringList>("clicks"); // "1" or "2", one click each
    QTest::addColumn<QList<int>>("widths");  // after each click
    // The widths are band right edges: 442 for band 1 alone, 1067 with band 2 open, 1664 with band
    // 3 open.
    QTest::newRow("first opens band 2, then closes it") << QStringList{"1", "1"} << QList<int>{1067, 442};
    QTest::newRow("second opens band 3, then closes it") << QStringList{"1", "2", "2"} << QList<int>{1067, 1664, 1067};
    // Clicking the first triangle while the second is open still closes down to 442; opening it
    // again gives 1067, not 1664.
    QTest::newRow("first triangle ignores the second's value")
        << QStringList{"1", "2", "1", "1"} << QList<int>{1067, 1664, 442, 1067};
}

// Clicks the triangles in the given order and checks the width after each click, with the height
// unchanged.
void TstProjectorWindow::triangleClicksChooseTheWidth()
{
    QFETCH(QStringList, clicks);
    QFETCH(QList<int>, widths);
    showActive();
    // The shown window starts 444 wide, even though closing band 2 later gives 442.
    QCOMPARE(w()->width(), 444);
    for (int i = 0; i < clicks.size(); ++i) {
        // "1" picks DisclosureTriangle1; any other entry picks DisclosureTriangle2.
        cDisclosureTriangle *t = clicks.at(i) == QLatin1String("1") ? w()->DisclosureTriangle1 : w()->DisclosureTriangle2;
        QTest::mouseClick(t, Qt::LeftButton);
        QCOMPARE(w()->width(), widths.at(i));
        // Only the width changes; the height stays at 332 after every click.
        QCOMPARE(w()->height(), 332);
    }
}

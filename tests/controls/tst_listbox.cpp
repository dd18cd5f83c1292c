/*
 * Runs a Qt Test suite against cSearcherListbox, an editable table, through a Stage fixture. Stage
 * puts the list in a window beside a line edit, fills it from tab-separated text and records every
 * CellGotFocus signal as a (column, row) point. The slots check click-to-edit, Tab, arrow and
 * Return moves with wrapping and row appending, click-only columns, row insertion and deletion,
 * trimming when editing ends, removal of blank rows when focus leaves, press geometry, lookups,
 * check boxes, masking and painting. Most slots show the window and wait for it to be active
 * before sending input, because clicks and keys go to the focused widget. makeListboxTests hands a
 * parentless instance to its caller.
 */
#include "controls_tests.h"

#include "controls/csearcherlistbox.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// The six headings sit at indexes 0 to 5, from Select to ZoneFile Prefix. The heading lookups
// below rely on that order, for example "ip" at 4 and "zonefile prefix" at 5.
const QString kHeadings = QStringLiteral("Select\tProjector Name\tPassword\tSHA\tIP\tZoneFile Prefix");

// A window with a text field and the list, like the projector window's.
struct Stage
{
    // The window is the parent of both field and list, so destroying the Stage destroys them too.
    QWidget window;
    QLineEdit *field;
    cSearcherListbox *list;
    // Each point holds the column in x and the row in y, the same order as edited() and the
    // expected points in the data tables.
    QList<QPoint> gotFocus;

    // Every cell reads "r<row>c<column>", so a test can tell where any text came from. The first
    // line is kHeadings for six columns, otherwise the single heading "Only". Lines are joined
    // with carriage returns.
    explicit Stage(int rows = 5, int columns = 6)
    {
        window.resize(640, 340);
        field = new QLineEdit(&window);
        field->setGeometry(10, 10, 200, 24);
        list = new cSearcherListbox(&window);
        list->setGeometry(10, 50, 585, 244);
        list->setColumnCountTo(columns);
        QStringList lines{columns == 6 ? kHeadings : QStringLiteral("Only")};
        for (int r = 0; r < rows; ++r) {
            QStringList cells;
            for (int c = 0; c < columns; ++c)
                cells << QStringLiteral("r%1c%2").arg(r).arg(c);
            lines << cells.join(QLatin1Char('\t'));
        }
        // The text is one heading line followed by one line per row. The initialValue test shows
        // that line feeds and "\r\n" are taken as well.
        list->setInitialValue(lines.join(QLatin1Char('\r')));
        // The same six percentages are set whatever the column count.
        // columnWidthsFollowPercentages checks that they become fractions of the viewport width.
        list->setColumnWidths(QStringLiteral("10%,20%,20%, 8%,20%,20%"));
        // The lambda captures this, so the recording depends on the Stage staying where it was
        // built. The QWidget member already makes Stage impossible to copy.
        QObject::connect(list, &cSearcherListbox::CellGotFocus,
                         [this](int r, int c) { gotFocus << QPoint(c, r); });
    }
    // Returns false if the window never becomes active. Callers wrap it in QVERIFY so that a test
    // never sends input to a window that lacks focus.
    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    // visualRect is in viewport coordinates, so the centre is meant for events sent to the
    // viewport, as click does.
    QPoint cellCentre(int row, int column) const
    {
        return list->visualRect(list->model()->index(row, column)).center();
    }
    void click(int row, int column, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, cellCentre(row, column));
    }
    // Null when no cell is being edited, or when the editor is not a QLineEdit.
    QLineEdit *editor() const { return qobject_cast<QLineEdit *>(list->cellEditor()); }
    // Gives (column, row), the same order as gotFocus, so the two can be compared directly.
    QPoint edited() const { return QPoint(list->editedColumn(), list->editedRow()); }
    // Keys go to the cell editor, not the list, so the list's handling of them is exercised
    // through the editor. A failing QVERIFY returns from this helper only; the failure is still
    // recorded, but the calling test carries on.
    void key(int k, Qt::KeyboardModifiers mods = {})
    {
        QWidget *target = list->cellEditor();
        QVERIFY(target);
        // The int is cast back to Qt::Key because the data tables store keys as ints.
        QTest::keyClick(target, Qt::Key(k), mods);
    }
    // Reads the stored text of every current row through Cell, which does not trim. Tests use it
    // to see which rows moved, went or stayed.
    QStringList column(int c) const
    {
        QStringList texts;
        for (int r = 0; r < list->ListCount(); ++r)
            texts << list->Cell(r, c);
        return texts;
    }
};
} // namespace

// QTest runs the private slots in the order they are declared. Each *_data slot builds the table
// that QFETCH reads in the slot of the same name without the suffix.
class TstListbox : public QObject
{
    Q_OBJECT
private slots:
    // Before the click, cell (1,2) has TypeDefault. The click opens an editor on it with the
    // cell's text, makes the cell TypeEditable, gives the editor the focus and emits exactly one
    // CellGotFocus.
    void clickOpensCell()
    {
        Stage stage;
        QVERIFY(stage.show());
        QCOMPARE(stage.list->CellType(1, 2), int(cSearcherListbox::TypeDefault));
        stage.click(1, 2);
        QVERIFY(stage.editor());
        QCOMPARE(stage.edited(), QPoint(2, 1));
        QCOMPARE(stage.editor()->text(), QStringLiteral("r1c2"));
        QCOMPARE(stage.list->CellType(1, 2), int(cSearcherListbox::TypeEditable));
        QCOMPARE(stage.gotFocus, QList<QPoint>({QPoint(2, 1)}));
        QVERIFY(stage.editor()->hasFocus());
        // A click on another cell ends this editing and opens that one.
        stage.click(3, 4);
        QCOMPARE(stage.edited(), QPoint(4, 3));
        // A second click emits one more signal, so the list now holds two.
        QCOMPARE(stage.gotFocus.size(), 2);
    }

    // Qt gives the second click of a double click as a double-click event;
    // it is a click like the first.
    void doubleClickIsAClick()
    {
        Stage stage;
        QVERIFY(stage.show());
        // Although Qt delivers press, release and a double-click event, the list opens (4,2) once
        // and emits only one CellGotFocus.
        QTest::mouseDClick(stage.list->viewport(), Qt::LeftButton, {}, stage.cellCentre(2, 4));
        QCOMPARE(stage.edited(), QPoint(4, 2));
        QCOMPARE(stage.gotFocus, QList<QPoint>({QPoint(4, 2)}));
    }

    // The Alt-held click leaves the cell untouched: no editor, no type change and no signal. The
    // direct Event_CellClick call then checks that the handler itself returns false for Alt.
    void altClickDoesNotEdit()
    {
        Stage stage;
        QVERIFY(stage.show());
        stage.click(1, 2, Qt::AltModifier);
        QVERIFY(!stage.list->cellEditor());
        QCOMPARE(stage.list->CellType(1, 2), int(cSearcherListbox::TypeDefault));
        QVERIFY(stage.gotFocus.isEmpty());
        QVERIFY(!stage.list->Event_CellClick(1, 2, 0, 0, Qt::AltModifier));
    }

    // Trace from (4,1): Tab goes to 5, Tab again wraps to 0 of the same row, and Ctrl+Tab still
    // moves forward, to 1. Backtab goes to 0 and then wraps to 5. Tab with Shift is taken as
    // backward, giving 4. The row count stays 5, so Tab never adds a row.
    void tabWrapsWithinRow()
    {
        Stage stage;
        QVERIFY(stage.show());
        stage.click(1, 4);
        stage.key(Qt::Key_Tab);
        QCOMPARE(stage.edited(), QPoint(5, 1));
        stage.key(Qt::Key_Tab);
        QCOMPARE(stage.edited(), QPoint(0, 1));
        stage.key(Qt::Key_Tab, Qt::ControlModifier); // Control or Alt held: still forward
        QCOMPARE(stage.edited(), QPoint(1, 1));
        // Shift+Tab goes back, and from the first cell wraps to the last.
        stage.key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(stage.edited(), QPoint(0, 1));
        stage.key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(stage.edited(), QPoint(5, 1));
        stage.key(Qt::Key_Tab, Qt::ShiftModifier); // as some platforms give it
        QCOMPARE(stage.edited(), QPoint(4, 1));
        // Seven entries: one from the opening click and one from each of the six keys.
        QCOMPARE(stage.gotFocus, QList<QPoint>({QPoint(4, 1), QPoint(5, 1), QPoint(0, 1), QPoint(1, 1), QPoint(0, 1),
                                                QPoint(5, 1), QPoint(4, 1)}));
        QCOMPARE(stage.list->ListCount(), 5);
    }

    // With Select and SHA click-only, as in the projector window: the keys
    // walk and open the other cells only, forward and back, wrapping round
    // the row, and a row the list adds opens its first such cell. What was
    // typed stays in the cell left.
    void clickOnlyColumns_data()
    {
        // Each row gives the column clicked in row 4, the last of five rows, then the key, its
        // modifiers, the cell expected open afterwards and the row count afterwards. For example,
        // Tab from Password (2) skips SHA (3) and lands on IP (4) in the same row.
        QTest::addColumn<int>("column"); // clicked in row 4, the last
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QPoint>("expected"); // column, row edited afterwards
        QTest::addColumn<int>("rows");
        // Stored as an int because the modifiers column is declared as int.
        const int shift = Qt::ShiftModifier;
        QTest::newRow("Tab from Password passes SHA") << 2 << int(Qt::Key_Tab) << 0 << QPoint(4, 4) << 5;
        QTest::newRow("Tab from the prefix wraps past Select") << 5 << int(Qt::Key_Tab) << 0 << QPoint(1, 4) << 5;
        QTest::newRow("Shift+Tab from IP passes SHA") << 4 << int(Qt::Key_Backtab) << shift << QPoint(2, 4) << 5;
        QTest::newRow("Shift+Tab from the name wraps past Select") << 1 << int(Qt::Key_Backtab) << shift
                                                                   << QPoint(5, 4) << 5;
        QTest::newRow("Tab from Select") << 0 << int(Qt::Key_Tab) << 0 << QPoint(1, 4) << 5;
        QTest::newRow("Shift+Tab from SHA") << 3 << int(Qt::Key_Backtab) << shift << QPoint(2, 4) << 5;
        // Down from the last row appends row 5 and opens column 1, because Select (0) is
        // click-only.
        QTest::newRow("Down in the last row appends, name open") << 4 << int(Qt::Key_Down) << 0 << QPoint(1, 5) << 6;
        QTest::newRow("Return in the last row appends, name open") << 2 << int(Qt::Key_Return) << 0 << QPoint(1, 5)
                                                                   << 6;
        // Shift+Return from column 5 inserts a row at 4 and opens its column 1. The clicked row
        // moves down to 5, which makes six rows.
        QTest::newRow("Shift+Return inserts, name open") << 5 << int(Qt::Key_Return) << shift << QPoint(1, 4) << 6;
        // Up from Select still moves to row 3, but it opens column 1, because keys never open
        // column 0.
        QTest::newRow("Up from Select opens a text cell") << 0 << int(Qt::Key_Up) << 0 << QPoint(1, 3) << 5;
        QTest::newRow("Up from IP keeps the column") << 4 << int(Qt::Key_Up) << 0 << QPoint(4, 3) << 5;
    }
    void clickOnlyColumns()
    {
        QFETCH(int, column);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QPoint, expected);
        QFETCH(int, rows);
        Stage stage;
        // The headings match despite the lower case and the blanks, which leaves 1 as the first
        // key-openable column and 5 as the last.
        stage.list->setClickOnlyHeadings({QStringLiteral("select"), QStringLiteral(" SHA ")});
        QCOMPARE(stage.list->firstKeyColumn(), 1);
        QCOMPARE(stage.list->lastKeyColumn(), 5);
        QVERIFY(stage.show());
        stage.click(4, column); // a click opens any cell
        QCOMPARE(stage.edited(), QPoint(column, 4));
        // Types "x" through the editor. Whether it replaces a selection or appends, the test only
        // relies on the text ending with it.
        QTest::keyClicks(stage.editor(), "x");
        const QString typed = stage.editor()->text();
        QVERIFY(typed.endsWith(QLatin1Char('x')));
        stage.key(key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(stage.edited(), expected);
        QCOMPARE(stage.list->ListCount(), rows);
        QCOMPARE(stage.gotFocus.last(), expected);
        // The only data row with six rows and an expected row of 4 is the Shift+Return insertion,
        // which pushes the typed row to 5. Appending rows leave the typed row at 4.
        const int typedRow = rows == 6 && expected.y() == 4 ? 5 : 4; // the row moved down by an insertion
        QCOMPARE(stage.list->Cell(typedRow, column), typed);
        // mid(1) skips the first signal, which came from the click and may be a click-only column.
        // Every key-driven move must land on a column that keys open.
        for (const QPoint &p : stage.gotFocus.mid(1))
            QVERIFY(stage.list->keysOpen(p.x()));
    }

    // A row added by a press below the last opens its first cell that keys open.
    void pressBelowOpensFirstKeyCell()
    {
        // With two rows, a point 20 pixels below the bottom of row 1 lies in the empty area of the
        // viewport.
        Stage stage(2);
        stage.list->setClickOnlyHeadings({QStringLiteral("Select"), QStringLiteral("SHA")});
        QVERIFY(stage.show());
        const int below = stage.list->visualRect(stage.list->model()->index(1, 0)).bottom() + 20;
        QTest::mouseClick(stage.list->viewport(), Qt::LeftButton, {}, QPoint(100, below));
        QCOMPARE(stage.list->ListCount(), 3);
        // The appended row 2 opens its column 1, since Select and SHA are click-only.
        QCOMPARE(stage.edited(), QPoint(1, 2));
    }

    // No key ticks a check-box cell: Space while the list itself has the
    // keys and its current cell is a check box leaves it as it is.
    void spaceLeavesCheckBoxes()
    {
        // The list itself, not an editor, has the focus and its current cell is the check box at
        // (1,3). Neither Space nor Key_Select ticks it.
        Stage stage(2);
        QVERIFY(stage.show());
        stage.list->setCellType(1, 3, cSearcherListbox::TypeCheckbox);
        stage.list->setFocus();
        stage.list->setCurrentCell(1, 3);
        QVERIFY(stage.list->hasFocus());
        QTest::keyClick(stage.list, Qt::Key_Space);
        QVERIFY(!stage.list->CellCheck(1, 3));
        QTest::keyClick(stage.list, Qt::Key_Select);
        QVERIFY(!stage.list->CellCheck(1, 3));
    }

    void tabInOneColumnList()
    {
        // One column headed "Only". Tab wraps back onto the same cell, (0,1), and does not append
        // a row.
        Stage stage(3, 1);
        QVERIFY(stage.show());
        stage.click(1, 0);
        stage.key(Qt::Key_Tab);
        QCOMPARE(stage.edited(), QPoint(0, 1));
        QCOMPARE(stage.list->ListCount(), 3);
    }

    // The slot clicks column 3 of the given row and presses the key. Return, Enter and Down move
    // to the row below in column 3, and Up moves to the row above. In row 4, the last, a downward
    // key appends row 5 and opens its column 0, not column 3. Up from row 0 wraps to row 4. The
    // Ctrl, Alt and Shift rows show that those modifiers change none of this.
    void downward_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("row");
        QTest::addColumn<QPoint>("expected"); // column, row edited afterwards
        QTest::addColumn<int>("rows");
        QTest::newRow("Return in row 1") << int(Qt::Key_Return) << 0 << 1 << QPoint(3, 2) << 5;
        // The keypad Enter key arrives with KeypadModifier, so it is sent with that modifier here.
        QTest::newRow("Enter in row 1") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1 << QPoint(3, 2) << 5;
        QTest::newRow("Down in row 3") << int(Qt::Key_Down) << 0 << 3 << QPoint(3, 4) << 5;
        QTest::newRow("Ctrl+Down in row 0") << int(Qt::Key_Down) << int(Qt::ControlModifier) << 0 << QPoint(3, 1) << 5;
        QTest::newRow("Return in the last row appends") << int(Qt::Key_Return) << 0 << 4 << QPoint(0, 5) << 6;
        QTest::newRow("Down in the last row appends") << int(Qt::Key_Down) << 0 << 4 << QPoint(0, 5) << 6;
        QTest::newRow("Alt+Down in the last row appends") << int(Qt::Key_Down) << int(Qt::AltModifier) << 4
                                                          << QPoint(0, 5) << 6;
        QTest::newRow("Up in row 2") << int(Qt::Key_Up) << 0 << 2 << QPoint(3, 1) << 5;
        QTest::newRow("Up in row 0 wraps") << int(Qt::Key_Up) << 0 << 0 << QPoint(3, 4) << 5;
        QTest::newRow("Shift+Up in row 0 wraps") << int(Qt::Key_Up) << int(Qt::ShiftModifier) << 0 << QPoint(3, 4)
                                                 << 5;
    }
    void downward()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, row);
        QFETCH(QPoint, expected);
        QFETCH(int, rows);
        Stage stage;
        QVERIFY(stage.show());
        stage.click(row, 3);
        stage.key(key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(stage.edited(), expected);
        QCOMPARE(stage.list->ListCount(), rows);
        QCOMPARE(stage.gotFocus.last(), expected);
        // For the appending cases, every cell of the new row 5 is empty and LastIndex points at
        // it.
        if (rows == 6) {
            for (int c = 0; c < 6; ++c)
                QCOMPARE(stage.list->Cell(5, c), QString());
            QCOMPARE(stage.list->LastIndex(), 5);
        }
    }

    // With one row, Up wraps to the same cell (2,0) and adds nothing.
    void upInOneRowList()
    {
        Stage stage(1);
        QVERIFY(stage.show());
        stage.click(0, 2);
        stage.key(Qt::Key_Up);
        QCOMPARE(stage.edited(), QPoint(2, 0));
        QCOMPARE(stage.list->ListCount(), 1);
    }

    void shiftReturnInserts_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Shift+Return") << int(Qt::ShiftModifier);
        QTest::newRow("Shift+Ctrl+Return") << int(Qt::ShiftModifier | Qt::ControlModifier);
    }
    // Clicks (1,2), types "X" and presses Shift+Return. A blank row is inserted at 2 and its
    // column 0 opens, so rows 2 to 4 become 3 to 5. Column 0 then reads r0c0, r1c0, "", r2c0,
    // r3c0, r4c0, and LastIndex names the inserted row 2.
    void shiftReturnInserts()
    {
        QFETCH(int, modifiers);
        Stage stage;
        QVERIFY(stage.show());
        stage.click(2, 1);
        QTest::keyClicks(stage.editor(), QStringLiteral("X"));
        stage.key(Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(stage.list->ListCount(), 6);
        QCOMPARE(stage.edited(), QPoint(0, 2));
        QCOMPARE(stage.list->LastIndex(), 2);
        for (int c = 0; c < 6; ++c)
            QCOMPARE(stage.list->Cell(2, c), QString());
        QCOMPARE(stage.column(0),
                 QStringList({"r0c0", "r1c0", "", "r2c0", "r3c0", "r4c0"}));
        // What was typed (over the selected text) went into the row that moved down.
        QCOMPARE(stage.list->Cell(3, 1), QStringLiteral("X"));
    }

    void ctrlReturnIsNotTheList()
    {
        Stage stage;
        QVERIFY(stage.show());
        // QChar(13) is a carriage return. With Control held, the list's key handler returns false,
        // so the key is left to the editor.
        QVERIFY(!stage.list->Event_CellKeyDown(1, 1, QString(QChar(13)), Qt::ControlModifier));
        stage.click(1, 1);
        // end(false) moves the cursor to the end without selecting, so "Y" is appended rather than
        // replacing the selection.
        stage.editor()->end(false);
        QTest::keyClicks(stage.editor(), QStringLiteral("Y"));
        stage.key(Qt::Key_Return, Qt::ControlModifier);
        // The editor's own Return: the text is kept and the editing ends.
        QTRY_VERIFY(!stage.list->cellEditor());
        QCOMPARE(stage.list->Cell(1, 1), QStringLiteral("r1c1Y"));
        QCOMPARE(stage.list->ListCount(), 5);
    }

    void ctrlDeleteRemovesEditedRow_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Ctrl+Backspace") << int(Qt::Key_Backspace);
        QTest::newRow("Ctrl+Delete") << int(Qt::Key_Delete);
    }
    // Repeats with a middle row, the last row and the first row, each on a fresh Stage. Control
    // with Backspace or Delete removes the row being edited, along with its typed text. The count
    // drops from 5 to 4, the editor closes and no cell gains focus.
    void ctrlDeleteRemovesEditedRow()
    {
        QFETCH(int, key);
        for (int row : {1, 4, 0}) {
            Stage stage;
            QVERIFY(stage.show());
            stage.click(row, 2);
            QTest::keyClicks(stage.editor(), QStringLiteral("typed"));
            // Clearing here means only signals caused by the key are checked.
            stage.gotFocus.clear();
            stage.key(key, Qt::ControlModifier);
            QCOMPARE(stage.list->ListCount(), 4);
            QVERIFY(!stage.list->cellEditor());
            QVERIFY(stage.gotFocus.isEmpty());
            // The rows that moved up are untouched, the typed text went with the row.
            QStringList expected;
            // The expected column 2 is r0c2 to r4c2 with the deleted row left out.
            for (int r = 0; r < 5; ++r) {
                if (r != row)
                    expected << QStringLiteral("r%1c2").arg(r);
            }
            QCOMPARE(stage.column(2), expected);
            // The focus stayed in the list: no rows trimmed, editing goes on.
            stage.click(0, 0);
            QCOMPARE(stage.edited(), QPoint(0, 0));
        }
    }

    void plainBackspaceEditsText()
    {
        Stage stage;
        QVERIFY(stage.show());
        stage.click(1, 1);
        // Character 8 is Backspace and 127 is Delete. Without Control, the list returns false for
        // them, so they edit the text.
        QVERIFY(!stage.list->Event_CellKeyDown(1, 1, QString(QChar(8)), {}));
        QVERIFY(!stage.list->Event_CellKeyDown(1, 1, QString(QChar(127)), Qt::ShiftModifier));
        stage.editor()->end(false);
        // With the cursor at the end of "r1c2", Backspace removes the "2". After home, Delete
        // removes the "r", which leaves "1c".
        stage.key(Qt::Key_Backspace);
        QCOMPARE(stage.editor()->text(), QStringLiteral("r1c"));
        stage.editor()->home(false);
        stage.key(Qt::Key_Delete);
        QCOMPARE(stage.editor()->text(), QStringLiteral("1c"));
        QCOMPARE(stage.list->ListCount(), 5);
    }

    void otherKeysGoToTheEditor()
    {
        Stage stage;
        QVERIFY(stage.show());
        stage.click(0, 1);
        stage.editor()->selectAll();
        QTest::keyClicks(stage.editor(), QStringLiteral("Hall A"));
        stage.key(Qt::Key_Left);
        // "Hall A" is six characters long, so Left moves the cursor from 6 to 5 and leaves the
        // same cell open.
        QCOMPARE(stage.editor()->cursorPosition(), 5);
        QCOMPARE(stage.edited(), QPoint(1, 0));
        // Escape closes the editor and drops what was typed, so the cell keeps "r0c1".
        stage.key(Qt::Key_Escape);
        QVERIFY(!stage.list->cellEditor());
        QCOMPARE(stage.list->Cell(0, 1), QStringLiteral("r0c1"));
    }

    // With Control held, X11 gives a letter the text of a control character
    // (Ctrl+H is "\b", Ctrl+I a TAB). Those keys are not Backspace, Tab or
    // the arrows: they leave the list alone and go to the editor.
    void controlCharacterTextsAreNotListKeys_data()
    {
        // Each row pairs a letter key with the control-code text that Control gives it. Building
        // the event by hand sets that text exactly.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("code");
        QTest::newRow("Ctrl+H") << int(Qt::Key_H) << 8;
        QTest::newRow("Ctrl+I") << int(Qt::Key_I) << 9;
        QTest::newRow("Ctrl+M") << int(Qt::Key_M) << 13;
        QTest::newRow("Ctrl+^") << int(Qt::Key_AsciiCircum) << 30;
        QTest::newRow("Ctrl+_") << int(Qt::Key_Underscore) << 31;
        QTest::newRow("Ctrl+?") << int(Qt::Key_Question) << 127;
    }
    void controlCharacterTextsAreNotListKeys()
    {
        QFETCH(int, key);
        QFETCH(int, code);
        Stage stage;
        QVERIFY(stage.show());
        stage.click(2, 1);
        stage.gotFocus.clear();
        // sendEvent delivers the press directly and at once to the editor, with the control code
        // as its text.
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, QString(QChar(code)));
        QApplication::sendEvent(stage.editor(), &press);
        QCOMPARE(stage.list->ListCount(), 5);
        QCOMPARE(stage.edited(), QPoint(1, 2));
        QVERIFY(stage.gotFocus.isEmpty());
        // Column 0 is unchanged, so no row was inserted or removed, and the open cell stayed
        // (1,2).
        QCOMPARE(stage.column(0), QStringList({"r0c0", "r1c0", "r2c0", "r3c0", "r4c0"}));
    }

    // The text is trimmed when the editing ends; TAB and line breaks inside
    // become blanks.
    void trimmedWhenEditingEnds_data()
    {
        // "a\tb\nc\r\nd" keeps "a b c  d": the tab, the line feed, and each character of the
        // "\r\n" pair become blanks, so two blanks sit between c and d. A trailing line feed
        // becomes a blank and is trimmed away.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("blanks around") << "  Hall  " << "Hall";
        QTest::newRow("one blank") << " " << "";
        QTest::newRow("tab and line breaks inside") << "a\tb\nc\r\nd" << "a b c  d";
        QTest::newRow("line break at the end") << "Lab\n" << "Lab";
    }
    void trimmedWhenEditingEnds()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        Stage stage;
        QVERIFY(stage.show());
        stage.click(1, 1);
        // The text is set directly instead of being typed, and then Tab ends the editing, which
        // stores the cell.
        stage.editor()->setText(typed);
        stage.key(Qt::Key_Tab);
        QCOMPARE(stage.list->Cell(1, 1), kept);
    }

    // A cell longer than a line edit's default limit (32767 characters)
    // comes out of its editing whole.
    void longCellEditedWhole()
    {
        Stage stage;
        QVERIFY(stage.show());
        // 40000 characters is more than the 32767-character maximum a QLineEdit has by default.
        const QString name = QString(40000, u'n');
        stage.list->setCell(1, 1, name);
        stage.click(1, 1);
        QVERIFY(stage.editor());
        // The editor holds the whole 40000 characters, and after End plus "!" the stored cell is
        // the name followed by "!".
        QCOMPARE(stage.editor()->text().size(), 40000);
        stage.key(Qt::Key_End);
        QTest::keyClicks(stage.editor(), QStringLiteral("!"));
        stage.key(Qt::Key_Tab);
        QCOMPARE(stage.list->Cell(1, 1), name + u'!');
    }

    void trimmedAlsoWhenNothingTyped()
    {
        Stage stage;
        QVERIFY(stage.show());
        stage.list->setCell(2, 3, QStringLiteral("  spaced "));
        stage.click(2, 3);
        stage.key(Qt::Key_Escape);
        // Escape with nothing typed still stores the trimmed text: "  spaced " becomes "spaced".
        QCOMPARE(stage.list->Cell(2, 3), QStringLiteral("spaced"));
    }

    void pressBelowLastRowAppends()
    {
        Stage stage(2);
        QVERIFY(stage.show());
        const int below = stage.list->visualRect(stage.list->model()->index(1, 0)).bottom() + 20;
        QTest::mouseClick(stage.list->viewport(), Qt::LeftButton, {}, QPoint(100, below));
        QCOMPARE(stage.list->ListCount(), 3);
        // The press below the last row appends row 2 and opens its column 0, with exactly one
        // focus signal.
        QCOMPARE(stage.edited(), QPoint(0, 2));
        QCOMPARE(stage.gotFocus, QList<QPoint>({QPoint(0, 2)}));

        // Alt held: neither a row nor an editor.
        stage.key(Qt::Key_Escape);
        // Row 2 exists now, so "further" lies below the new last row.
        const int further = stage.list->visualRect(stage.list->model()->index(2, 0)).bottom() + 20;
        QTest::mouseClick(stage.list->viewport(), Qt::LeftButton, Qt::AltModifier, QPoint(100, further));
        QCOMPARE(stage.list->ListCount(), 3);
        QVERIFY(!stage.list->cellEditor());

        // A press on the heading never adds a row.
        QTest::mouseClick(stage.list->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(100, 5));
        QCOMPARE(stage.list->ListCount(), 3);
    }

    void pressInEmptyList()
    {
        Stage stage(0);
        QVERIFY(stage.show());
        // In a list with no rows, a press at y 40 of the viewport creates row 0 and opens (0,0).
        QTest::mouseClick(stage.list->viewport(), Qt::LeftButton, {}, QPoint(100, 40));
        QCOMPARE(stage.list->ListCount(), 1);
        QCOMPARE(stage.edited(), QPoint(0, 0));
    }

    // The geometry of a press, in the list's own coordinates (585 x 244,
    // a vertical scroll bar, no horizontal one).
    void mouseDownGeometry_data()
    {
        // Points are in the list's own coordinates, not the viewport's, because Event_MouseDown
        // takes them that way. With a width of 585, x = 564 is taken and x = 565 is not, so the 20
        // pixels on the right are refused. With a height of 244, y = 243 is taken and y = 244 is
        // outside. A press on the row is refused, and so is one with Alt held.
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("taken");
        QTest::newRow("x = Width - 21") << QPoint(585 - 21, 200) << 0 << true;
        QTest::newRow("x = Width - 20") << QPoint(585 - 20, 200) << 0 << false;
        QTest::newRow("y = 243") << QPoint(100, 243) << 0 << true;
        QTest::newRow("y = 244") << QPoint(100, 244) << 0 << false;
        QTest::newRow("heading band") << QPoint(100, 3) << 0 << false;
        // The y of this row is replaced in the slot by the y of row 0's centre.
        QTest::newRow("on a row") << QPoint(100, 0) << 0 << false; // filled in below
        QTest::newRow("Alt held") << QPoint(100, 200) << int(Qt::AltModifier) << false;
    }
    void mouseDownGeometry()
    {
        QFETCH(QPoint, at);
        QFETCH(int, modifiers);
        QFETCH(bool, taken);
        Stage stage(1);
        QVERIFY(stage.show());
        if (QByteArray(QTest::currentDataTag()) == "on a row")
            at.setY(stage.list->viewport()->mapTo(stage.list, stage.cellCentre(0, 1)).y());
        QCOMPARE(stage.list->Event_MouseDown(at.x(), at.y(), Qt::KeyboardModifiers(modifiers)), taken);
        // A taken press adds exactly one row and opens its column 0, at (0,1).
        QCOMPARE(stage.list->ListCount(), taken ? 2 : 1);
        if (taken)
            QCOMPARE(stage.edited(), QPoint(0, 1));
    }

    // The heading band is one row high, also where the heading as drawn is
    // lower than a row: an empty list takes its first row only from there on.
    void pressJustBelowHeading()
    {
        // The heading band equals one row height, while the viewport starts higher than that.
        // Presses at the viewport top and at rowHeight - 1 add nothing; the first press at
        // rowHeight adds the first row.
        Stage stage(0);
        QVERIFY(stage.show());
        const int rowHeight = stage.list->RowHeight();
        QCOMPARE(stage.list->headingBandHeight(), rowHeight);
        QVERIFY(stage.list->viewport()->geometry().top() < rowHeight);
        QVERIFY(!stage.list->Event_MouseDown(100, stage.list->viewport()->geometry().top(), {}));
        QVERIFY(!stage.list->Event_MouseDown(100, rowHeight - 1, {}));
        QCOMPARE(stage.list->ListCount(), 0);
        QVERIFY(stage.list->Event_MouseDown(100, rowHeight, {}));
        QCOMPARE(stage.list->ListCount(), 1);
    }

    void headingBandWithoutHeading()
    {
        // With the heading turned off, the band is still one row high: rowHeight - 1 is refused
        // and rowHeight is taken.
        Stage stage(0);
        stage.list->setHasHeading(false);
        QVERIFY(stage.show());
        QCOMPARE(stage.list->headingBandHeight(), stage.list->RowHeight());
        QVERIFY(!stage.list->Event_MouseDown(100, stage.list->RowHeight() - 1, {}));
        QVERIFY(stage.list->Event_MouseDown(100, stage.list->RowHeight(), {}));
    }

    void mouseDownWithoutScrollBars()
    {
        Stage stage(1);
        // With no vertical scroll bar, x = 584, just inside the right edge, is taken.
        stage.list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QVERIFY(stage.show());
        QVERIFY(stage.list->Event_MouseDown(585 - 1, 200, {}));
        // Once the horizontal bar is set to appear as needed, the bottom 20 pixels are refused: y
        // = 224 is not taken and y = 223 is.
        stage.list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        QVERIFY(!stage.list->Event_MouseDown(100, 244 - 20, {}));
        QVERIFY(stage.list->Event_MouseDown(100, 244 - 21, {}));
    }

    void blankRowsGoWhenFocusLeaves()
    {
        // Row 0 has only blanks, row 1 has "." in column 4, row 2 is empty apart from a ticked
        // check box, and row 3 has "Hall". Once the focus leaves, two rows remain. Column 4 reads
        // ".", "" and Cell(1,0) is "Hall", so rows 0 and 2 went. Blanks count as empty, and a
        // ticked box does not keep a row.
        Stage stage(0);
        stage.list->AddRow({"", "   ", "", "", "", ""});
        stage.list->AddRow({"", "", "", "", ".", ""});
        stage.list->AddRow({"", "", "", "", "", ""});
        stage.list->setCellType(2, 3, cSearcherListbox::TypeCheckbox);
        stage.list->setCellCheck(2, 3, true);
        stage.list->AddRow({"Hall", "", "", "", "", ""});
        QVERIFY(stage.show());
        // Focus moving into the list's own editor is not losing it.
        stage.click(0, 2);
        QVERIFY(stage.editor()->hasFocus());
        QCOMPARE(stage.list->ListCount(), 4);
        // Moving between cells inside the list trims nothing: the count stays 4.
        stage.key(Qt::Key_Down);
        stage.key(Qt::Key_Down);
        QCOMPARE(stage.list->ListCount(), 4);
        stage.field->setFocus();
        // QTRY_COMPARE lets the event loop run until the trimming has happened.
        QTRY_COMPARE(stage.list->ListCount(), 2);
        QCOMPARE(stage.column(4), QStringList({".", ""}));
        QCOMPARE(stage.list->Cell(1, 0), QStringLiteral("Hall"));
    }

    void appendedRowLeftEmptyGoes()
    {
        // Down from the last row appends row 2. Moving the focus to the field removes that
        // appended row, since it was left empty.
        Stage stage(2);
        QVERIFY(stage.show());
        stage.click(1, 0);
        stage.key(Qt::Key_Down);
        QCOMPARE(stage.list->ListCount(), 3);
        stage.field->setFocus();
        QTRY_COMPARE(stage.list->ListCount(), 2);
    }

    // Clearing the focus from the editor counts as leaving the list, as when
    // the projector window does it on choosing a row.
    void clearedFocusTrims()
    {
        Stage stage(2);
        QVERIFY(stage.show());
        // When a column-0 cell gains focus, the handler marks every row "." and the chosen row
        // ">", then clears the focus. Trace: AddRow makes an empty row 2; Down from (1,1) opens
        // (1,2), which the handler ignores; Down again appends row 3 and opens its column 0. The
        // handler fires, so no editor remains, and all four rows survive because each now has
        // text.
        QObject::connect(stage.list, &cSearcherListbox::CellGotFocus, stage.list, [&](int r, int c) {
            if (c != 0)
                return;
            for (int row = 0; row < stage.list->ListCount(); ++row)
                stage.list->setCell(row, 0, QStringLiteral("."));
            stage.list->setCell(r, 0, QStringLiteral(">"));
            if (QWidget *focus = QApplication::focusWidget())
                focus->clearFocus();
        });
        stage.list->AddRow({""});
        stage.click(1, 1);
        stage.key(Qt::Key_Down); // the empty row 2, its column 1
        stage.key(Qt::Key_Down); // appends row 3 and opens its column 0: chosen
        QVERIFY(!stage.list->cellEditor());
        QCOMPARE(stage.column(0), QStringList({".", ".", ".", ">"}));
    }

    // The projector window turns a cell it is given into a check box when it
    // gets the focus; a click on the box then ticks it, as in a plain list.
    void clickTicksCheckBoxMadeOnFocus()
    {
        Stage stage(2);
        // On focus in column 3, the handler clears the focus, makes the cell a check box and
        // empties its text, all inside the same click.
        QObject::connect(stage.list, &cSearcherListbox::CellGotFocus, stage.list, [&](int r, int c) {
            if (c != 3)
                return;
            if (QWidget *focus = QApplication::focusWidget())
                focus->clearFocus();
            stage.list->setCellType(r, 3, cSearcherListbox::TypeCheckbox);
            stage.list->setCell(r, 3, QString());
        });
        QVERIFY(stage.show());
        const QRect cell = stage.list->visualRect(stage.list->model()->index(1, 3));
        QStyleOptionViewItem option;
        option.initFrom(stage.list->viewport());
        option.rect = cell;
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        // The style gives the check indicator's rectangle for a cell of this size with a check
        // indicator, so box.center() falls on the box.
        const QRect box = stage.list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option,
                                                               stage.list);
        QTest::mouseClick(stage.list->viewport(), Qt::LeftButton, {}, box.center());
        QCOMPARE(stage.list->CellType(1, 3), int(cSearcherListbox::TypeCheckbox));
        QCOMPARE(stage.list->Cell(1, 3), QString());
        QVERIFY(!stage.list->cellEditor());
        // The single click both turns the cell into a box and ticks it. The second click unticks
        // it, and the row count stays 2.
        QVERIFY(stage.list->CellCheck(1, 3));
        QTest::qWait(20); // the event loop runs between two clicks by hand
        QTest::mouseClick(stage.list->viewport(), Qt::LeftButton, {}, box.center());
        QVERIFY(!stage.list->CellCheck(1, 3));
        QCOMPARE(stage.list->ListCount(), 2);
    }

    void windowSwitchKeepsRows()
    {
        // The empty row appended by Down remains after another top-level window becomes active,
        // unlike when the field in the same window takes the focus.
        Stage stage(2);
        QVERIFY(stage.show());
        stage.click(1, 0);
        stage.key(Qt::Key_Down);
        QCOMPARE(stage.list->ListCount(), 3);
        QWidget other;
        other.resize(40, 40);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCOMPARE(stage.list->ListCount(), 3);
    }

    void contains_data()
    {
        // Column 1 holds "Office", " Hall A", "lab " and "Lab". A match ignores surrounding blanks
        // and case: "  hall a " finds row 1. "LAB" finds row 2 before row 3. A column of -1 or 6
        // gives -1, as does text found only in another column.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::newRow("blanks and case") << "  hall a " << 1 << 1;
        QTest::newRow("first match wins") << "LAB" << 1 << 2;
        QTest::newRow("other column") << "hall a" << 4 << -1;
        QTest::newRow("blanks only") << "   " << 1 << -1;
        QTest::newRow("column -1") << "Lab" << -1 << -1;
        QTest::newRow("column = ColumnCount") << "Lab" << 6 << -1;
        QTest::newRow("no match") << "Cellar" << 1 << -1;
    }
    void contains()
    {
        QFETCH(QString, text);
        QFETCH(int, column);
        QFETCH(int, row);
        Stage stage(0);
        stage.list->AddRow({"", "Office"});
        stage.list->AddRow({"", " Hall A"});
        stage.list->AddRow({"", "lab "});
        stage.list->AddRow({"", "Lab"});
        QCOMPARE(stage.list->Contains(text, column), row);
    }

    void cellTrimmed_data()
    {
        // The stored "  Hall\t" comes back as "Hall". Any row or column outside the list gives an
        // empty string.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("inside") << 0 << 1 << "Hall";
        QTest::newRow("row -1") << -1 << 1 << "";
        QTest::newRow("row = ListCount") << 1 << 1 << "";
        QTest::newRow("column -1") << 0 << -1 << "";
        QTest::newRow("column = ColumnCount") << 0 << 6 << "";
    }
    void cellTrimmed()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        Stage stage(0);
        stage.list->AddRow({"", "  Hall\t"});
        QCOMPARE(stage.list->cellTrimmed(row, column), text);
    }

    void columnDexGivenHeading_data()
    {
        // Headings match ignoring case and surrounding blanks. An empty or unknown heading gives
        // -1, and with the heading row turned off even "IP" gives -1.
        QTest::addColumn<QString>("heading");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("column");
        QTest::newRow("ip, blanks around") << "  ip " << true << 4;
        QTest::newRow("select") << "select" << true << 0;
        QTest::newRow("zonefile prefix") << "ZONEFILE PREFIX" << true << 5;
        QTest::newRow("empty") << "" << true << -1;
        QTest::newRow("unknown") << "Port" << true << -1;
        QTest::newRow("heading row off") << "IP" << false << -1;
    }
    void columnDexGivenHeading()
    {
        QFETCH(QString, heading);
        QFETCH(bool, shown);
        QFETCH(int, column);
        Stage stage(1);
        stage.list->setHasHeading(shown);
        QCOMPARE(stage.list->ColumnDexGivenHeading(heading), column);
    }

    void initialValue()
    {
        Stage stage(0);
        const QString text = kHeadings + "\r>\tMyProjector\t8305917264\t \t192.168.0.2\tmyProjector zone";
        stage.list->setInitialValue(text);
        // InitialValue gives back exactly the text that was set.
        QCOMPARE(stage.list->InitialValue(), text);
        QCOMPARE(stage.list->ListCount(), 1);
        QCOMPARE(stage.list->Heading(3), QStringLiteral("SHA"));
        // Cell does not trim, so the lone blank stays, unlike with cellTrimmed.
        QCOMPARE(stage.list->Cell(0, 3), QStringLiteral(" "));
        QCOMPARE(stage.list->Cell(0, 5), QStringLiteral("myProjector zone"));
        // Line feeds and a closing carriage return are taken; short rows get empty cells.
        stage.list->setInitialValue(kHeadings + "\nA\tB\r\nC\r");
        QCOMPARE(stage.list->ListCount(), 2);
        QCOMPARE(stage.list->Cell(1, 0), QStringLiteral("C"));
        QCOMPARE(stage.list->Cell(1, 5), QString());
        // A heading line alone gives no rows, yet the headings are still read, so "ip" is found at
        // 4.
        stage.list->setInitialValue(kHeadings + "\r");
        QCOMPARE(stage.list->ListCount(), 0);
        QCOMPARE(stage.list->ColumnDexGivenHeading("ip"), 4);
    }

    void checkBoxCells()
    {
        Stage stage(2);
        stage.list->setCellType(0, 3, cSearcherListbox::TypeCheckbox);
        // A new check box starts unticked. The tick shows up as Qt::Checked on the item.
        QVERIFY(!stage.list->CellCheck(0, 3));
        stage.list->setCellCheck(0, 3, true);
        QVERIFY(stage.list->CellCheck(0, 3));
        QCOMPARE(stage.list->item(0, 3)->checkState(), Qt::Checked);
        // Another type keeps the value without showing a box.
        stage.list->setCellType(0, 3, cSearcherListbox::TypeDefault);
        QVERIFY(stage.list->CellCheck(0, 3));
        QVERIFY(!stage.list->item(0, 3)->data(Qt::CheckStateRole).isValid());
        stage.list->setCellType(0, 3, cSearcherListbox::TypeCheckbox);
        QCOMPARE(stage.list->item(0, 3)->checkState(), Qt::Checked);
    }

    void maskedColumnShowsBullets()
    {
        Stage stage(2);
        stage.list->setMaskedHeading(QStringLiteral("password"));
        // shownText gives one U+2022 bullet per character: "r0c2" has four. The editor shows the
        // real text in Normal echo mode.
        QCOMPARE(stage.list->shownText(0, 2), QString(4, QChar(0x2022)));
        QCOMPARE(stage.list->shownText(0, 1), QStringLiteral("r0c1"));
        QVERIFY(stage.show());
        stage.click(0, 2);
        QCOMPARE(stage.editor()->text(), QStringLiteral("r0c2"));
        QCOMPARE(stage.editor()->echoMode(), QLineEdit::Normal);
    }

    void cellBackgroundPaint()
    {
        Stage stage(3);
        QList<QPoint> asked;
        // The callback gets a painter, the row, the column and the cell size. Here it paints row 1
        // pale green and the other rows white. The test expects that colour 2 pixels inside a
        // cell's lower-right corner, and a call for (5,2) shows that the last row and column are
        // asked for.
        stage.list->setCellBackgroundPaint([&](QPainter &g, int row, int column, const QSize &size) {
            asked << QPoint(column, row);
            g.fillRect(QRect(QPoint(0, 0), size), row == 1 ? QColor(200, 255, 200) : QColor(255, 255, 255));
            return false;
        });
        QVERIFY(stage.show());
        const QImage shot = stage.list->viewport()->grab().toImage();
        const QRect cell = stage.list->visualRect(stage.list->model()->index(1, 4));
        QCOMPARE(shot.pixelColor(cell.right() - 2, cell.bottom() - 2), QColor(200, 255, 200));
        const QRect other = stage.list->visualRect(stage.list->model()->index(2, 4));
        QCOMPARE(shot.pixelColor(other.right() - 2, other.bottom() - 2), QColor(255, 255, 255));
        QVERIFY(asked.contains(QPoint(5, 2)));
    }

    void columnWidthsFollowPercentages()
    {
        Stage stage(1);
        QVERIFY(stage.show());
        const int available = stage.list->viewport()->width();
        // Each width is the viewport width times the fraction, truncated toward zero by the cast.
        // ColumnWidths gives the string back as it was set, blank included.
        QCOMPARE(stage.list->columnWidth(0), static_cast<int>(available * 0.10));
        QCOMPARE(stage.list->columnWidth(3), static_cast<int>(available * 0.08));
        QCOMPARE(stage.list->ColumnWidths(), QStringLiteral("10%,20%,20%, 8%,20%,20%"));
    }

    void dragReorderDoesNothing()
    {
        Stage stage(3);
        // Event_DragReorderRows returns false, the row order stays as built, and the view has drag
        // and drop turned off.
        QVERIFY(!stage.list->Event_DragReorderRows(0, -1));
        QCOMPARE(stage.column(0), QStringList({"r0c0", "r1c0", "r2c0"}));
        QCOMPARE(stage.list->dragDropMode(), QAbstractItemView::NoDragDrop);
    }
};

// Returns a test object with no parent, so the caller owns it.
QObject *makeListboxTests()
{
    return new TstListbox;
}

#include "tst_listbox.moc"

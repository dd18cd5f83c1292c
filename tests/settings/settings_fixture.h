#pragma once

// What the settings tests and the restart helper share: real clicks and keys
// on the projector window and its list.

#include "controls/csearcherlistbox.h"
#include "projector/window/cwindjvcprojectorcontrol.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace settingsfixture {

// The window wide enough to show its projector list, active, so that clicks
// reach it and it does not fold.
inline bool showWide(cWindJVCprojectorControl *w)
{
    w->setFixedSize(1660, 332);
    w->show();
    // A deactivation still queued from an earlier hide can arrive after the
    // first activation: settle until the window stays active and unfolded.
    for (int attempt = 0; attempt < 20; ++attempt) {
        w->activateWindow();
        if (QTest::qWaitForWindowActive(w)) {
            QTest::qWait(5);
            if (w->isActiveWindow() && !w->isFolded())
                return true;
        }
    }
    return false;
}

inline QRect cellRect(cSearcherListbox *list, int row, int column)
{
    return list->visualRect(list->model()->index(row, column));
}

inline void clickCell(cSearcherListbox *list, int row, int column)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellRect(list, row, column).center());
}

// A click on the check box of a check-box cell (at the cell's left end),
// far enough from the click before not to make a double click.
inline void clickCheckBox(cSearcherListbox *list, int row, int column)
{
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QRect r = cellRect(list, row, column);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 9, r.center().y()));
}

// A click in the empty band below the last row, which adds a row.
inline void clickBelowRows(cSearcherListbox *list)
{
    const int rows = list->rowCount();
    const int y = rows > 0 ? cellRect(list, rows - 1, 0).bottom() + list->RowHeight() / 2 + 2 : list->RowHeight() / 2;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, y));
}

// Types into the cell being edited, then moves on with Tab.
inline void typeAndTab(cSearcherListbox *list, const QString &text)
{
    QWidget *editor = list->cellEditor();
    if (!editor)
        return;
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Tab);
}

// Types into the cell being edited, then clicks elsewhere, which ends the
// editing (a Tab from the last cell would wrap to the row's Select cell and
// choose the row).
inline void typeAndLeave(cSearcherListbox *list, const QString &text, QWidget *elsewhere)
{
    if (QWidget *editor = list->cellEditor())
        QTest::keyClicks(editor, text);
    QTest::mouseClick(elsewhere, Qt::LeftButton);
}

// Replaces a field's text by typing, as a user does.
inline void typeInto(QLineEdit *field, const QString &text)
{
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

} // namespace settingsfixture

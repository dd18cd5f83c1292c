#pragma once

#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableWidget>

#include <functional>

class QPainter;

// A table edited entirely in place. A click on a cell opens it for editing
// (not with Alt held); Tab moves along the row and wraps to its first cell,
// Shift+Tab moves back and wraps to its last; Return and Down move down,
// appending a row below the last; Up moves up, wrapping to the last row;
// Shift+Return inserts a row; Ctrl+Backspace and Ctrl+Delete remove the
// edited row; a click below the last row appends one. Columns can be made
// click-only (setClickOnlyHeadings): the keys never open their cells, they
// walk and open the other cells only, and a row the list adds opens its
// first cell that keys open. No key changes a check-box cell: only a click.
// A cell's text is trimmed (TAB and line breaks becoming blanks) when its
// editing ends, and rows left blank are removed when the list loses the
// keyboard focus. Texts compare ignoring letter case.
//
// Besides Qt's own table operations it offers the list-box operations the
// projector window and the settings use, by their familiar names (Cell,
// CellType, CellCheck, InitialValue, ...).
class cSearcherListbox : public QTableWidget
{
    Q_OBJECT
public:
    enum cellType { TypeDefault = 0, TypeNormal = 1, TypeCheckbox = 2, TypeEditable = 3 };

    explicit cSearcherListbox(QWidget *parent = nullptr);

    // The list's own handlers. Qt's mouse, key and focus events call them;
    // modifiers are those of the event being handled (Alt stands for Option,
    // Ctrl for Command).
    bool Event_CellClick(int row, int column, int x, int y, Qt::KeyboardModifiers modifiers);
    bool Event_CellKeyDown(int row, int column, const QString &key, Qt::KeyboardModifiers modifiers);
    void Event_CellLostFocus(int row, int column);
    void Event_LostFocus();
    // x and y in the list's own coordinates (heading included).
    bool Event_MouseDown(int x, int y, Qt::KeyboardModifiers modifiers);
    bool Event_DragReorderRows(int newPosition, int parentRow);

    // Removes every row whose cell texts are all blank (check marks do not count).
    void TrimEmptyRows();
    // The first row whose trimmed cell in column equals the trimmed text, or -1.
    int Contains(const QString &text, int column) const;
    // The trimmed text of a cell; "" outside the list.
    QString cellTrimmed(int row, int column) const;
    // The first column whose trimmed heading equals the trimmed heading, or -1
    // (also when the heading row is not shown).
    int ColumnDexGivenHeading(const QString &heading) const;

    // List-box operations.
    QString Cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    int CellType(int row, int column) const;
    void setCellType(int row, int column, int type);
    bool CellCheck(int row, int column) const;
    void setCellCheck(int row, int column, bool checked);
    // Opens the cell for editing and raises CellGotFocus for it.
    void EditCell(int row, int column);
    void InsertRow(int row, const QString &text, int indent = 0);
    void AddRow(const QStringList &texts);
    void RemoveRow(int row);
    void DeleteAllRows();
    int LastIndex() const { return m_lastIndex; }
    int ListCount() const { return rowCount(); }
    int ColumnCount() const { return columnCount(); }
    void setColumnCountTo(int columns);
    // The row under a point in the list's own coordinates, -1 where there is none.
    int RowFromXY(int x, int y) const;
    int RowHeight() const;
    // The band at the top where a press never adds a row, in the list's coordinates.
    int headingBandHeight() const;
    bool HasHeading() const;
    void setHasHeading(bool shown);
    QString Heading(int column) const;
    void setHeading(int column, const QString &text);
    // Column widths as a text such as "10%,20%,20%, 8%,20%,20%" (percentages of
    // the visible width, or plain pixels).
    void setColumnWidths(const QString &widths);
    QString ColumnWidths() const { return m_columnWidths; }
    // The text last given to setInitialValue. Setting it replaces the headings
    // (its first line, when the heading row is shown) and all rows; lines end
    // with a carriage return (line feeds are taken too), cells are joined by TAB.
    QString InitialValue() const { return m_initialValue; }
    void setInitialValue(const QString &text);
    bool ScrollBarVertical() const { return verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff; }
    bool ScrollBarHorizontal() const { return horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff; }

    // The cell being edited, or (-1, -1).
    int editedRow() const;
    int editedColumn() const;
    QWidget *cellEditor() const;
    // Ends the editing of a cell, so that the editor's text is in the cell
    // (and no open editor writes over what is put there next).
    void endCellEditing();

    // The window's cell-background event: called for each cell painted, with
    // the painter translated to the cell's top-left corner and clipped to it;
    // answering true leaves out the list's own background (and highlight).
    using CellBackgroundPaintHandler = std::function<bool(QPainter &g, int row, int column, const QSize &size)>;
    void setCellBackgroundPaint(CellBackgroundPaintHandler handler) { m_backgroundPaint = std::move(handler); }
    // The columns with these headings open only by a click on their cells:
    // Tab and Shift+Tab pass over them, Up and Down never reach them, and a
    // row the list adds opens its first other cell.
    void setClickOnlyHeadings(const QStringList &headings);
    QStringList clickOnlyHeadings() const { return m_clickOnlyHeadings; }
    // Whether keys open the cells of the column (not a click-only one).
    bool keysOpen(int column) const;
    // The first and last columns that keys open, -1 for none.
    int firstKeyColumn() const;
    int lastKeyColumn() const;
    // Cells of the column with this heading show bullets except while edited.
    void setMaskedHeading(const QString &heading);
    QString maskedHeading() const { return m_maskedHeading; }
    // The text a cell shows when it is not being edited.
    QString shownText(int row, int column) const;

signals:
    // A cell started being edited.
    void CellGotFocus(int row, int column);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void resizeEvent(QResizeEvent *e) override;
    void updateGeometries() override;

private:
    friend class cSearcherListboxDelegate;
    QTableWidgetItem *ensureItem(int row, int column);
    void fillRow(int row, const QStringList &texts);
    bool cellEditorKey(QWidget *editor, QKeyEvent *e);
    void editorCreated(QWidget *editor, const QModelIndex &index);
    bool paintCellBackground(QPainter *painter, const QRect &cell, const QModelIndex &index) const;
    bool isMaskedColumn(int column) const;
    void applyColumnWidths();
    void onFocusChanged(QWidget *old, QWidget *now);
    bool isInside(const QWidget *w) const;
    // The next column that keys open after `column` in the direction given,
    // wrapping round the row; `column` itself when it is the only one, -1
    // when keys open none.
    int keyColumnFrom(int column, bool forward) const;

    struct OpenEditor
    {
        QPointer<QWidget> editor;
        QPersistentModelIndex index;
    };
    // The cell editors Qt has made and not yet closed, with their cells.
    QList<OpenEditor> m_editors;
    QPersistentModelIndex editorIndex(const QWidget *editor) const;
    QPersistentModelIndex takeEditor(const QWidget *editor);
    const OpenEditor *openEditor() const;
    int m_lastIndex = -1;
    QString m_initialValue;
    QString m_columnWidths;
    QString m_maskedHeading;
    QStringList m_clickOnlyHeadings;
    CellBackgroundPaintHandler m_backgroundPaint;
    bool m_applyingWidths = false;
};

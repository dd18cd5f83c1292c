#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the preferences store needs of a list box control to store it: its
// size, its headings, each cell's text or check box, and removing a row.
// The projector list control implements it (or wraps itself in an adapter).
class cPrefListBox
{
public:
    virtual ~cPrefListBox() = default;

    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual bool hasHeading() const = 0;
    virtual QString heading(int column) const = 0;
    virtual QString cellText(int row, int column) const = 0;
    virtual bool isCheckBoxCell(int row, int column) const = 0;
    virtual bool cellChecked(int row, int column) const = 0;
    virtual void removeRow(int row) = 0;
};

// A plain in-memory table with the same abilities: for code that builds a
// stored list without a window, and for tests.
class cPrefListTable : public cPrefListBox
{
public:
    struct Cell
    {
        QString text;
        bool checkBox = false;
        bool checked = false;
    };

    QStringList headings;
    bool showHeading = true;
    QList<QList<Cell>> rows;

    static Cell text(const QString &t) { return Cell{t, false, false}; }
    static Cell check(bool on) { return Cell{QString(), true, on}; }

    int rowCount() const override { return static_cast<int>(rows.size()); }
    int columnCount() const override { return static_cast<int>(headings.size()); }
    bool hasHeading() const override { return showHeading; }
    QString heading(int column) const override { return headings.value(column); }
    QString cellText(int row, int column) const override { return cell(row, column).text; }
    bool isCheckBoxCell(int row, int column) const override { return cell(row, column).checkBox; }
    bool cellChecked(int row, int column) const override { return cell(row, column).checked; }
    void removeRow(int row) override
    {
        if (row >= 0 && row < rows.size())
            rows.removeAt(row);
    }

private:
    Cell cell(int row, int column) const { return rows.value(row).value(column); }
};

/*
 * An editable table whose cells are opened only by the list's own click and key handlers. The
 * delegate filters key presses from cell editors into cellEditorKey and then Event_CellKeyDown,
 * which moves between cells and adds, inserts or removes rows. Mouse presses go first to
 * Event_MouseDown, where a click below the last row adds one, and then to Event_CellClick, which
 * opens the clicked cell. Open editors are tracked in m_editors from createEditor until
 * closeEditor, which then cleans the cell's text. Focus leaving the list removes blank rows. Cell
 * types and check values are stored in custom item roles, and setInitialValue loads the content
 * from tab-separated text.
 */
#include "controls/csearcherlistbox.h"

#include <QApplication>
#include <QPointer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <limits>

namespace {
// Custom item roles hold a cell's type and its check value; the value is kept even while the cell
// is not a check box.
constexpr int kCellTypeRole = Qt::UserRole + 40;
constexpr int kCheckValueRole = Qt::UserRole + 41;

// Keys are compared as one-character strings: TAB 9, CR 13, Backspace 8, Delete 127, and codes 30
// and 31 for Up and Down.
const QChar kTab(9);
const QChar kReturn(13);
const QChar kUpArrow(30);
const QChar kDownArrow(31);
const QChar kBackspace(8);
const QChar kDelete(127);

// The key as the list compares it: one character, arrows and the editing keys
// by their codes.
QString keyText(const QKeyEvent *e)
{
    // Tab and Backtab both become TAB; cellEditorKey recovers Shift from Backtab.
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QString(kTab);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QString(kReturn);
    case Qt::Key_Up:
        return QString(kUpArrow);
    case Qt::Key_Down:
        return QString(kDownArrow);
    case Qt::Key_Backspace:
        return QString(kBackspace);
    case Qt::Key_Delete:
        return QString(kDelete);
    default:
        break;
    }
    // Only the keys above stand for these codes. With Control held, X11 gives
    // letters the text of a control character (Ctrl+H is "\b", Ctrl+I a TAB);
    // such a key is not Backspace, Tab or an arrow.
    const QString text = e->text();
    // Other keys return their own text, which may be empty or several characters long;
    // cellEditorKey ignores anything that is not exactly one character.
    if (text.size() == 1) {
        const QChar c = text.at(0);
        if (c == kTab || c == kReturn || c == kUpArrow || c == kDownArrow || c == kBackspace || c == kDelete)
            return QString();
    }
    return text;
}

bool sameText(const QString &a, const QString &b)
{
    // Case-insensitive, so "Name" matches "NAME" in both cell and heading lookups.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// TAB and line breaks inside a cell become blanks; the ends are trimmed.
QString cleanedCellText(QString text)
{
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        // This covers TAB, LF, VT, FF and CR, plus NEL and the Unicode line and paragraph
        // separators. For example, "a\tb\n" becomes "a b" after trimming.
        if (u == 9 || u == 10 || u == 11 || u == 12 || u == 13 || u == 0x85 || u == 0x2028 || u == 0x2029)
            c = QLatin1Char(' ');
    }
    return text.trimmed();
}
} // namespace

// Puts the list's keys ahead of the cell editor's own, paints the window's
// cell backgrounds and hides masked cells behind bullets.
class cSearcherListboxDelegate : public QStyledItemDelegate
{
public:
    explicit cSearcherListboxDelegate(cSearcherListbox *list) : QStyledItemDelegate(list), m_list(list) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        // Any editor the base class makes is registered with the list. If no editor is made,
        // nothing is registered.
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        // A cell of any length is edited whole (a line edit cuts at 32767
        // by default, and the cut text would be what the edit leaves).
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setMaxLength(std::numeric_limits<int>::max());
        if (editor)
            m_list->editorCreated(editor, index);
        return editor;
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // When the list's callback paints the background, the style's brush and selection
        // highlight are dropped so they do not cover it.
        if (m_list->paintCellBackground(painter, opt.rect, index)) {
            opt.backgroundBrush = QBrush();
            opt.state &= ~QStyle::State_Selected;
        }
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Only cells that have display text get it replaced, which is how masked columns paint as
        // bullets.
        if (option->features & QStyleOptionViewItem::HasDisplay)
            option->text = m_list->shownText(index.row(), index.column());
    }

    // A check-box cell changes only by a click: Space typed while the list
    // holds the keys (its current cell a check box) leaves it as it is.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        // Key presses skip the base handler, which would toggle a checkable item on Space or
        // Select.
        if (event->type() == QEvent::KeyPress)
            return false;
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        // A ShortcutOverride accepted here makes Qt deliver the key as a KeyPress instead of
        // firing a window shortcut. Passing a null editor only asks whether the list wants the
        // key.
        if (editor && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (event->type() == QEvent::ShortcutOverride) {
                // Keep window shortcuts from taking the keys the list uses.
                if (m_list->cellEditorKey(nullptr, key)) {
                    event->accept();
                    return true;
                }
            } else if (m_list->cellEditorKey(editor, key)) {
                // Keys the list handled reach neither the editor nor the base filter's own Tab and
                // Enter handling.
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    // Not owned; the list is the delegate's parent and outlives it.
    cSearcherListbox *m_list;
};

cSearcherListbox::cSearcherListbox(QWidget *parent) : QTableWidget(parent)
{
    setItemDelegate(new cSearcherListboxDelegate(this));
    // With no edit triggers, editors open only through EditCell, which the click and key handlers
    // call.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    // Tab key navigation is off, so Tab reaches the editor filter and moves through keyColumnFrom
    // instead.
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // There is no horizontal scrolling; columns are sized by applyColumnWidths, and percentages
    // follow the viewport width.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Focus is watched application-wide because the list's own editors take focus away from the
    // list itself.
    connect(qApp, &QApplication::focusChanged, this, &cSearcherListbox::onFocusChanged);
}

// ---- handlers --------------------------------------------------------------

bool cSearcherListbox::Event_CellClick(int row, int column, int, int, Qt::KeyboardModifiers modifiers)
{
    // An Alt-click neither opens the cell nor is reported as handled.
    if (modifiers & Qt::AltModifier)
        return false;
    // The clicked cell becomes TypeEditable for good, whatever its type was before, and its editor
    // opens.
    setCellType(row, column, TypeEditable);
    EditCell(row, column);
    return false;
}

bool cSearcherListbox::Event_CellKeyDown(int row, int column, const QString &key, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool command = modifiers & Qt::ControlModifier;
    if (key == QString(kTab)) {
        // Shift+Tab goes back; both pass over the click-only columns.
        const int to = keyColumnFrom(column, !shift);
        if (to >= 0)
            EditCell(row, to);
        return true;
    }
    // Up and Down keep to the column being edited, unless keys never open
    // it; a row the list adds opens its first cell that keys open.
    const int sameColumn = keysOpen(column) ? column : firstKeyColumn();
    // Shift+Return inserts a blank row at this row's position, moving the current row down.
    if (key == QString(kReturn) && shift) {
        InsertRow(row, QString());
        EditCell(LastIndex(), firstKeyColumn());
        return true;
    }
    // Down, or Return without Control, opens the next row. On the last row a blank row is appended
    // first. Ctrl+Return falls through unhandled.
    if (key == QString(kDownArrow) || (key == QString(kReturn) && !command)) {
        if (row < ListCount() - 1) {
            EditCell(row + 1, sameColumn);
        } else {
            AddRow({QString()});
            EditCell(LastIndex(), firstKeyColumn());
        }
        return true;
    }
    if (key == QString(kUpArrow)) {
        // Up from the first row wraps to the last row.
        EditCell(row > 0 ? row - 1 : ListCount() - 1, sameColumn);
        return true;
    }
    if (key == QString(kBackspace) || key == QString(kDelete)) {
        // Without Control, Backspace and Delete go to the editor to delete characters; only with
        // Control do they remove the row.
        if (!command)
            return false;
        // Close the editor before its row goes, so nothing is left pointing
        // at a row that no longer exists.
        if (const OpenEditor *open = openEditor(); open && open->index.row() == row)
            closeEditor(open->editor, QAbstractItemDelegate::NoHint);
        RemoveRow(row);
        return true;
    }
    return false;
}

void cSearcherListbox::Event_CellLostFocus(int row, int column)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    QTableWidgetItem *it = item(row, column);
    if (!it)
        return;
    const QString text = it->text();
    const QString cleaned = cleanedCellText(text);
    // Runs after an editor closes, so tabs or line breaks pasted into a cell become blanks. The
    // item is written only when its text changed.
    if (cleaned != text)
        it->setText(cleaned);
}

void cSearcherListbox::Event_LostFocus()
{
    // Removes every row whose cells are all empty or blank.
    TrimEmptyRows();
}

bool cSearcherListbox::Event_MouseDown(int x, int y, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::AltModifier)
        return false;
    // RowFromXY takes list coordinates and gives -1 outside the viewport or below the last row.
    const int row = RowFromXY(x, y);
    // Presses within one row height of the top never add a row.
    if (y < headingBandHeight())
        return false;
    // When a scroll bar is reported, the 20 pixels along its edge do not count, so pressing there
    // adds no row.
    const bool insideX = ScrollBarVertical() ? x < width() - 20 : x < width();
    const bool insideY = ScrollBarHorizontal() ? y < height() - 20 : y < height();
    // A press below the last row adds a blank row and opens it. Returning true stops
    // mousePressEvent before Qt's own handling.
    if (row == -1 && insideX && insideY) {
        AddRow({QString()});
        EditCell(LastIndex(), firstKeyColumn());
        return true;
    }
    return false;
}

bool cSearcherListbox::Event_DragReorderRows(int, int)
{
    return false;
}

// ---- methods ---------------------------------------------------------------

void cSearcherListbox::TrimEmptyRows()
{
    // Goes from the bottom up so that removing a row does not shift rows still to be checked.
    for (int row = rowCount() - 1; row >= 0; --row) {
        const int columns = columnCount();
        bool blank = true;
        for (int column = 0; column < columns; ++column) {
            if (!Cell(row, column).trimmed().isEmpty()) {
                blank = false;
                break;
            }
        }
        if (blank)
            RemoveRow(row);
    }
}

int cSearcherListbox::Contains(const QString &text, int column) const
{
    const QString t = text.trimmed();
    // A blank text or an out-of-range column gives -1. Otherwise the first row whose trimmed cell
    // matches without regard to case is returned, so " ALPHA " finds "alpha".
    if (t.isEmpty() || column < 0 || column > columnCount() - 1)
        return -1;
    const int rows = rowCount();
    for (int row = 0; row < rows; ++row) {
        if (sameText(Cell(row, column).trimmed(), t))
            return row;
    }
    return -1;
}

QString cSearcherListbox::cellTrimmed(int row, int column) const
{
    if (row < 0 || row > rowCount() - 1 || column < 0 || column > columnCount() - 1)
        return QString();
    return Cell(row, column).trimmed();
}

int cSearcherListbox::ColumnDexGivenHeading(const QString &heading) const
{
    const QString t = heading.trimmed();
    // While the heading row is hidden, no heading is found. Click-only and masked columns then
    // have no effect.
    if (t.isEmpty() || !HasHeading())
        return -1;
    for (int column = 0; column < columnCount(); ++column) {
        const QString h = Heading(column).trimmed();
        if (!h.isEmpty() && sameText(h, t))
            return column;
    }
    return -1;
}

// ---- list-box operations ---------------------------------------------------

QTableWidgetItem *cSearcherListbox::ensureItem(int row, int column)
{
    QTableWidgetItem *it = item(row, column);
    if (!it) {
        it = new QTableWidgetItem(QString());
        // New items are not editable; setCellType or EditCell adds the editable flag.
        it->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        setItem(row, column, it);
    }
    return it;
}

QString cSearcherListbox::Cell(int row, int column) const
{
    const QTableWidgetItem *it = item(row, column);
    return it ? it->text() : QString();
}

void cSearcherListbox::setCell(int row, int column, const QString &text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    ensureItem(row, column)->setText(text);
}

int cSearcherListbox::CellType(int row, int column) const
{
    const QTableWidgetItem *it = item(row, column);
    return it ? it->data(kCellTypeRole).toInt() : TypeDefault;
}

void cSearcherListbox::setCellType(int row, int column, int type)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    QTableWidgetItem *it = ensureItem(row, column);
    // The check value is captured before the type changes, because CellCheck reads checkState for
    // check-box cells and the custom role otherwise.
    const bool wasCheckbox = it->data(kCellTypeRole).toInt() == TypeCheckbox;
    const bool checked = CellCheck(row, column);
    it->setData(kCellTypeRole, type);
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (type == TypeEditable)
        flags |= Qt::ItemIsEditable;
    if (type == TypeCheckbox) {
        flags |= Qt::ItemIsUserCheckable;
        it->setFlags(flags);
        // A cell turning into a check box shows the check value it had before.
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    } else {
        it->setFlags(flags);
        // A cell leaving check-box type keeps its value in kCheckValueRole, and its check state is
        // cleared so no box is drawn.
        if (wasCheckbox) {
            it->setData(kCheckValueRole, checked);
            it->setData(Qt::CheckStateRole, QVariant());
        }
    }
}

bool cSearcherListbox::CellCheck(int row, int column) const
{
    const QTableWidgetItem *it = item(row, column);
    if (!it)
        return false;
    if (it->data(kCellTypeRole).toInt() == TypeCheckbox)
        return it->checkState() == Qt::Checked;
    return it->data(kCheckValueRole).toBool();
}

void cSearcherListbox::setCellCheck(int row, int column, bool checked)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    QTableWidgetItem *it = ensureItem(row, column);
    // The value always goes into the role as well, so it survives later type changes.
    it->setData(kCheckValueRole, checked);
    if (it->data(kCellTypeRole).toInt() == TypeCheckbox)
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void cSearcherListbox::EditCell(int row, int column)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    QTableWidgetItem *it = ensureItem(row, column);
    // Opening a cell makes it editable for the time being, whatever its type.
    if (!(it->flags() & Qt::ItemIsEditable))
        it->setFlags(it->flags() | Qt::ItemIsEditable);
    const QModelIndex index = indexFromItem(it);
    setCurrentIndex(index);
    scrollTo(index);
    // AllEditTriggers lets edit() open the cell despite NoEditTriggers.
    edit(index, QAbstractItemView::AllEditTriggers, nullptr);
    // CellGotFocus is emitted only when an editor actually opened on this cell.
    if (editedRow() == row && editedColumn() == column)
        emit CellGotFocus(row, column);
}

void cSearcherListbox::fillRow(int row, const QStringList &texts)
{
    for (int column = 0; column < columnCount(); ++column) {
        // Missing texts become empty, and texts beyond the column count are dropped. With 3
        // columns, {"a"} gives "a", "", "".
        auto *it = new QTableWidgetItem(column < texts.size() ? texts.at(column) : QString());
        it->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        setItem(row, column, it);
    }
}

void cSearcherListbox::InsertRow(int row, const QString &text, int)
{
    // Out-of-range positions are clamped: -5 inserts at the top and 99 appends. The last argument
    // is ignored.
    row = std::clamp(row, 0, rowCount());
    insertRow(row);
    fillRow(row, {text});
    m_lastIndex = row;
}

void cSearcherListbox::AddRow(const QStringList &texts)
{
    const int row = rowCount();
    insertRow(row);
    fillRow(row, texts);
    m_lastIndex = row;
}

void cSearcherListbox::RemoveRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    removeRow(row);
}

void cSearcherListbox::DeleteAllRows()
{
    for (int row = rowCount() - 1; row >= 0; --row)
        removeRow(row);
}

void cSearcherListbox::setColumnCountTo(int columns)
{
    const int old = columnCount();
    // A negative count becomes 0. New columns get empty heading items so that setHeading and
    // Heading find one.
    setColumnCount(std::max(0, columns));
    for (int column = old; column < columnCount(); ++column) {
        if (!horizontalHeaderItem(column))
            setHorizontalHeaderItem(column, new QTableWidgetItem(QString()));
    }
    applyColumnWidths();
}

int cSearcherListbox::RowFromXY(int x, int y) const
{
    const QRect area = viewport()->geometry();
    if (!area.contains(x, y))
        return -1;
    // rowAt expects viewport coordinates and gives -1 below the last row.
    return rowAt(y - area.top());
}

int cSearcherListbox::headingBandHeight() const
{
    // One row high, whether or not the heading row is shown and however high
    // it is drawn: in an empty list the strip just below a low heading adds no row.
    return RowHeight();
}

int cSearcherListbox::RowHeight() const
{
    // Uses the default section size, not the height of any particular row.
    return verticalHeader()->defaultSectionSize();
}

bool cSearcherListbox::HasHeading() const
{
    return !horizontalHeader()->isHidden();
}

void cSearcherListbox::setHasHeading(bool shown)
{
    horizontalHeader()->setVisible(shown);
}

QString cSearcherListbox::Heading(int column) const
{
    const QTableWidgetItem *it = horizontalHeaderItem(column);
    return it ? it->text() : QString();
}

void cSearcherListbox::setHeading(int column, const QString &text)
{
    if (column < 0 || column >= columnCount())
        return;
    if (QTableWidgetItem *it = horizontalHeaderItem(column))
        it->setText(text);
    else
        setHorizontalHeaderItem(column, new QTableWidgetItem(text));
}

void cSearcherListbox::setColumnWidths(const QString &widths)
{
    m_columnWidths = widths;
    applyColumnWidths();
}

void cSearcherListbox::applyColumnWidths()
{
    // The flag stops re-entry, because setColumnWidth can lead to updateGeometries, which calls
    // this again.
    if (m_applyingWidths || m_columnWidths.trimmed().isEmpty())
        return;
    m_applyingWidths = true;
    // Parts are comma-separated pixels or percentages of the viewport. "30%, 120" on a 400-pixel
    // viewport gives 120 and 120. Parts that do not parse are skipped, and columns past the last
    // part keep their width.
    const QStringList parts = m_columnWidths.split(QLatin1Char(','));
    const int available = viewport()->width();
    for (int column = 0; column < columnCount() && column < parts.size(); ++column) {
        QString part = parts.at(column).trimmed();
        bool ok = false;
        int w = -1;
        if (part.endsWith(QLatin1Char('%'))) {
            part.chop(1);
            const double percent = part.trimmed().toDouble(&ok);
            if (ok)
                w = static_cast<int>(available * percent / 100.0);
        } else {
            w = part.toInt(&ok);
        }
        // A width is set only when it differs, so unchanged layouts are not redone.
        if (ok && w >= 0 && columnWidth(column) != w)
            setColumnWidth(column, w);
    }
    m_applyingWidths = false;
}

void cSearcherListbox::setInitialValue(const QString &text)
{
    m_initialValue = text;
    QString normalised = text;
    // CRLF, LF and CR all separate rows, and one trailing empty line is dropped, so "a\r\n" gives
    // a single row.
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    normalised.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    QStringList lines = normalised.split(QLatin1Char('\r'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();

    // The column count comes from the first line only when the list has no columns yet: "Name\tIP"
    // gives 2.
    if (columnCount() == 0 && !lines.isEmpty())
        setColumnCountTo(static_cast<int>(lines.first().split(kTab).size()));
    DeleteAllRows();
    int first = 0;
    // With the heading row shown, the first line supplies the headings; otherwise it becomes a row
    // too.
    if (HasHeading() && !lines.isEmpty()) {
        const QStringList headings = lines.first().split(kTab);
        for (int column = 0; column < columnCount(); ++column)
            setHeading(column, column < headings.size() ? headings.at(column) : QString());
        first = 1;
    }
    for (int line = first; line < lines.size(); ++line)
        AddRow(lines.at(line).split(kTab));
}

const cSearcherListbox::OpenEditor *cSearcherListbox::openEditor() const
{
    // The first entry with a live editor and a valid index. The QPointer goes null when its editor
    // is deleted, and the persistent index turns invalid when its row is removed.
    for (const OpenEditor &open : m_editors) {
        if (open.editor && open.index.isValid())
            return &open;
    }
    return nullptr;
}

QPersistentModelIndex cSearcherListbox::editorIndex(const QWidget *editor) const
{
    for (const OpenEditor &open : m_editors) {
        if (open.editor == editor)
            return open.index;
    }
    return {};
}

QPersistentModelIndex cSearcherListbox::takeEditor(const QWidget *editor)
{
    QPersistentModelIndex index;
    // This also drops entries whose editors were already deleted.
    m_editors.removeIf([&](const OpenEditor &open) {
        if (open.editor == editor)
            index = open.index;
        return !open.editor || open.editor == editor;
    });
    return index;
}

int cSearcherListbox::editedRow() const
{
    const OpenEditor *open = openEditor();
    return open ? open->index.row() : -1;
}

int cSearcherListbox::editedColumn() const
{
    const OpenEditor *open = openEditor();
    return open ? open->index.column() : -1;
}

QWidget *cSearcherListbox::cellEditor() const
{
    const OpenEditor *open = openEditor();
    return open ? open->editor.data() : nullptr;
}

void cSearcherListbox::setClickOnlyHeadings(const QStringList &headings) { m_clickOnlyHeadings = headings; }

bool cSearcherListbox::keysOpen(int column) const
{
    if (column < 0 || column >= columnCount())
        return false;
    for (const QString &heading : m_clickOnlyHeadings) {
        if (ColumnDexGivenHeading(heading) == column)
            return false;
    }
    return true;
}

int cSearcherListbox::firstKeyColumn() const
{
    for (int column = 0; column < columnCount(); ++column)
        if (keysOpen(column))
            return column;
    return -1;
}

int cSearcherListbox::lastKeyColumn() const
{
    for (int column = columnCount() - 1; column >= 0; --column)
        if (keysOpen(column))
            return column;
    return -1;
}

int cSearcherListbox::keyColumnFrom(int column, bool forward) const
{
    const int columns = columnCount();
    for (int step = 1; step <= columns; ++step) {
        // The double modulo keeps backward steps non-negative: with 4 columns, from column 0 one
        // step back gives ((-1) % 4 + 4) % 4 = 3. With no columns the loop never runs, so no
        // division by zero happens.
        const int to = ((column + (forward ? step : -step)) % columns + columns) % columns;
        if (keysOpen(to))
            return to;
    }
    return -1;
}

void cSearcherListbox::setMaskedHeading(const QString &heading)
{
    m_maskedHeading = heading;
    // Repaints so the bullets appear at once.
    viewport()->update();
}

QString cSearcherListbox::shownText(int row, int column) const
{
    const QString text = Cell(row, column);
    if (isMaskedColumn(column))
        return QString(text.size(), QChar(0x2022));
    return text;
}

bool cSearcherListbox::isMaskedColumn(int column) const
{
    // A blank masked heading masks nothing.
    return !m_maskedHeading.trimmed().isEmpty() && column >= 0 && column == ColumnDexGivenHeading(m_maskedHeading);
}

// ---- Qt plumbing -----------------------------------------------------------

void cSearcherListbox::mousePressEvent(QMouseEvent *e)
{
    const QPoint inViewport = e->position().toPoint();
    // The event position is in viewport coordinates, while the list handlers expect list
    // coordinates.
    const QPoint inList = viewport()->mapTo(this, inViewport);
    const Qt::KeyboardModifiers modifiers = e->modifiers();
    if (e->button() == Qt::LeftButton && Event_MouseDown(inList.x(), inList.y(), modifiers)) {
        e->accept();
        return;
    }
    // The base handler runs first, so selection and the current index are updated before the cell
    // opens.
    QTableWidget::mousePressEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(inViewport);
    if (index.isValid())
        Event_CellClick(index.row(), index.column(), inList.x(), inList.y(), modifiers);
}

void cSearcherListbox::mouseDoubleClickEvent(QMouseEvent *e)
{
    // The second click of a double click is a click like the first (on a cell
    // whose editor is open, Qt gives it to the editor instead).
    mousePressEvent(e);
}

void cSearcherListbox::editorCreated(QWidget *editor, const QModelIndex &index)
{
    // Dead entries are dropped before the new editor is recorded.
    m_editors.removeIf([](const OpenEditor &open) { return !open.editor; });
    m_editors.append({editor, QPersistentModelIndex(index)});
}

void cSearcherListbox::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The entry is taken before the base class closes the editor, so the cell's index is still
    // known for cleaning its text afterwards.
    const QPersistentModelIndex index = takeEditor(editor);
    QTableWidget::closeEditor(editor, hint);
    if (index.isValid())
        Event_CellLostFocus(index.row(), index.column());
}

bool cSearcherListbox::cellEditorKey(QWidget *editor, QKeyEvent *e)
{
    const QString key = keyText(e);
    // Keys that are not exactly one character are left to the editor.
    if (key.size() != 1)
        return false;
    const char16_t code = key.at(0).unicode();
    const bool command = e->modifiers() & Qt::ControlModifier;
    // The list uses Tab, Return, Up and Down, plus Backspace and Delete when Control is held.
    const bool used = code == 9 || code == 13 || code == 30 || code == 31 || ((code == 8 || code == 127) && command);
    if (!editor)
        return used; // only asked whether the list wants the key
    const QPersistentModelIndex index = editorIndex(editor);
    // An editor the list did not register is left alone.
    if (!index.isValid())
        return false;
    // Shift+Tab comes as Backtab, with or without Shift among the modifiers.
    Qt::KeyboardModifiers modifiers = e->modifiers();
    if (e->key() == Qt::Key_Backtab)
        modifiers |= Qt::ShiftModifier;
    return Event_CellKeyDown(index.row(), index.column(), key, modifiers);
}

bool cSearcherListbox::paintCellBackground(QPainter *painter, const QRect &cell, const QModelIndex &index) const
{
    if (!m_backgroundPaint)
        return false;
    painter->save();
    // The callback draws in cell-local coordinates, clipped to the cell, and gets the cell's size.
    painter->translate(cell.topLeft());
    painter->setClipRect(QRect(QPoint(0, 0), cell.size()));
    bool painted = false;
    // An exception from the callback counts as nothing painted, and the painter is still restored.
    try {
        painted = m_backgroundPaint(*painter, index.row(), index.column(), cell.size());
    } catch (...) {
        painted = false;
    }
    painter->restore();
    return painted;
}

void cSearcherListbox::onFocusChanged(QWidget *old, QWidget *now)
{
    // Acts only when focus moves from the list or one of its children to something outside them.
    if (!isInside(old) || isInside(now))
        return;
    // A switch to another window takes the focus away for the time being
    // only; it comes back to the list when the window is active again.
    if (!now && !isActiveWindow())
        return;
    Event_LostFocus();
}

bool cSearcherListbox::isInside(const QWidget *w) const
{
    return w && (w == this || isAncestorOf(w));
}

void cSearcherListbox::resizeEvent(QResizeEvent *e)
{
    QTableWidget::resizeEvent(e);
    // Percentage widths are reapplied whenever the viewport width may have changed.
    applyColumnWidths();
}

void cSearcherListbox::updateGeometries()
{
    QTableWidget::updateGeometries();
    applyColumnWidths();
}

void cSearcherListbox::endCellEditing()
{
    // Clearing the current index makes the view commit and close the open editor, which runs
    // closeEditor and cleans the cell's text.
    if (cellEditor())
        setCurrentIndex(QModelIndex());
}

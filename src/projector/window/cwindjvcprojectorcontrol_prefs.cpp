// The projector control window's zone-file dialogs and projector list.

#include "projector/window/cwindjvcprojectorcontrol.h"

#include "globals/filetypes.h"
#include "globals/applicationlink.h"
#include "controls/csearcherlistbox.h"
#include "platform/dialogs.h"
#include "projector/link/jvcsocket.h"
#include "projector/link/linkstate.h"
#include "projector/link/zoneedits.h"
#include "projector/link/zonefile.h"
#include "projector/window/zonefileio.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

namespace {

const QString kSelect = QStringLiteral("Select");
const QString kName = QStringLiteral("Projector Name");
const QString kPassword = QStringLiteral("Password");
const QString kSHA = QStringLiteral("SHA");
const QString kIP = QStringLiteral("IP");
const QString kPrefix = QStringLiteral("ZoneFile Prefix");
const QString kChosen = QStringLiteral(">");
const QString kNotChosen = QStringLiteral(".");

QString documentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

// A row with nothing in it but its marker (the "." a new row gets at once
// stays when the row is left empty) holds no projector to choose.
bool rowIsBlank(const cSearcherListbox &list, int row, int selectColumn)
{
    for (int column = 0; column < list.columnCount(); ++column) {
        if (column == selectColumn)
            continue;
        if (!list.Cell(row, column).trimmed().isEmpty() || list.CellCheck(row, column))
            return false;
    }
    return true;
}

} // namespace

bool cWindJVCprojectorControl::rowInUse(int row) const
{
    // The marked row whose address and password are the ones the link
    // dials: choosing it again keeps the projector. Its name, prefix or SHA
    // mark may have been edited meanwhile; they are taken again like every
    // other cell.
    const cSearcherListbox &list = *projectorList;
    const auto cell = [&](const QString &heading) { return list.Cell(row, list.ColumnDexGivenHeading(heading)); };
    return cell(kSelect) == kChosen && vornJVCcomms::projectorAddress == cell(kIP).trimmed()
           && vornJVCcomms::projectorPassword == cell(kPassword).trimmed();
}

void cWindJVCprojectorControl::endExchangeWithPreviousProjector()
{
    // Whatever was meant for the projector in use goes no further: the
    // exchange under way, the reads and uploads still to follow, the second
    // standby. Once the link points at the new projector, any of them would
    // reach it instead.
    bool ended = false;
    for (QTimer *timer : {timeSendBlueDelayed, powerStandbyTimer}) {
        ended = ended || timer->isActive();
        timer->stop();
    }
    if (cVornJVCsocket *socket = vornJVCcomms::VornJVCsocket.get())
        ended = socket->endEverythingUnderWay() || ended;
    if (ended)
        logText(QStringLiteral("The exchange with the previous projector (%1 port %2) was ended because another "
                               "projector was chosen.")
                    .arg(vornJVCcomms::projectorAddress)
                    .arg(vornJVCcomms::projectorPort),
                true);
}

// ---- zone files ------------------------------------------------------------------------

void cWindJVCprojectorControl::btnZoneSave_Action()
{
    const DialogScope scope(this);
    const QDateTime now = QDateTime::currentDateTime();
    platform::FileDialogRequest request;
    request.initialFolder = documentsFolder();
    request.prompt = QStringLiteral("Save zone data in a file");
    request.suggestedName = zonefileio::suggestedName(textFieldFilePrefix->text(), now);
    request.title = QStringLiteral("Save Zone");
    const QString path = platform::dialogs().saveFile(this, request);
    if (path.isEmpty())
        return;
    QString why;
    if (zonefileio::writeZoneFile(path, vornJVCcomms::zoneDataPackageRetrieve(), why))
        return;
    logText(QStringLiteral("Zone file not saved: \"%1\": %2").arg(path, why), true);
    platform::showWarning(this, QStringLiteral("Zone File Not Saved"),
                          QStringLiteral("The zone data could not be saved in \"%1\":\n%2\n\n"
                                         "A file of that name that was there before is unchanged.")
                              .arg(path, why));
}

void cWindJVCprojectorControl::btnOPEN_Action() { doOpenZoneDataFile(); }

void cWindJVCprojectorControl::doOpenZoneDataFile()
{
    const DialogScope scope(this);
    platform::FileDialogRequest request;
    request.initialFolder = documentsFolder();
    request.title = QStringLiteral("Open a JVC zone file");
    request.filter = FileTypes1::jvczn();
    const QString path = platform::dialogs().openFile(this, request);
    if (path.isEmpty())
        return;
    const zonefileio::cZoneFileRead read = zonefileio::readZoneFile(path);
    if (!read.usable && read.contentRead) {
        // A text with no valid field (an empty file among them) is no
        // failure to read: it changes no zone value but, like every zone
        // file opened, leaves both colours untrusted; the link logs why each
        // field was not taken.
        logText(QStringLiteral("Zone file \"%1\": no zone data taken").arg(path), true);
        vornJVCcomms::zoneDataPackageStore(read.text);
        platform::showWarning(this, QStringLiteral("Zone File Not Opened"),
                              QStringLiteral("No zone data were taken from \"%1\": %2.\n\n"
                                             "No zone value was changed. Both panels are now untrusted until you "
                                             "vouch for them or read them from the projector.")
                                  .arg(path, read.why));
        return;
    }
    if (!read.usable) {
        logText(QStringLiteral("Zone file not opened: \"%1\": %2").arg(path, read.why), true);
        platform::showWarning(this, QStringLiteral("Zone File Not Opened"),
                              QStringLiteral("The zone file \"%1\" was not opened: %2.\n\n"
                                             "The zone data and their trust are unchanged.")
                                  .arg(path, read.why));
        return;
    }
    const vornJVCcomms::cZoneFileResult taken = vornJVCcomms::zoneDataPackageStore(read.text);
    if (taken.redTaken && taken.blueTaken)
        return;
    // One panel only: say which was not taken, and why.
    const bool redMissing = !taken.redTaken;
    const QString colour = redMissing ? QStringLiteral("red") : QStringLiteral("blue");
    QString why = redMissing ? read.redProblem : read.blueProblem;
    if (why.isEmpty())
        why = QStringLiteral("the block is all zero");
    platform::showWarning(this, QStringLiteral("Zone File Partly Opened"),
                          QStringLiteral("From \"%1\" only the %2 zone data were taken.\n\n"
                                         "The %3 zone data were not taken (%4); the %3 zones stay as they were. "
                                         "Both panels are now untrusted until you vouch for them.")
                              .arg(path, redMissing ? QStringLiteral("blue") : QStringLiteral("red"), colour, why));
}

// ---- projector list ------------------------------------------------------------------

bool cWindJVCprojectorControl::projectorList_CellBackgroundPaint(QPainter &g, int row, int, const QSize &size)
{
    try {
        const int select = projectorList->ColumnDexGivenHeading(kSelect);
        if (row >= 0 && row < projectorList->rowCount()) {
            const bool chosen = projectorList->Cell(row, select) == kChosen;
            g.fillRect(QRect(QPoint(0, 0), size), chosen ? QColor(200, 255, 200) : QColor(255, 255, 255));
        }
    } catch (...) {
    }
    return false;
}

void cWindJVCprojectorControl::projectorList_CellGotFocus(int row, int column)
{
    cSearcherListbox &list = *projectorList;
    const int select = list.ColumnDexGivenHeading(kSelect);
    const int name = list.ColumnDexGivenHeading(kName);
    const int password = list.ColumnDexGivenHeading(kPassword);
    const int sha = list.ColumnDexGivenHeading(kSHA);
    const int ip = list.ColumnDexGivenHeading(kIP);
    const int prefix = list.ColumnDexGivenHeading(kPrefix);

    // A row the list has just added (it opens the row's name cell), or one
    // left empty, gets its marker at once, so that the store keeps it once
    // the user has typed a projector into it; a marker it has already stays.
    const bool blank = select >= 0 && rowIsBlank(list, row, select);
    if (blank && column != sha && list.Cell(row, select).trimmed().isEmpty()) {
        list.setCell(row, select, kNotChosen);
        if (auto *editor = qobject_cast<QLineEdit *>(list.cellEditor());
            editor && list.editedRow() == row && list.editedColumn() == select)
            editor->setText(kNotChosen);
    }
    if (column == select && select >= 0) {
        if (blank) {
            // Not a projector to choose (that would empty the fields, point
            // the link at "" and save over the settings). The marker takes
            // no typing: the editing moves on to the row's name cell.
            if (name >= 0 && list.editedRow() == row && list.editedColumn() == select)
                list.EditCell(row, name);
            list.update();
            update();
            return;
        }
        // The same projector chosen again keeps its zone data trusted and
        // its exchange running; any other row ends everything under way
        // with the projector in use before the link points elsewhere.
        const bool sameProjector = rowInUse(row);
        if (!sameProjector)
            endExchangeWithPreviousProjector();
        // The cell's editing ends first, so that no editor writes over the
        // markers. The window takes the keyboard focus only once the row's
        // values are copied: losing the focus makes the list drop its blank
        // rows, which would move the rows under the indexes used here.
        const int n = list.rowCount();
        list.endCellEditing();
        for (int i = 0; i < n; ++i)
            list.setCell(i, select, kNotChosen);
        list.setCell(row, select, kChosen);
        textFieldJVCprojectorName->setText(list.Cell(row, name));
        setWindowTitle(isFolded() ? foldedTitle() : activeTitle());
        textFieldJVCprojectorIP->setText(list.Cell(row, ip));
        textFieldJVCprojectorPassword->setText(list.Cell(row, password));
        textFieldFilePrefix->setText(list.Cell(row, prefix));
        CheckBoxSHA->setChecked(list.CellCheck(row, sha));
        // Saved at every choice: this keeps the rows added or edited in the list.
        if (appGlobals::cApplicationLink *app = appGlobals::application())
            app->settingsSave();
        vornJVCcomms::projectorAddress = textFieldJVCprojectorIP->text().trimmed();
        vornJVCcomms::projectorPassword = textFieldJVCprojectorPassword->text().trimmed();
        // The handshake follows the chosen row's SHA choice at once.
        vornJVCcomms::projectorUseSHA256 = CheckBoxSHA->isChecked();
        // The zone records of another projector must not reach this one (a
        // nudge uploads the whole panel) until Connect && Get reads its own
        // or the user vouches for them. The marks themselves go, not only
        // the buttons.
        if (!sameProjector)
            vornJVCcomms::ZoneHVdataMarkNotSafe();
        eventProjectorIrisAuto();
        eventZoneDataNotSafeToSend();
        setFocus();
    } else if (column == sha && sha >= 0) {
        list.endCellEditing();
        list.setCellType(row, sha, cSearcherListbox::TypeCheckbox);
        list.setCell(row, sha, QString());
        setFocus();
    }
    list.update();
    update();
}

void cWindJVCprojectorControl::btnZoneSavePreferences_Action()
{
    const DialogScope scope(this); // a failed save shows a warning
    preCleanProjectorList();
    if (appGlobals::cApplicationLink *app = appGlobals::application())
        app->settingsSaveAskedByUser(this);
}

void cWindJVCprojectorControl::btnClearProjectorList_Action() { clearProjectorList(); }

void cWindJVCprojectorControl::preCleanProjectorList()
{
    cSearcherListbox &list = *projectorList;
    list.endCellEditing();
    const int name = list.ColumnDexGivenHeading(kName);
    const int ip = list.ColumnDexGivenHeading(kIP);
    for (int row = list.rowCount() - 1; row >= 0; --row) {
        if ((list.Cell(row, name).trimmed() + list.Cell(row, ip).trimmed()).isEmpty())
            list.RemoveRow(row);
    }
}

void cWindJVCprojectorControl::clearProjectorList()
{
    cSearcherListbox &list = *projectorList;
    list.endCellEditing();
    for (int row = list.rowCount() - 1; row >= 0; --row)
        list.RemoveRow(row);
}

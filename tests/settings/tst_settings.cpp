// The application settings as the user meets them: loaded at start-up into
// the projector window, saved from Save Prefs, the File menu and the choice
// of a projector-list row; the projector list with real clicks; zone files
// through the file dialogs.
#include "filehelpers.h"
#include "settings_fixture.h"
#include "testapp.h"

#include "globals/appglobals.h"
#include "globals/filetypes.h"
#include "app/settings.h"
#include "patternwindow/cwindmain.h"
#include "platform/dialogs.h"
#include "prefs/appsettings.h"
#include "prefs/prefvalues.h"
#include "prefs/safereplace.h"
#include "prefs/xmlprefhandler.h"
#include "projector/link/linkstate.h"
#include "projector/link/zonefile.h"
#include "projector/window/zonefileio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QXmlStreamReader>


using namespace settingsfixture;

namespace {

// The projector name the window shows when no settings were applied; the tests expect it after a
// failed or skipped load.
const QString kLayoutName = QStringLiteral("My Projector");

using testfiles::modeOf;
using testfiles::readAll;
using testfiles::writeAll;

// Hidden entries and folders are listed too, so leftover lock, temporary or copy files and folders
// show up in comparisons; sorting by name keeps two listings comparable.
QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Collects the warnings the program would have shown in dialogs, for the whole run; init empties
// it before each test.
QStringList &warnings()
{
    static QStringList w;
    return w;
}

// Title and text are joined with a newline, so the tests can check a warning's title with
// startsWith(title + '\n').
void recordWarning(QWidget *, const QString &title, const QString &text) { warnings() << title + u'\n' + text; }

// Answers every dialog with a fixed path ("" cancels) and keeps the requests.
class FakeDialogs : public platform::DialogProvider
{
public:
    // The path every dialog answers; init clears it, so a test that sets nothing sees each dialog
    // cancelled.
    QString answer;
    QList<platform::FileDialogRequest> saves;
    QList<platform::FileDialogRequest> opens;
    QString saveFile(QWidget *, const platform::FileDialogRequest &request) override
    {
        saves << request;
        return answer;
    }
    QString openFile(QWidget *, const platform::FileDialogRequest &request) override
    {
        opens << request;
        return answer;
    }
};

// The stored element text of a value (escaped as the store escapes it, then
// as XML escapes a text).
QByteArray element(const QByteArray &key, const QString &text, const QByteArray &type = "string")
{
    // The store's own escaping runs first and the ampersand is escaped second, as the XML text
    // escaping would do, so the element matches what a save writes.
    QByteArray escaped = prefs::safeXMLStringEncode(text).toLatin1();
    escaped.replace("&", "&amp;");
    // Only string values carry these attributes; booleans and list boxes are written with their
    // type alone.
    const QByteArray attributes = type == "string" ? " base=\"256\" varnt=\"0\" formt=\"2\"" : "";
    return "    <" + key + " type=\"" + type + "\"" + attributes + ">" + escaped + "</" + key + ">\n";
}

// The projector list as the store keeps it: a heading line, then rows split by carriage returns
// and cells by tabs. Hall's row carries the ">" mark and a password with blanks around it. The SHA
// cells are in their stored form, which the load turns into check boxes, ticked for Hall and clear
// for Lab.
const QString kStoredList = QStringLiteral(
    "Select\tProjector Name\tPassword\tSHA\tIP\tZoneFile Prefix\r"
    ">\tHall\t pw \tcheck*b*xTrue\t10.0.0.5\tHALL\r"
    ".\tLab\tx\tCHECK*B*XFALSE\t10.0.0.6\tLAB");

// Blanks around the name, so the tests can show that the field keeps them.
const QString kStoredName = QStringLiteral("  Hall  ");

// Builds the children of the settings element. The prefix and the list can be left out, and an
// empty fullscreen value leaves its key out, which the load treats as false.
QByteArray settingsChildren(bool withPrefix = true, bool withList = true, const QByteArray &fullscreen = "true",
                            const QString &name = kStoredName)
{
    QByteArray children = element("textFieldJVCprojectorName", name)
        + element("textFieldJVCprojectorIP", QStringLiteral(" 10.0.0.5 "))
        + element("textFieldJVCprojectorPassword", QStringLiteral("  pw  "));
    if (withPrefix)
        children += element("textFieldFilePrefix", QStringLiteral("HALL"));
    children += element("CheckBoxVerbose", "true", "boolean") + element("CheckBoxSHA", "true", "boolean");
    if (withList)
        children += element("projectorList", kStoredList, "listbox");
    if (!fullscreen.isEmpty())
        children += element("fullscreenMode", QString::fromLatin1(fullscreen), "boolean");
    return children;
}

// Wraps the children in a whole settings file. Without the header holding preference_version, the
// load refuses the file, as the "settings without header" row expects.
QByteArray settingsFile(const QByteArray &children, bool withHeader = true)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n";
    if (withHeader)
        text += "  <header>\n" + element("preference_version", QStringLiteral("2020.1")) + "  </header>\n";
    return text + "  <settings>\n" + children + "  </settings>\n</root>\n";
}

// The names of an element's child elements in the file, in order.
QStringList childNames(const QByteArray &file, const QString &parent)
{
    // Walks the document counting element depth. parentDepth is -1 until the named element is met,
    // then holds its depth while its children at one level deeper are collected, and becomes -2 at
    // its end, so a later element of the same name is ignored. For "settings" inside root,
    // settings is at depth 2 and its keys at depth 3.
    QXmlStreamReader reader(file);
    QStringList names;
    int depth = 0;
    int parentDepth = -1;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            if (parentDepth < 0 && reader.name() == parent)
                parentDepth = depth;
            else if (parentDepth > 0 && depth == parentDepth + 1)
                names << reader.name().toString();
        } else if (reader.isEndElement()) {
            // This compare only matches once the parent has been found, since depth is never
            // negative.
            if (depth == parentDepth)
                parentDepth = -2; // the first such element only
            --depth;
        }
    }
    return names;
}

QString logOf(cWindJVCprojectorControl *w) { return w->tShow->toPlainText(); }

// Runs the restart helper in one mode with its Preferences folder in
// `config`; answers its exit code (-1: did not end, -2: crashed).
int runHelper(const QTemporaryDir &config, const QString &mode, QByteArray &out)
{
    // XDG_CONFIG_HOME points the helper's Preferences folder into the temporary folder, so it
    // reads and writes the settings file there and not the user's.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", config.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(SETTINGS_HELPER_PATH), {mode});
    // A helper that hangs is given a minute, then reported as -1.
    if (!p.waitForFinished(60000))
        return -1;
    // Standard output is read before the exit status is checked, so the JSON of the second run is
    // available.
    out = p.readAllStandardOutput();
    // A crash is kept apart from an ordinary nonzero exit code.
    if (p.exitStatus() != QProcess::NormalExit)
        return -2;
    return p.exitCode();
}

// The Select column as one string, one character per row with "_" for an empty cell, so its length
// also shows the row count; for example ">.." for three rows with the first chosen.
QString selectColumn(cSearcherListbox *list)
{
    QString s;
    for (int r = 0; r < list->rowCount(); ++r)
        s += list->Cell(r, 0).isEmpty() ? QStringLiteral("_") : list->Cell(r, 0);
    return s;
}

} // namespace

class TstSettings : public QObject
{
    Q_OBJECT

    cWindJVCprojectorControl *w = nullptr;
    // The window's projector list, taken once in initTestCase.
    cSearcherListbox *list = nullptr;
    // The settings file path, fixed for the run; init empties its folder before each test.
    QString m_path;
    // The list, fields and prefix as the window showed them at start-up, when no file existed;
    // init puts them back before each test.
    QString m_layoutList;
    QString m_layoutIP;
    QString m_layoutPassword;
    QString m_layoutPrefix;
    // Installed as the dialog provider for the whole run, so no real file dialog opens.
    FakeDialogs m_dialogs;
    // The folder the zone-file tests write into, kept for the whole run.
    QTemporaryDir m_files;

    // The three projectors most list tests start from.
    void threeRows()
    {
        // Keeps the layout's heading line, the first section before the carriage return, and puts
        // three rows after it. Hall is chosen, with blanks around its password and address; Den
        // has blanks around its name and no address or password.
        list->setInitialValue(m_layoutList.section(u'\r', 0, 0) + u'\r'
                              + QStringLiteral(">\tHall\t pw0 \t\t 10.0.0.1 \tHALL\r"
                                               ".\tLab\tpw1\t\t10.0.0.2\tLAB\r"
                                               ".\t  Den  \t\t\t\tDEN"));
        // Rows 0 and 2 get their SHA cells as check boxes, Hall's ticked; row 1's stays a text
        // cell, which the "SHA cell" case clicks to turn into a clear check box.
        list->setCellType(0, 3, cSearcherListbox::TypeCheckbox);
        list->setCellCheck(0, 3, true);
        list->setCellType(2, 3, cSearcherListbox::TypeCheckbox);
    }

    // Reads the stored projector list back from the file; a missing file or segment answers a
    // marker text, so a compare that uses it fails with something readable.
    QString storedListText()
    {
        cXML_Pref_Handler store;
        if (!store.usePreferenceFile(m_path) || !store.useSegment("settings"))
            return QStringLiteral("<no settings>");
        return store.Retrieve("projectorList").toString();
    }

private slots:
    void initTestCase()
    {
        // The sinks are installed before the start-up runs, so anything it warns or asks is caught
        // rather than shown.
        platform::setWarningSink(recordWarning);
        platform::setDialogProvider(&m_dialogs);
        App::instance()->Event_Open();
        w = appGlobals::winJVCprojectorControl;
        list = w->projectorList;
        m_path = prefs::settingsFilePath();
        // The layout's values are captured here, before any test changes them, for init to
        // restore.
        m_layoutList = list->InitialValue();
        m_layoutIP = w->textFieldJVCprojectorIP->text();
        m_layoutPassword = w->textFieldJVCprojectorPassword->text();
        m_layoutPrefix = w->textFieldFilePrefix->text();
        // The first start found no file and applied nothing.
        QCOMPARE(w->textFieldJVCprojectorName->text(), kLayoutName);
        QCOMPARE(list->rowCount(), 1);
        // No settings line in the log: the start-up met no file and logged nothing about one.
        QVERIFY(!logOf(w).contains("Settings"));
    }

    // Each test starts with an empty Preferences folder and the window as laid out.
    void init()
    {
        QFileInfo info(m_path);
        // A folder left at the settings path by a test is removed first, since QFile::remove below
        // cannot remove a folder.
        if (info.isDir())
            QDir(m_path).removeRecursively();
        for (const QString &name : namesIn(info.absolutePath()))
            QFile::remove(info.absoluteDir().filePath(name));
        // Test hooks from a failed test are switched off.
        prefs::testing::setSaveStepHook({});
        zonefileio::testing::failBeforeCommit = false;
        warnings().clear();
        w->tShow->clear();
        // Any open cell edit is ended before the list is replaced.
        list->endCellEditing();
        list->setInitialValue(m_layoutList);
        w->textFieldJVCprojectorName->setText(kLayoutName);
        w->textFieldJVCprojectorIP->setText(m_layoutIP);
        w->textFieldJVCprojectorPassword->setText(m_layoutPassword);
        w->textFieldFilePrefix->setText(m_layoutPrefix);
        w->CheckBoxVerbose->setChecked(false);
        w->CheckBoxSHA->setChecked(false);
        appGlobals::winMain->setFullScreenState(false);
        vornJVCcomms::resetModuleState();
        m_dialogs.answer.clear();
        m_dialogs.saves.clear();
        m_dialogs.opens.clear();
    }

    void cleanupTestCase()
    {
        platform::setDialogProvider(nullptr);
        platform::setWarningSink(nullptr);
    }

    // ---- Loading and saving ---------------------------------------------------

    void loadAndSave_data()
    {
        // Each row writes the settings file in one form, loads it, checks what was applied and
        // logged, then saves through Save Prefs. "saved" is "fresh" for a new file, "fresh+copy"
        // for a new file with the unreadable bytes kept beside it as ".unreadable", and "nothing"
        // when the save refuses to replace what is at the path.
        QTest::addColumn<QByteArray>("file");     // "<none>", "<folder>" or the file's bytes
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QString>("prefix");      // after loading
        QTest::addColumn<int>("rows");            // list rows after loading
        QTest::addColumn<bool>("fullscreen");
        QTest::addColumn<bool>("logged");         // a log line names the unusable file
        QTest::addColumn<QString>("saved");       // "fresh", "fresh+copy" or "nothing"
        QTest::addColumn<QString>("name");        // the projector name the file holds

        const QByteArray full = settingsFile(settingsChildren());
        QByteArray big = full;
        // A comment of 1 MiB before the root element makes the file too big while leaving it
        // well-formed, so size alone is what refuses it.
        big.insert(big.indexOf("<root>"), "<!--" + QByteArray(1024 * 1024, 'x') + "-->\n");
        QTest::newRow("no file") << QByteArray("<none>") << false << m_layoutPrefix << 1 << false << false << "fresh"
                                 << kStoredName;
        QTest::newRow("complete") << full << true << "HALL" << 2 << true << false << "fresh" << kStoredName;
        QTest::newRow("BOM") << QByteArray("\xEF\xBB\xBF") + full << true << "HALL" << 2 << true << false << "fresh"
                             << kStoredName;
        QTest::newRow("settings without header") << settingsFile(settingsChildren(), false) << false << m_layoutPrefix << 1
                                                 << false << true << "fresh" << kStoredName;
        // A file without the prefix and list keys is still applied: the prefix becomes empty and
        // the list has no rows.
        QTest::newRow("missing prefix and list keys") << settingsFile(settingsChildren(false, false)) << true << "" << 0
                                                      << true << false << "fresh" << kStoredName;
        QTest::newRow("fullscreenMode false") << settingsFile(settingsChildren(true, true, "false")) << true << "HALL" << 2
                                              << false << false << "fresh" << kStoredName;
        QTest::newRow("fullscreenMode missing") << settingsFile(settingsChildren(true, true, "")) << true << "HALL" << 2
                                                << false << false << "fresh" << kStoredName;
        QTest::newRow("corrupt") << QByteArray("<?xml version=\"1.0\"?>\n<root><settings><a></root>") << false
                                 << m_layoutPrefix << 1 << false << true << "fresh+copy" << kStoredName;
        QTest::newRow("truncated") << full.left(full.size() / 2) << false << m_layoutPrefix << 1 << false << true
                                   << "fresh+copy" << kStoredName;
        // An empty file is logged as not loaded, but unlike the corrupt cases nothing is kept
        // beside the fresh file.
        QTest::newRow("empty") << QByteArray() << false << m_layoutPrefix << 1 << false << true << "fresh"
                               << kStoredName;
        QTest::newRow("not XML") << QByteArray("Hall 10.0.0.5") << false << m_layoutPrefix << 1 << false << true
                                 << "fresh+copy" << kStoredName;
        QTest::newRow("over 1 MiB") << big << false << m_layoutPrefix << 1 << false << true << "fresh+copy"
                                    << kStoredName;
        QTest::newRow("DOCTYPE") << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE root>\n") + full.mid(full.indexOf("<root>"))
                                 << false << m_layoutPrefix << 1 << false << true << "fresh+copy" << kStoredName;
        // A well-formed file with another root is neither loaded nor overwritten.
        QTest::newRow("foreign root") << QByteArray("<?xml version=\"1.0\"?>\n<plist><dict/></plist>\n") << false
                                      << m_layoutPrefix << 1 << false << true << "nothing" << kStoredName;
        QTest::newRow("a folder at the path") << QByteArray("<folder>") << false << m_layoutPrefix << 1 << false << true
                                              << "nothing" << kStoredName;
        // A name longer than a line edit's default limit of 32767 characters
        // is shown and saved whole.
        const QString longName = QStringLiteral("Hall ") + QString(40000 - 9, u'x') + QStringLiteral(" end");
        QTest::newRow("name of 40,000 characters")
            << settingsFile(settingsChildren(true, true, "true", longName)) << true << "HALL" << 2 << true << false
            << "fresh" << longName;
    }
    void loadAndSave()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, applied);
        QFETCH(QString, prefix);
        QFETCH(int, rows);
        QFETCH(bool, fullscreen);
        QFETCH(bool, logged);
        QFETCH(QString, saved);
        QFETCH(QString, name);
        // The folder gets a child, so the path holds a folder that is not empty.
        if (file == "<folder>")
            QVERIFY(QDir().mkpath(m_path + "/inside"));
        else if (file != "<none>")
            QVERIFY(writeAll(m_path, file));

        appGlobals::settingsLoadandApplyFile(m_path);
        QCOMPARE(w->textFieldJVCprojectorName->text(), applied ? name : kLayoutName);
        QCOMPARE(w->textFieldJVCprojectorPassword->text(), applied ? QStringLiteral("  pw  ") : m_layoutPassword);
        QCOMPARE(w->textFieldFilePrefix->text(), prefix);
        QCOMPARE(w->CheckBoxSHA->isChecked(), applied);
        QCOMPARE(w->CheckBoxVerbose->isChecked(), applied);
        QCOMPARE(list->rowCount(), rows);
        QCOMPARE(appGlobals::winMain->FullScreen(), fullscreen);
        QCOMPARE(vornJVCcomms::projectorAddress, applied ? QStringLiteral("10.0.0.5") : QStringLiteral("192.168.0.2"));
        QCOMPARE(vornJVCcomms::projectorPassword, applied ? QStringLiteral("pw") : QString());
        QCOMPARE(vornJVCcomms::projectorUseSHA256, applied);
        if (applied)
            QCOMPARE(w->windowTitle(), QStringLiteral("JVC Projector Control - ") + name);
        QCOMPARE(logOf(w).contains("Settings not loaded"), logged);
        QVERIFY(warnings().isEmpty()); // loading never shows a dialog
        if (applied && rows == 2) {
            QCOMPARE(list->Cell(1, 1), QStringLiteral("Lab"));
            QCOMPARE(list->CellType(0, 3), int(cSearcherListbox::TypeCheckbox));
            QVERIFY(list->CellCheck(0, 3));
            QCOMPARE(list->CellType(1, 3), int(cSearcherListbox::TypeCheckbox));
            QVERIFY(!list->CellCheck(1, 3));
            // A check-box cell holds no text; its state is in CellCheck.
            QCOMPARE(list->Cell(0, 3), QString());
            QCOMPARE(list->Heading(1), QStringLiteral("Projector Name"));
        }

        // The log is cleared so the checks below see only what the save wrote.
        w->tShow->clear();
        // The save as Save Prefs makes it, which warns when nothing is written.
        const bool written = appGlobals::settingsSaveAskedByUser(w);
        if (saved == "nothing") {
            QVERIFY(!written);
            if (file == "<folder>")
                QVERIFY(QFileInfo(m_path).isDir());
            else
                QCOMPARE(readAll(m_path), file);
            // Exactly one warning, titled Settings Not Saved, and no copy made, since nothing was
            // replaced.
            QCOMPARE(warnings().size(), 1);
            QVERIFY2(warnings().first().startsWith("Settings Not Saved\n"), qPrintable(warnings().first()));
            QVERIFY(logOf(w).contains("Settings not saved"));
            QVERIFY(!QFile::exists(m_path + ".unreadable"));
            return;
        }
        QVERIFY(written);
        QVERIFY(warnings().isEmpty());
        const QByteArray now = readAll(m_path);
        // Whatever the loaded file held, the save writes a header and a settings segment with all
        // eight keys in this order.
        QCOMPARE(childNames(now, "root"), QStringList({"header", "settings"}));
        QCOMPARE(childNames(now, "settings"),
                 QStringList({"textFieldJVCprojectorName", "textFieldJVCprojectorIP", "textFieldJVCprojectorPassword",
                              "textFieldFilePrefix", "CheckBoxVerbose", "CheckBoxSHA", "projectorList", "fullscreenMode"}));
        QCOMPARE(QFile::exists(m_path + ".unreadable"), saved == "fresh+copy");
        QCOMPARE(logOf(w).contains("Settings saved anew"), saved == "fresh+copy");
        if (saved == "fresh+copy") {
            QCOMPARE(readAll(m_path + ".unreadable"), file);
        }
        // The new file is readable and writable by its owner only.
        QCOMPARE(modeOf(m_path), 0600);
        cXML_Pref_Handler store;
        QVERIFY(store.usePreferenceFile(m_path) && store.useSegment("settings"));
        QCOMPARE(store.Retrieve("textFieldJVCprojectorName").toString(), applied ? name : kLayoutName);
    }

    // A save keeps everything but "settings", which it writes anew as the
    // last segment.
    void saveKeepsTheRest()
    {
        // A key the program no longer writes, a foreign key in the header and a whole foreign
        // segment, to see which of them survive.
        QByteArray file = settingsFile(settingsChildren() + element("oldKey", "dropped"));
        file.replace("  </header>", element("otherHeaderKey", "kept") + "  </header>");
        file.replace("</root>", "  <other>\n" + element("a", "b") + "  </other>\n</root>");
        QVERIFY(writeAll(m_path, file));
        QVERIFY(appGlobals::settingsSave());
        const QByteArray now = readAll(m_path);
        // The header and the other segment are kept in place, settings is written last, and the
        // stale oldKey is gone.
        QCOMPARE(childNames(now, "root"), QStringList({"header", "other", "settings"}));
        QCOMPARE(childNames(now, "header"), QStringList({"preference_version", "otherHeaderKey"}));
        QCOMPARE(childNames(now, "other"), QStringList({"a"}));
        QVERIFY(!childNames(now, "settings").contains("oldKey"));
        cXML_Pref_Handler store;
        QVERIFY(store.usePreferenceFile(m_path) && store.useSegment("header"));
        // The stored "2020.1" is replaced by the running program's version.
        QCOMPARE(store.Retrieve("preference_version").toString(), App::instance()->ShortVersion);
        // The password in clear, the file owner-only.
        QVERIFY(store.useSegment("settings"));
        QCOMPARE(store.Retrieve("textFieldJVCprojectorPassword").toString(), m_layoutPassword);
        QVERIFY(now.contains(m_layoutPassword.toUtf8()));
    }

    // Saves that write nothing leave the file byte for byte and say why, in
    // the log, in Save Prefs' warning and in the File menu's.
    void saveThatWritesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("says");
        // Three ways for a save to fail: the temporary file is written and the exchange then
        // throws, another handler holds the lock, or a folder sits where the lock file goes. The
        // expected reason text must appear in the log and in both warnings.
        QTest::newRow("write fails before the exchange") << "hook" << "the save failed part-way";
        QTest::newRow("lock held by another save")
            << "lock" << "another program is saving the settings file right now (its lock could not be had)";
        QTest::newRow("a folder where the lock belongs")
            << "lock folder" << "the settings file's lock \"" + m_path + ".lock\" is a folder, not a lock file, so no save can ever "
                                   "take it; remove the folder and save again";
    }
    void saveThatWritesNothing()
    {
        QFETCH(QString, how);
        QFETCH(QString, says);
        // A first save that succeeds, to have a file whose bytes the failed saves must leave
        // alone.
        QVERIFY(appGlobals::settingsSave());
        const QByteArray old = readAll(m_path);
        // A changed name, so any write that got through would change the bytes.
        w->textFieldJVCprojectorName->setText("Changed");
        cXML_Pref_Handler other;
        std::unique_ptr<cPrefFileLock> held;
        const QString lockFolder = m_path + ".lock";
        // The guard removes the lock folder even when a check returns early, since init removes
        // only files.
        auto removeLockFolder = qScopeGuard([&] { QDir(lockFolder).removeRecursively(); });
        if (how == "hook") {
            // Throws once the temporary file is written, so the failure comes before the exchange
            // and leaves a temporary file to clean up.
            prefs::testing::setSaveStepHook([](prefs::testing::SaveStep step) {
                if (step == prefs::testing::SaveStep::TemporaryWritten)
                    throw std::runtime_error("disk full");
            });
        } else if (how == "lock") {
            // A second handler holds the file's lock for the rest of the test, so the save cannot
            // take it.
            held = std::make_unique<cPrefFileLock>(other, m_path);
            QVERIFY(held->isLocked());
        } else {
            QVERIFY(QDir().mkdir(lockFolder));
        }
        // A row choice only logs; the button and the menu item also warn.
        QVERIFY(!appGlobals::settingsSave());
        QVERIFY(warnings().isEmpty());
        QVERIFY2(logOf(w).contains("Settings not saved: " + says), qPrintable(logOf(w)));
        w->tShow->clear();
        // Save Prefs and the File menu item each fail too, and each adds one warning, hence two.
        QTest::mouseClick(w->btnZoneSavePreferences, Qt::LeftButton);
        QVERIFY(appGlobals::winMain->_savePrefsItem_Action());
        QCOMPARE(readAll(m_path), old);
        QCOMPARE(warnings().size(), 2);
        for (const QString &warning : warnings())
            QVERIFY2(warning.contains("The settings were not saved: " + says), qPrintable(warning));
        QVERIFY(logOf(w).contains("Settings not saved"));
        // No temporary file of the failed saves is left in the folder.
        QCOMPARE(namesIn(QFileInfo(m_path).absolutePath()).filter(QRegularExpression("^temp_temp_temp_")), QStringList());
    }

    // The File menu's item saves (without the pre-clean) and warns on failure.
    void menuItemSaves()
    {
        // Den's row is kept by the menu item even with its name emptied, since it skips the
        // cleaning Save Prefs does first.
        threeRows();
        list->setCell(2, 1, QString()); // Den's row: neither name nor address now
        QVERIFY(appGlobals::winMain->_savePrefsItem_Action());
        QCOMPARE(list->rowCount(), 3);
        // A heading line and three rows give three carriage returns between them.
        QCOMPARE(storedListText().count(u'\r'), 3);
        // A folder is renamed onto the settings path so the next save cannot replace it and must
        // warn once.
        QVERIFY(QDir().mkpath(m_path + ".dir"));
        QFile::remove(m_path);
        QVERIFY(QDir().rename(m_path + ".dir", m_path));
        QVERIFY(appGlobals::winMain->_savePrefsItem_Action());
        QCOMPARE(warnings().size(), 1);
    }

    // ---- The projector list -----------------------------------------------------

    void cellGotFocus_data()
    {
        // Each click is (column, row); the chosen column is the row marked afterwards. A Select
        // click on another row chooses it: the fields take its cells as stored, the link takes
        // them trimmed, and the settings are saved. Clicks on other cells, or on the empty band
        // that adds a row, change nothing but the list, and "<layout>" stands for the fields as
        // laid out.
        QTest::addColumn<QList<QPoint>>("clicks"); // (column, row) of each click; row -1: below the rows
        QTest::addColumn<int>("chosen");           // the row marked ">" afterwards
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("sha");
        const QString none = QStringLiteral("<layout>");
        QTest::newRow("Select of another row") << QList<QPoint>{{0, 1}} << 1 << true << "Lab" << "10.0.0.2" << "pw1" << "LAB"
                                               << false;
        // Going to Lab and back to Hall shows that the fields keep Hall's blanks and that Hall's
        // ticked SHA comes back.
        QTest::newRow("Select with blanks around address and password")
            << QList<QPoint>{{0, 1}, {0, 0}} << 0 << true << "Hall" << " 10.0.0.1 " << " pw0 " << "HALL" << true;
        // Choosing an already chosen row still saves and gives the same result.
        QTest::newRow("the same row twice") << QList<QPoint>{{0, 1}, {0, 1}} << 1 << true << "Lab" << "10.0.0.2" << "pw1"
                                            << "LAB" << false;
        QTest::newRow("an empty IP cell and blanks around the name")
            << QList<QPoint>{{0, 2}} << 2 << true << "  Den  " << "" << "" << "DEN" << false;
        // The SHA cell of an unchosen row does not choose it, and Hall stays marked.
        QTest::newRow("SHA cell") << QList<QPoint>{{3, 1}} << 0 << false << none << none << none << none << false;
        QTest::newRow("another cell") << QList<QPoint>{{1, 1}, {4, 2}} << 0 << false << none << none << none << none << false;
        QTest::newRow("a new blank row") << QList<QPoint>{{0, -1}} << 0 << false << none << none << none << none << false;
    }
    void cellGotFocus()
    {
        QFETCH(QList<QPoint>, clicks);
        QFETCH(int, chosen);
        QFETCH(bool, saved);
        QFETCH(QString, name);
        QFETCH(QString, ip);
        QFETCH(QString, password);
        QFETCH(QString, prefix);
        QFETCH(bool, sha);
        threeRows();
        QVERIFY(showWide(w));
        // The data are made trusted and the iris popup enabled first, so a choice's reset of both
        // shows below.
        w->eventZoneDataVouched();
        w->eventProjectorIrisManual();
        for (const QPoint &click : clicks) {
            if (click.y() < 0)
                clickBelowRows(list);
            else
                clickCell(list, click.y(), click.x());
        }
        const int n = list->rowCount();
        // A click below the rows adds a fourth row.
        QCOMPARE(n, clicks.first().y() < 0 ? 4 : 3);
        // The Select column expected afterwards: a "." for every row and ">" at the chosen one.
        QString expectedSelect(n, u'.');
        expectedSelect[chosen] = u'>';
        QCOMPARE(selectColumn(list), expectedSelect);
        QCOMPARE(QFile::exists(m_path), saved);
        const bool layout = name == QLatin1String("<layout>");
        QCOMPARE(w->textFieldJVCprojectorName->text(), layout ? kLayoutName : name);
        QCOMPARE(w->textFieldJVCprojectorIP->text(), layout ? m_layoutIP : ip);
        QCOMPARE(w->textFieldJVCprojectorPassword->text(), layout ? m_layoutPassword : password);
        QCOMPARE(w->textFieldFilePrefix->text(), layout ? m_layoutPrefix : prefix);
        QCOMPARE(w->CheckBoxSHA->isChecked(), sha);
        QCOMPARE(vornJVCcomms::projectorUseSHA256, sha);
        QCOMPARE(vornJVCcomms::projectorAddress, layout ? QStringLiteral("192.168.0.2") : ip.trimmed());
        QCOMPARE(vornJVCcomms::projectorPassword, layout ? QString() : password.trimmed());
        // A choice leaves the data untrusted and the iris popup off; other
        // cells leave the window as it was.
        QCOMPARE(w->btnZoneSave->isEnabled(), !saved);
        QCOMPARE(w->btnVouchAsSafe->text(), saved ? QStringLiteral("Vouch as Safe") : QStringLiteral("Trusted Data"));
        QCOMPARE(w->PopupMenuIris->isEnabled(), !saved);
        if (saved) {
            QCOMPARE(w->windowTitle(), QStringLiteral("JVC Projector Control - ") + name);
            cXML_Pref_Handler store;
            QVERIFY(store.usePreferenceFile(m_path) && store.useSegment("settings"));
            QCOMPARE(store.Retrieve("textFieldJVCprojectorName").toString(), name);
            // Section 0 of the stored text is the heading line, so row `chosen` is section chosen
            // + 1, and it must start with the ">" mark.
            QCOMPARE(store.Retrieve("projectorList").toString().section(u'\r', chosen + 1, chosen + 1).left(2), QStringLiteral(">\t"));
        }
        if (QTest::currentDataTag() == QLatin1String("SHA cell")) {
            // The click turned row 1's text cell into a clear check box and ticked nothing.
            QCOMPARE(list->CellType(1, 3), int(cSearcherListbox::TypeCheckbox));
            QCOMPARE(list->Cell(1, 3), QString());
            QVERIFY(!list->CellCheck(1, 3));
            QVERIFY(list->CellCheck(0, 3)); // the other marks stay
        }
    }

    // What the user is typing into a cell counts: choosing a row, and
    // saving, end the editing first.
    void editedCellCountsFirst()
    {
        threeRows();
        QVERIFY(showWide(w));
        // An edit of Lab's name cell, still open when the row's Select cell is clicked; the name
        // field must get the typed text.
        clickCell(list, 1, 1);
        QTest::keyClicks(list->cellEditor(), "Lab two");
        clickCell(list, 1, 0);
        QCOMPARE(w->textFieldJVCprojectorName->text(), QStringLiteral("Lab two"));
        QCOMPARE(list->Cell(1, 1), QStringLiteral("Lab two"));
        clickCell(list, 2, 5);
        QTest::keyClicks(list->cellEditor(), "DEN2");
        // The prefix cell's editor is still open when Save Prefs is pressed, and the save must
        // store the typed DEN2.
        QVERIFY(list->cellEditor());
        QTest::mouseClick(w->btnZoneSavePreferences, Qt::LeftButton);
        QVERIFY2(storedListText().contains("\tDEN2"), qPrintable(storedListText()));
    }

    void chosenRowIsGreen()
    {
        threeRows();
        QVERIFY(showWide(w));
        // Lab is chosen, so row 1 is the one painted green.
        clickCell(list, 1, 0);
        // The selection is cleared so its highlight does not cover the backgrounds being sampled.
        list->clearSelection();
        const QImage shot = list->viewport()->grab().toImage();
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < list->columnCount(); ++column) {
                const QRect r = cellRect(list, row, column);
                const QColor expected = row == 1 ? QColor(200, 255, 200) : QColor(255, 255, 255);
                // Sampled two pixels inside each cell's top-right corner: the chosen row is (200,
                // 255, 200), the others white.
                QCOMPARE(shot.pixelColor(r.right() - 2, r.top() + 2), expected);
            }
        }
        // Past the last row nothing is painted.
        QImage cell(20, 10, QImage::Format_RGB32);
        cell.fill(Qt::black);
        QPainter g(&cell);
        // For a row past the last, or -1, the paint function answers false and leaves the black
        // image untouched.
        QVERIFY(!w->projectorList_CellBackgroundPaint(g, 3, 0, cell.size()));
        QVERIFY(!w->projectorList_CellBackgroundPaint(g, -1, 0, cell.size()));
        g.end();
        QCOMPARE(cell.pixelColor(5, 5), QColor(Qt::black));
    }

    void preClean_data()
    {
        // Before saving, Save Prefs drops a row whose name and address cells are both empty or
        // blank; a row with either one is kept, whatever the other cells hold, the ">" mark
        // included.
        QTest::addColumn<QString>("row"); // Select, name, password, SHA, IP, prefix
        QTest::addColumn<bool>("kept");
        QTest::newRow("name and address") << ".\tHall\tpw\t\t10.0.0.1\tH" << true;
        QTest::newRow("address only") << ".\t\t\t\t10.0.0.1\t" << true;
        QTest::newRow("name only") << ".\tHall\t\t\t\t" << true;
        QTest::newRow("blanks in both") << ".\t   \tpw\t\t  \tH" << false;
        QTest::newRow("marker, password and prefix only") << ">\t\tpw\t\t\tPREFIX" << false;
    }
    void preClean()
    {
        QFETCH(QString, row);
        QFETCH(bool, kept);
        // The heading line, the row under test, then a row named Other, which must stay last in
        // every case.
        list->setInitialValue(m_layoutList.section(u'\r', 0, 0) + u'\r' + row + QStringLiteral("\r.\tOther\t\t\t\t"));
        QVERIFY(showWide(w));
        QTest::mouseClick(w->btnZoneSavePreferences, Qt::LeftButton);
        // The row is gone from the window's list, not only from the stored text.
        QCOMPARE(list->rowCount(), kept ? 2 : 1);
        QCOMPARE(list->Cell(list->rowCount() - 1, 1), QStringLiteral("Other"));
        // Two rows stored give two carriage returns, one row gives one.
        QCOMPARE(storedListText().count(u'\r'), kept ? 2 : 1);
        QVERIFY(warnings().isEmpty());
    }

    void clearList_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("empty list") << 0;
        QTest::newRow("three rows") << 3;
    }
    void clearList()
    {
        QFETCH(int, rows);
        if (rows == 3)
            threeRows();
        else
            list->setInitialValue(m_layoutList.section(u'\r', 0, 0) + u'\r');
        QCOMPARE(list->rowCount(), rows);
        QVERIFY(showWide(w));
        w->textFieldJVCprojectorName->setText("Kept");
        QTest::mouseClick(w->btnClearProjectorList, Qt::LeftButton);
        QCOMPARE(list->rowCount(), 0);
        // Clear removes the rows but keeps the six columns.
        QCOMPARE(list->columnCount(), 6);
        QCOMPARE(w->textFieldJVCprojectorName->text(), QStringLiteral("Kept"));
        // Clearing neither changes the fields nor saves.
        QVERIFY(!QFile::exists(m_path)); // nothing saved
    }

    // A projector typed into a new row but never chosen survives Save Prefs
    // and the next start.
    void newRowSurvives()
    {
        threeRows();
        QVERIFY(showWide(w));
        clickBelowRows(list);
        QCOMPARE(list->rowCount(), 4);
        // The new row gets "." at once, while Hall keeps the mark and nothing is saved.
        QCOMPARE(list->Cell(3, 0), QStringLiteral(".")); // marked at once, not chosen
        QCOMPARE(selectColumn(list), QStringLiteral(">..."));
        QVERIFY(!QFile::exists(m_path));
        QCOMPARE(list->editedColumn(), 1); // its name cell open, not the marker
        typeAndTab(list, "Attic");
        // The password is typed from the tab onto column 2, then the click elsewhere ends the
        // edit.
        typeAndLeave(list, "pw3", w->textFieldFilePrefix);
        QCOMPARE(list->Cell(3, 1), QStringLiteral("Attic"));
        QTest::mouseClick(w->btnZoneSavePreferences, Qt::LeftButton);
        QCOMPARE(list->rowCount(), 4);
        // The list is put back to the layout before reloading, so the four rows can only come from
        // the file.
        list->setInitialValue(m_layoutList);
        appGlobals::settingsLoadandApplyFile(m_path);
        QCOMPARE(list->rowCount(), 4);
        QCOMPARE(list->Cell(3, 1), QStringLiteral("Attic"));
        QCOMPARE(list->Cell(3, 2), QStringLiteral("pw3"));
    }

    // A row added and left empty keeps its "." when the list loses the
    // focus, so it stays (and a row choice or the menu item saves it). A
    // later click on its Select cell must not choose it either: that would
    // empty the fields, point the link at "" and save over the settings.
    void emptyMarkedRowIsNotChosenLater()
    {
        threeRows();
        QVERIFY(showWide(w));
        clickBelowRows(list);
        QCOMPARE(list->rowCount(), 4);
        // The new row is left with nothing typed into it.
        typeAndLeave(list, QString(), w->textFieldFilePrefix);
        QCOMPARE(list->rowCount(), 4);
        QCOMPARE(list->Cell(3, 0), QStringLiteral("."));
        // A Select click on the empty row must change neither the mark, the fields, the link nor
        // the file.
        clickCell(list, 3, 0);
        QCOMPARE(selectColumn(list), QStringLiteral(">..."));
        QCOMPARE(w->textFieldJVCprojectorName->text(), kLayoutName);
        QCOMPARE(w->textFieldJVCprojectorIP->text(), m_layoutIP);
        QCOMPARE(vornJVCcomms::projectorAddress, QStringLiteral("192.168.0.2"));
        QVERIFY(!QFile::exists(m_path));
        // A projector typed into it is chosen as usual.
        clickCell(list, 3, 1);
        typeAndLeave(list, "Attic", w->textFieldFilePrefix);
        clickCell(list, 3, 0);
        QCOMPARE(selectColumn(list), QStringLiteral("...>"));
        QCOMPARE(w->textFieldJVCprojectorName->text(), QStringLiteral("Attic"));
        QVERIFY(QFile::exists(m_path));
    }

    // Two runs of the program: the first fills the window in and saves, the
    // second shows what it brought back.
    void restartRoundTrip()
    {
        QTemporaryDir config;
        QByteArray out;
        // The first run fills the window in by hand and saves into the temporary folder.
        QCOMPARE(runHelper(config, "first", out), 0);
        const QString file = config.filePath(prefs::kSettingsFileName);
        QCOMPARE(modeOf(file), 0600);
        // The file holds the password as typed, blanks included.
        QVERIFY(readAll(file).contains("  s3cret pw  ")); // the password in clear, as the format holds it

        QCOMPARE(runHelper(config, "second", out), 0);
        const QJsonObject o = QJsonDocument::fromJson(out).object();
        QVERIFY2(!o.isEmpty(), out.constData());
        // The second run shows the fields with their blanks kept as typed.
        QCOMPARE(o["name"].toString(), QStringLiteral("  Hall Room  "));
        QCOMPARE(o["ip"].toString(), QStringLiteral(" 10.0.0.1 "));
        QCOMPARE(o["password"].toString(), QStringLiteral("  s3cret pw  "));
        QCOMPARE(o["prefix"].toString(), QStringLiteral("HALL "));
        QVERIFY(o["verbose"].toBool());
        QVERIFY(o["sha"].toBool());
        QCOMPARE(o["title"].toString(), QStringLiteral("JVC Projector Control -   Hall Room  "));
        // The link got the values trimmed, as a load always gives them.
        QCOMPARE(o["linkAddress"].toString(), QStringLiteral("10.0.0.1"));
        QCOMPARE(o["linkPassword"].toString(), QStringLiteral("s3cret pw"));
        QVERIFY(o["linkSHA"].toBool());
        QVERIFY(o["fullscreen"].toBool());
        // The password field masks what it shows.
        QCOMPARE(o["passwordEchoMode"].toInt(), int(QLineEdit::Password));
        QCOMPARE(o["headings"].toArray().toVariantList(),
                 QVariantList({"Select", "Projector Name", "Password", "SHA", "IP", "ZoneFile Prefix"}));
        const QVariantList rows = o["rows"].toArray().toVariantList();
        QCOMPARE(rows.size(), 2);
        // Neither typed row was chosen, so both keep "."; row 0's SHA was ticked and row 1's
        // ticked and cleared again.
        QCOMPARE(rows[0].toList(), QVariantList({".", "Hall", "pw 0", "[x]", "10.0.0.1", "HALL"}));
        QCOMPARE(rows[1].toList(), QVariantList({".", "Lab", "pw 1", "[ ]", "10.0.0.2", "LAB"}));
        // The list shows the first row's password masked: four bullets for the four characters of
        // "pw 0".
        QCOMPARE(o["shownPassword"].toString(), QString(4, QChar(0x2022)));
    }

    // A projector name of 40,000 characters through a start, a save and
    // another start: whole every time.
    void longNameSurvivesRestart()
    {
        QTemporaryDir config;
        const QString longName = QStringLiteral("Hall ") + QString(40000 - 9, u'x') + QStringLiteral(" end");
        const QString file = config.filePath(prefs::kSettingsFileName);
        // A file with the 40,000-character name, fullscreen off, is written before the helper
        // starts.
        QVERIFY(writeAll(file, settingsFile(settingsChildren(true, true, "false", longName))));
        QByteArray out;
        // The save mode loads the file and saves it again, so the stored name must come back
        // whole.
        QCOMPARE(runHelper(config, "save", out), 0);
        cXML_Pref_Handler store;
        QVERIFY(store.usePreferenceFile(file) && store.useSegment("settings"));
        QCOMPARE(store.Retrieve("textFieldJVCprojectorName").toString(), longName);

        QCOMPARE(runHelper(config, "second", out), 0);
        const QJsonObject o = QJsonDocument::fromJson(out).object();
        QVERIFY2(!o.isEmpty(), out.left(200).constData());
        // Checking the length first gives a clearer failure than the whole-text compare.
        QCOMPARE(o["name"].toString().size(), 40000);
        QCOMPARE(o["name"].toString(), longName);
        QCOMPARE(o["title"].toString(), QStringLiteral("JVC Projector Control - ") + longName);
    }

    // ---- Zone files ---------------------------------------------------------------

    void suggestedNames_data()
    {
        // The suggested zone file name is the trimmed prefix, with "zones" when it is blank, then
        // the date and time and ".jvczn". Path separators and reserved characters become "_":
        // "x\y*?\"<>|\tz" has eight of them, giving x_y_______z.
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("name");
        QTest::newRow("NX9") << "NX9" << "NX9 2024-10-13 142530.jvczn";
        QTest::newRow("blanks around") << "  NX9  " << "NX9 2024-10-13 142530.jvczn";
        QTest::newRow("blanks only") << "   " << "zones 2024-10-13 142530.jvczn";
        QTest::newRow("separators and reserved") << "a/b:c" << "a_b_c 2024-10-13 142530.jvczn";
        QTest::newRow("more reserved") << "x\\y*?\"<>|\tz" << "x_y_______z 2024-10-13 142530.jvczn";
    }
    void suggestedNames()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, name);
        // A fixed moment, so the expected name can be written out in full.
        const QDateTime when(QDate(2024, 10, 13), QTime(14, 25, 30));
        QCOMPARE(zonefileio::suggestedName(prefix, when), name);
        // And as the save dialog gets it (at the time of the click).
        w->textFieldFilePrefix->setText(prefix);
        // The dialog's suggestion uses the clock, so only its prefix part is compared exactly and
        // the rest by pattern.
        w->btnZoneSave_Action();
        QCOMPARE(m_dialogs.saves.size(), 1);
        const platform::FileDialogRequest &r = m_dialogs.saves.first();
        // The prefix part is the expected name up to " 2024", escaped for the pattern.
        QVERIFY2(QRegularExpression(QRegularExpression::escape(name.left(name.indexOf(" 2024")))
                                    + " \\d{4}-\\d\\d-\\d\\d \\d{6}\\.jvczn$")
                     .match(r.suggestedName)
                     .hasMatch(),
                 qPrintable(r.suggestedName));
        QCOMPARE(r.title, QStringLiteral("Save Zone"));
        QCOMPARE(r.prompt, QStringLiteral("Save zone data in a file"));
        QCOMPARE(r.initialFolder, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        // The save dialog is given no file type filter.
        QVERIFY(r.filter == nullptr);
    }

    void zoneFilesRoundTrip()
    {
        // Points stored in records 0 and 2, so the saved package carries nonzero values.
        vornJVCcomms::ZoneDataHVatZoneXYstore(0, 5, -7, 2, 3);
        vornJVCcomms::ZoneDataHVatZoneXYstore(2, -31, 31, 10, 10);
        const QByteArray saved = vornJVCcomms::zoneDataPackageRetrieve();
        const QString path = m_files.filePath("round.jvczn");
        m_dialogs.answer = path;
        w->btnZoneSave_Action();
        // The file holds the package byte for byte.
        QCOMPARE(readAll(path), saved); // exactly the text, no line end added
        // Each block is 256 two-digit fields with 255 spaces between them, 767 characters; two
        // blocks and the carriage return between them make 1535.
        QCOMPARE(saved.size(), 1535);

        // The points are zeroed and both records trusted, so the open must bring the values back
        // and take the trust away.
        vornJVCcomms::ZoneDataHVatZoneXYstore(0, 0, 0, 2, 3);
        vornJVCcomms::ZoneDataHVatZoneXYstore(2, 0, 0, 10, 10);
        vornJVCcomms::zoneRecord(0).setSafeToSend(true);
        vornJVCcomms::zoneRecord(2).setSafeToSend(true);
        w->eventZoneDataVouched();
        // The answer still holds the saved path, so the open reads the file just written.
        QTest::mouseClick(w->btnOPEN, Qt::LeftButton);
        QCOMPARE(m_dialogs.opens.size(), 1);
        QCOMPARE(m_dialogs.opens.first().title, QStringLiteral("Open a JVC zone file"));
        QVERIFY(m_dialogs.opens.first().filter == FileTypes1::jvczn());
        QCOMPARE(vornJVCcomms::zoneDataPackageRetrieve(), saved);
        QVERIFY(!vornJVCcomms::zoneRecord(0).safeToSend());
        QVERIFY(!vornJVCcomms::zoneRecord(2).safeToSend());
        // Opening a file leaves the data untrusted, so every upload button and Save are disabled.
        for (QPushButton *b : {w->btnZoneUPLOAD, w->btnZoneSave, w->btnZoneUPLOADRED, w->btnZoneUPLOADBLUE})
            QVERIFY(!b->isEnabled());
        QCOMPARE(w->btnVouchAsSafe->text(), QStringLiteral("Vouch as Safe"));
        QVERIFY(warnings().isEmpty());
    }

    void cancelledDialogs()
    {
        // The answer was cleared in init, so both dialogs cancel.
        w->eventZoneDataVouched();
        vornJVCcomms::zoneRecord(0).setSafeToSend(true);
        const QStringList before = namesIn(m_files.path());
        w->btnZoneSave_Action();
        w->btnOPEN_Action();
        QCOMPARE(m_dialogs.saves.size(), 1);
        QCOMPARE(m_dialogs.opens.size(), 1);
        QCOMPARE(namesIn(m_files.path()), before);
        // A cancelled open leaves the trust and the enabled Save as they were.
        QVERIFY(w->btnZoneSave->isEnabled());
        QVERIFY(vornJVCcomms::zoneRecord(0).safeToSend());
        QVERIFY(warnings().isEmpty());
    }

    void openZoneFile_data()
    {
        // Each row writes a zone file, opens it and checks which blocks were taken, what was
        // warned and whether trust was lost. A block is taken when its field is valid, and a file
        // that is read at all leaves both colours untrusted.
        QTest::addColumn<QByteArray>("content"); // "<folder>" for a folder
        QTest::addColumn<bool>("redTaken");
        QTest::addColumn<bool>("blueTaken");
        QTest::addColumn<QString>("warning"); // the warning's title, or ""
        QTest::addColumn<bool>("untrusted");  // both records not safe to send afterwards
        QByteArray red;
        QByteArray blue;
        // Two valid blocks of 256 fields each, the first counting up from 00 to FF and the second
        // counting down, so each differs from the stored data.
        for (int i = 0; i < 256; ++i) {
            red += (i ? " " : "") + QByteArray::number(i, 16).rightJustified(2, '0').toUpper();
            blue += (i ? " " : "") + QByteArray::number(255 - i, 16).rightJustified(2, '0').toUpper();
        }
        QTest::newRow("valid") << red + '\r' + blue << true << true << "" << true;
        QTest::newRow("CR LF between the fields and at the end") << red + "\r\n" + blue + "\r\n" << true << true << ""
                                                                 << true;
        QTest::newRow("one block") << red << true << false << "Zone File Partly Opened" << true;
        // Cutting the last three characters drops the blue block's last field, leaving 255, so
        // only red is taken.
        QTest::newRow("one bad field") << red + '\r' + blue.left(blue.size() - 3) << true << false
                                       << "Zone File Partly Opened" << true;
        // An invalid first field makes the red block the one not taken.
        QTest::newRow("red bad") << "ZZ" + red.mid(2) + '\r' + blue << false << true << "Zone File Partly Opened" << true;
        // A text with no valid field changes no zone value but leaves both
        // colours untrusted, like every zone file opened.
        QTest::newRow("no valid field") << QByteArray("hello\rworld") << false << false << "Zone File Not Opened" << true;
        QTest::newRow("empty file") << QByteArray() << false << false << "Zone File Not Opened" << true;
        // A file that is not read at all changes nothing, trust included.
        QTest::newRow("65 KiB") << red + '\r' + blue + QByteArray(65 * 1024, ' ') << false << false
                                << "Zone File Not Opened" << false;
        QTest::newRow("a folder") << QByteArray("<folder>") << false << false << "Zone File Not Opened" << false;
    }
    void openZoneFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, redTaken);
        QFETCH(bool, blueTaken);
        QFETCH(QString, warning);
        QFETCH(bool, untrusted);
        // A file named after the row, so the rows never open each other's files.
        const QString path = m_files.filePath(QStringLiteral("open %1.jvczn").arg(QTest::currentDataTag()));
        if (content == "<folder>")
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(writeAll(path, content));
        // Both records get a nonzero point and trust, so a taken block and lost trust both show.
        vornJVCcomms::ZoneDataHVatZoneXYstore(0, 1, 1, 0, 0);
        vornJVCcomms::ZoneDataHVatZoneXYstore(2, 2, 2, 0, 0);
        vornJVCcomms::zoneRecord(0).setSafeToSend(true);
        vornJVCcomms::zoneRecord(2).setSafeToSend(true);
        w->eventZoneDataVouched();
        const QByteArray redBefore = vornJVCcomms::zoneRecord(0).stringOfBlock();
        const QByteArray blueBefore = vornJVCcomms::zoneRecord(2).stringOfBlock();
        m_dialogs.answer = path;
        w->btnOPEN_Action();
        // A block counts as taken when its stored text changed.
        QCOMPARE(vornJVCcomms::zoneRecord(0).stringOfBlock() != redBefore, redTaken);
        QCOMPARE(vornJVCcomms::zoneRecord(2).stringOfBlock() != blueBefore, blueTaken);
        const bool opened = redTaken || blueTaken;
        QCOMPARE(vornJVCcomms::zoneRecord(0).safeToSend(), !untrusted);
        QCOMPARE(vornJVCcomms::zoneRecord(2).safeToSend(), !untrusted);
        QCOMPARE(w->btnZoneSave->isEnabled(), !untrusted);
        QCOMPARE(w->btnVouchAsSafe->text(), untrusted ? QStringLiteral("Vouch as Safe") : QStringLiteral("Trusted Data"));
        if (warning.isEmpty()) {
            QVERIFY(warnings().isEmpty());
        } else {
            QCOMPARE(warnings().size(), 1);
            QVERIFY2(warnings().first().startsWith(warning + u'\n'), qPrintable(warnings().first()));
            // A partial open names the colour whose data were not taken.
            if (opened)
                QVERIFY(warnings().first().contains(redTaken ? "The blue zone data were not taken" : "The red zone data were not taken"));
        }
    }

    void failedZoneSaveKeepsTheOldFile()
    {
        const QString path = m_files.filePath("kept.jvczn");
        QVERIFY(writeAll(path, "old zone file"));
        const QStringList before = namesIn(m_files.path());
        // The save fails just before the new file would replace the old one.
        zonefileio::testing::failBeforeCommit = true;
        m_dialogs.answer = path;
        w->btnZoneSave_Action();
        QCOMPARE(readAll(path), QByteArray("old zone file"));
        // The folder lists the same names, so no partial or temporary file is left.
        QCOMPARE(namesIn(m_files.path()), before); // no partial file left
        QCOMPARE(warnings().size(), 1);
        QVERIFY(warnings().first().startsWith("Zone File Not Saved\n"));
        QVERIFY(logOf(w).contains("Zone file not saved"));
        // Into a folder that does not exist: nothing is made, the user is told.
        zonefileio::testing::failBeforeCommit = false;
        // kept.jvczn is a file, so a path inside it cannot be created.
        m_dialogs.answer = m_files.filePath("kept.jvczn/inside.jvczn");
        w->btnZoneSave_Action();
        QCOMPARE(warnings().size(), 2);
    }
};

TESSIVAR_APP_TEST_MAIN(TstSettings)
#include "tst_settings.moc"

/*
 * Tests the preferences store from every side: character escaping and number reading, typed values
 * through Store, the file and Retrieve, list boxes, file and segment handling, file replacement,
 * lock-file judgement across processes, and the time-limited critical section. init gives each
 * test a fresh temporary folder, with m_path the settings file inside it, and both init and
 * cleanup clear the save-step hook, so a failure injected by one test never reaches the next.
 * Tests that need a second process start the helper program at PREFS_HELPER_PATH in a named mode,
 * read a ready line from its output, and close its input to let it end. The sample namespace
 * supplies the whole versions "A" and "B", and versionOf checks that a file holds exactly one of
 * them.
 */
#include "prefs/appsettings.h"
#include "prefs/criticalsection.h"
#include "prefs/preflistbox.h"
#include "prefs/prefvalues.h"
#include "prefs/safereplace.h"
#include "prefs/xmlprefhandler.h"
#include "filehelpers.h"
#include "prefs_sample.h"

#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <limits>
#include <optional>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <time.h>
#include <unistd.h>

// Registers the list table with the meta-type system so that listBoxText_data can put it in a
// QTest data column and listBoxText can take it back out with QFETCH.
Q_DECLARE_METATYPE(cPrefListTable)

namespace {

// The settings file name contains a blank. The temporary-name rows and every namesIn comparison
// expect exactly this name, so changing it changes what those tests expect.
const QString kSettingsName = QStringLiteral("Tessivar Settings.xml");

using testfiles::modeOf;
using testfiles::readAll;
using testfiles::writeAll;

// A settings file holding one "settings" segment with these children.
QByteArray settingsFile(const QByteArray &children)
{
    // The children go inside a single settings segment under root, after a declaration with
    // encoding. This gives readers, badFiles and the other tests a file that usePreferenceFile
    // accepts and useSegment("settings") can enter.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n  <settings>\n    " + children
        + "\n  </settings>\n</root>\n";
}

// Lists plain files, hidden and system ones included, sorted by name. A comparison against a
// one-name list therefore catches any temporary, lock or ".rmlock" file left beside the settings
// file. Folders are not listed.
QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Lines of a text, so that a failed comparison shows the line that differs.
QStringList lines(const QByteArray &text) { return QString::fromUtf8(text).split(u'\n'); }

// PREFS_HELPER_PATH is a macro defined at build time that holds the path of the helper program.
QString helperPath() { return QStringLiteral(PREFS_HELPER_PATH); }

// Starts the helper in a mode that reports with one line once it is ready
// and then waits for its input to end; answers whether that line came.
bool startWaitingHelper(QProcess &helper, const QString &mode, const QString &path, const QByteArray &readyLine)
{
    // The two "-" arguments fill the third and fourth places, where the crash and save modes take
    // a tag and a number.
    helper.start(helperPath(), {mode, path, "-", "-"});
    // Waits up to 30 s for the first output. Any line other than readyLine, or no output at all,
    // gives false, and the caller's QVERIFY then fails.
    return helper.waitForReadyRead(30000) && helper.readLine().trimmed() == readyLine;
}

// The same, started from a copy of the helper named like this test program
// (in folder): a process of this very program, as far as lock files go.
bool startAsThisProgram(QProcess &helper, const QString &folder, const QString &mode, const QString &path,
                        const QByteArray &readyLine)
{
    // The copy takes the last path section of this test program's own file name and lives in
    // folder. The program-name line of a lock file written by the copy therefore matches this
    // program's, as in the ThisProgram rows of lockJudgement.
    const QString copy = folder + u'/' + QCoreApplication::applicationFilePath().section(u'/', -1);
    // The copy is made only once per folder. Owner read, write and execute rights are needed to
    // start it. A failed copy or a failed permission change gives false before anything is
    // started.
    if (!QFile::exists(copy)
        && (!QFile::copy(helperPath(), copy)
            || !QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)))
        return false;
    // Same arguments and ready-line handshake as startWaitingHelper, but the copy is started
    // instead of the helper itself.
    helper.start(copy, {mode, path, "-", "-"});
    return helper.waitForReadyRead(30000) && helper.readLine().trimmed() == readyLine;
}

// The id of a process that has ended (the helper, run with bad arguments).
qint64 deadProcessId()
{
    QProcess helper;
    // With no arguments the helper ends on its own, so the number read below belongs to a process
    // that is gone by the time it is returned.
    helper.start(helperPath(), {});
    helper.waitForStarted();
    // Read before waitForFinished, because QProcess reports 0 as the process id once the process
    // is no longer running.
    const qint64 pid = helper.processId();
    helper.waitForFinished();
    return pid;
}

// Whom a lock file names (lockJudgement).
enum class Named { ThisProgram, AnotherProgram, ReusedByAnotherProgram, AnotherHost, Nobody, GoneProcess };

// The state letter of a process ('T': stopped), or 0.
char processState(qint64 pid)
{
    // The stat line reads "pid (name) state ...". Because the name may itself contain blanks or
    // ')', the state letter is found after the last ')'.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // When the process is gone its /proc entry is gone too, so the answer is 0.
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    // Example: for "812 (tst prefs) T 1 ..." the last ')' sits at index k, and index k+2, just
    // past ") ", holds 'T'. A text too short to hold a letter there gives 0.
    return close >= 0 && close + 2 < text.size() ? text.at(close + 2) : 0;
}


// What stands at the lock path in lockThatCannotBeHad.
enum class LockPath { Folder, DanglingLink, Pipe, Unreadable, LeftInReadOnlyFolder, Held };

// While it lives, a folder is read-only and this process may not read a
// file in it that nobody may read. Root is stopped by no permission, so a
// test run as root works meanwhile under the effective user id of "nobody"
// (the folder and its files stay root's). ok() says whether that could be
// set up.
class WithoutRights
{
public:
    // m_folder keeps the encoded path for both the chmod calls and the restoring destructor.
    explicit WithoutRights(const QString &folder) : m_folder(QFile::encodeName(folder))
    {
        // Mode 0555 takes write permission from everyone, so no file can be made, renamed or
        // removed in the folder. m_ok stays false if chmod fails.
        m_ok = ::chmod(m_folder.constData(), 0555) == 0;
        // Only root needs the switch, because root ignores the permissions just set. The real user
        // id stays root, which is what lets the destructor switch back with seteuid(0).
        if (m_ok && ::geteuid() == 0) {
            const struct passwd *nobody = ::getpwnam("nobody");
            // Falls back to 65534 when no "nobody" account exists. The single seteuid result sets
            // both m_ok and m_asNobody, so the destructor switches back only when the switch
            // happened.
            m_ok = m_asNobody = ::seteuid(nobody ? nobody->pw_uid : 65534) == 0;
        }
    }
    // The order matters: the root user id comes back first, because as "nobody" the chmod of
    // root's folder would fail. Only then does the folder get its owner rights (0700) back.
    ~WithoutRights()
    {
        if (m_asNobody)
            ::seteuid(0);
        ::chmod(m_folder.constData(), 0700);
    }
    // Copying is refused, because two objects would each restore the user id and folder mode.
    WithoutRights(const WithoutRights &) = delete;
    WithoutRights &operator=(const WithoutRights &) = delete;
    // When this is false the caller skips the test; the destructor still restores whatever was
    // changed.
    bool ok() const { return m_ok; }

private:
    // Encoded with QFile::encodeName so the POSIX calls get the file-system form of the path.
    QByteArray m_folder;
    bool m_ok = false;
    // True only while the effective user id is "nobody". The destructor reads it to decide whether
    // to return to root.
    bool m_asNobody = false;
};

// Runs work on a thread of its own and answers whether it returned within a
// bound far beyond any wait of a save: it only tells a save that blocks
// from one that returns. Work that did not return is set free by unblock,
// again and again (it may block anew), until it has returned.
bool returnsAtAll(const std::function<void()> &work, const std::function<void()> &unblock)
{
    // The promise is set only after work returns, so the future tells whether work has finished.
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    // The worker captures by reference. That is possible only because join below runs before any
    // captured local goes out of scope, whichever way the wait ends.
    std::thread worker([&] {
        work();
        done.set_value();
    });
    // The 20 s bound is far beyond any wait a save makes, so crossing it means work blocked rather
    // than waited.
    const bool returned = finished.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    // After a timely return the zero-length wait is ready at once and unblock never runs.
    // Otherwise unblock is called every 50 ms until work finishes, because a blocked open may
    // block again after one release.
    while (finished.wait_for(std::chrono::milliseconds(returned ? 0 : 50)) != std::future_status::ready)
        unblock();
    // Joining is required: destroying a joinable std::thread ends the program.
    worker.join();
    return returned;
}
} // namespace

// Qt Test runs each private slot below as a test, with init before and cleanup after each one.
// Every slot ending in _data supplies rows for the slot of the same name without the suffix.
class TstPrefs : public QObject
{
    Q_OBJECT

private:
    // Made anew in init and deleted in cleanup, so every test starts in an empty folder and the
    // folder's contents are removed afterwards.
    QTemporaryDir *m_dir = nullptr;
    // The settings file inside m_dir. init sets it, and most tests read and write only this path.
    QString m_path;

    // Stores a value in a new file, writes it, and reads it back in a second store.
    QVariant roundTrip(const QVariant &value, bool &found)
    {
        // A separate writer and reader make the value come back through the file rather than from
        // the document in memory.
        cXML_Pref_Handler writer;
        // Each failure returns its own marker text, so QCOMPARE against the expected value fails
        // and shows where the trip stopped. found is left untouched on these paths.
        if (!writer.usePreferenceFile(m_path) || !writer.useSegment_Create_if_needed("settings"))
            return QVariant("<no segment>");
        writer.Store("value", value);
        if (!writer.writePreferenceFile())
            return QVariant("<not written>");
        cXML_Pref_Handler reader;
        if (!reader.usePreferenceFile(m_path) || !reader.useSegment("settings"))
            return QVariant("<not read>");
        // Reset just before Retrieve, so the answer shows whether Retrieve itself set it.
        found = false;
        return reader.Retrieve("value", found);
    }

    // Loads a file with the given settings children and retrieves one key.
    QVariant retrieveFrom(const QByteArray &children, const QString &key, bool &found)
    {
        // The file is overwritten every call, so each data row reads only its own element.
        writeAll(m_path, settingsFile(children));
        cXML_Pref_Handler store;
        if (!store.usePreferenceFile(m_path) || !store.useSegment("settings"))
            return QVariant("<not read>");
        // Reset here as in roundTrip; callers that preset found to the opposite of the expectation
        // can therefore tell whether Retrieve changed it.
        found = false;
        return store.Retrieve(key, found);
    }

private slots:
    void init()
    {
        // A new temporary folder per test keeps leftovers of one test out of the namesIn checks of
        // the next.
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        m_path = m_dir->filePath(kSettingsName);
        // A hook left by an earlier test that failed would otherwise throw inside this test's
        // saves.
        prefs::testing::setSaveStepHook({});
    }
    void cleanup()
    {
        // Cleared again here, because a test that fails between installing a hook and clearing it
        // returns early.
        prefs::testing::setSaveStepHook({});
        // Deleting the QTemporaryDir removes the folder with everything the test left in it.
        delete m_dir;
        m_dir = nullptr;
    }

    // ---- Escaping and numbers ------------------------------------------------

    void escaping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        // Characters below 32 or above 127, and '<', '&' and '"', become decimal references. The
        // first row shows this for markup and an accented letter.
        QTest::newRow("markup and accent") << QString("5 < 6 & \u00e9") << QString("5 &#60; 6 &#38; &#233;");
        QTest::newRow("tab cr lf") << QString("a\tb\rc\nd") << QString("a&#9;b&#13;c&#10;d");
        // The apostrophe and character 127 are written as they are, so only the characters named
        // above are escaped.
        QTest::newRow("apostrophe and 127 kept") << QString("it's\x7f") << QString("it's\x7f");
        QTest::newRow("quotation mark") << QString("say \"hi\"") << QString("say &#34;hi&#34;");
        // A character above U+FFFF, held in two UTF-16 units, becomes one reference to its code
        // point, not two references to surrogates.
        QTest::newRow("above U+FFFF") << QString::fromUtf8("\xF0\x9F\x98\x80!") << QString("&#128512;!");
        // NUL is escaped like any other control character, so it survives the round trip too.
        QTest::newRow("NUL") << QString(QChar(0)) << QString("&#0;");
        QTest::newRow("empty") << QString() << QString();
    }
    void escaping()
    {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        // Checks both directions, so each row proves that decoding undoes encoding.
        QCOMPARE(prefs::safeXMLStringEncode(text), escaped);
        QCOMPARE(prefs::safeXMLStringDecode(escaped), text);
    }

    void decoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decoded");
        // A reference needs "&#", a leading number and a closing ';'. A bare '&' stays as it is.
        QTest::newRow("bare ampersand") << "a&b" << "a&b";
        QTest::newRow("code") << "&#65;" << "A";
        // No digits between "&#" and ';' leaves the text unchanged.
        QTest::newRow("no digits") << "&#;" << "&#;";
        QTest::newRow("no semicolon") << "x&#12" << "x&#12";
        // The rows expect "&&#38;" to stay whole, even though it ends in a complete reference.
        QTest::newRow("double ampersand") << "&&#38;" << "&&#38;";
        QTest::newRow("ampersand last") << "a&" << "a&";
        // The text before ';' is read by its leading number: "66.9" gives 66, the letter 'B'.
        // Likewise "+65" and "65 x" give 65, 'A'.
        QTest::newRow("fraction cut") << "&#66.9;" << "B";
        QTest::newRow("sign read as a number") << "&#+65;" << "A";
        QTest::newRow("digits then other text") << "&#65 x;" << "A";
        // No leading number means no reference, so "x41" is left as written.
        QTest::newRow("not a number") << "&#x41;" << "&#x41;";
        // 1114112 is one past the largest code point, so the reference stays as text.
        QTest::newRow("beyond Unicode") << "&#1114112;" << "&#1114112;";
        // A lone surrogate is decoded into its single UTF-16 unit. This is what lets
        // escapingRoundTripsEveryCharacter bring lone surrogates back.
        QTest::newRow("lone surrogate") << "&#55357;" << QString(QChar(0xD83D));
        // The byte-order mark is a character like any other here, both in the middle and at the
        // start.
        QTest::newRow("byte-order mark kept") << "a&#65279;b" << QString("a") + QChar(0xFEFF) + "b";
        QTest::newRow("byte-order mark first") << "&#65279;" << QString(QChar(0xFEFF));
        // Runs of unterminated "&#" groups are all kept as text.
        QTest::newRow("many unterminated groups") << "&#1&#2&#&#3x&y" << "&#1&#2&#&#3x&y";
        // A terminated reference is still decoded when an unterminated one follows it.
        QTest::newRow("terminated then unterminated") << "&#65;&#66" << "A&#66";
    }
    void decoding()
    {
        QFETCH(QString, text);
        QFETCH(QString, decoded);
        QCOMPARE(prefs::safeXMLStringDecode(text), decoded);
    }

    void escapingRoundTripsEveryCharacter()
    {
        QString all;
        // Every UTF-16 unit from 0 to 0x2FFF, NUL and all control characters included.
        for (uint c = 0; c < 0x3000; ++c)
            all += QChar(char16_t(c));
        // Adds a lone low surrogate, a complete pair and a lone high surrogate at the very end,
        // where no low half can follow it.
        all += QChar(0xDC00) + QString::fromUtf8("\xF0\x9F\x98\x80") + QChar(0xD800);
        const QString escaped = prefs::safeXMLStringEncode(all);
        for (QChar c : escaped)
            QVERIFY(c.unicode() >= 32 && c.unicode() <= 127 && c != u'"' && c != u'<' && c != u'>');
        // Equality shows that the lone surrogates come back as the same units.
        QCOMPARE(prefs::safeXMLStringDecode(escaped), all);
    }

    void everyCodePointDecodesAsStored()
    {
        QString all;
        // Roughly 1.1 million code points, each built in UTF-16 below. 0 is left out here because
        // the NUL row of escaping covers it.
        for (char32_t c = 1; c <= 0x10FFFF; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue; // surrogates are no characters of their own (see escapingRoundTripsEveryCharacter)
            // Code points above U+FFFF are added as a high and a low surrogate, so the string
            // holds whole characters only.
            if (QChar::requiresSurrogates(c)) {
                all += QChar(QChar::highSurrogate(c));
                all += QChar(QChar::lowSurrogate(c));
            } else {
                all += QChar(char16_t(c));
            }
        }
        QCOMPARE(prefs::safeXMLStringDecode(prefs::safeXMLStringEncode(all)), all);
    }

    // One character between two letters, through Store, the file and Retrieve.
    void codePointsThroughTheFile_data()
    {
        QTest::addColumn<uint>("code");
        // Control characters, tab, line feed, carriage return, 127, the byte-order mark, the
        // non-character U+FFFE, and the first and last code points above U+FFFF.
        for (uint code : {1u, 9u, 10u, 13u, 31u, 127u, 0xFEFFu, 0xFFFEu, 0x10000u, 0x10FFFFu})
            QTest::newRow(qPrintable(QStringLiteral("U+%1").arg(code, 4, 16, QChar(u'0')).toUpper())) << code;
    }
    void codePointsThroughTheFile()
    {
        QFETCH(uint, code);
        const char32_t c = code;
        QString character;
        // Characters above U+FFFF need a surrogate pair; the rest fit in one QChar.
        if (QChar::requiresSurrogates(c))
            character = QString(QChar(QChar::highSurrogate(c))) + QChar(QChar::lowSurrogate(c));
        else
            character = QChar(char16_t(c));
        // Letters on both sides show that the character neither merges with nor drops its
        // neighbours.
        const QString text = QStringLiteral("a") + character + QStringLiteral("b");
        {
            // At once, from the document in memory.
            cXML_Pref_Handler store;
            // Retrieve straight after Store reads the document in memory, before any file exists.
            QVERIFY(store.usePreferenceFile(m_path));
            QVERIFY(store.useSegment_Create_if_needed("settings"));
            store.Store("Name", text);
            QCOMPARE(store.Retrieve("Name").toString(), text);
        }
        bool found = false;
        // A second trip goes through the file, using a writer and a separate reader.
        QCOMPARE(roundTrip(text, found).toString(), text);
        QVERIFY(found);
        // Character 127 is written as itself, so only the other codes are looked for as
        // references.
        if (code != 127) // 127 stands for itself
            QVERIFY(readAll(m_path).contains(QStringLiteral("a&amp;#%1;b").arg(code).toLatin1()));
    }

    void leadingInteger_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value");
        // Fractions are cut toward zero: 12.9 gives 12, -12.9 gives -12, -0.5 gives 0.
        QTest::newRow("fraction") << "12.9" << qint64(12);
        QTest::newRow("negative fraction") << "-12.9" << qint64(-12);
        QTest::newRow("minus half") << "-0.5" << qint64(0);
        QTest::newRow("letters") << "abc" << qint64(0);
        // A leading blank is skipped and the text after the number is ignored.
        QTest::newRow("blank and tail") << " 7x" << qint64(7);
        // An exponent counts, so "1e3" gives 1000.
        QTest::newRow("exponent") << "1e3" << qint64(1000);
        QTest::newRow("max") << "9223372036854775807" << std::numeric_limits<qint64>::max();
        QTest::newRow("min") << "-9223372036854775808" << std::numeric_limits<qint64>::min();
        // Values beyond the 64-bit range are clamped to the nearest limit instead of wrapping. A
        // huge exponent is clamped the same way.
        QTest::newRow("too big") << "99999999999999999999" << std::numeric_limits<qint64>::max();
        QTest::newRow("too small") << "-99999999999999999999" << std::numeric_limits<qint64>::min();
        QTest::newRow("huge exponent") << "1e300" << std::numeric_limits<qint64>::max();
    }
    void leadingInteger()
    {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        QCOMPARE(prefs::readLeadingInteger(text), value);
    }

    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // The longest leading number is read, exponent included: "1.5e2kg" gives 150.
        QTest::newRow("exponent") << "1.5e2kg" << 150.0;
        QTest::newRow("no integer part") << "-.5" << -0.5;
        // A point alone, or an exponent with no digits before it, gives 0.
        QTest::newRow("point alone") << "." << 0.0;
        QTest::newRow("exponent alone") << "e5" << 0.0;
        // An exponent with no digits after it is dropped, leaving the 2.
        QTest::newRow("dangling exponent") << "2e" << 2.0;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(prefs::readLeadingNumber(text), value);
    }

    void doubleText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // The stored text is the value times 100000, rounded: 1.5 gives 150000 and -2.25 gives
        // -225000.
        QTest::newRow("1.5") << 1.5 << "150000";
        QTest::newRow("-2.25") << -2.25 << "-225000";
        // 0.000004 times 100000 is 0.4, which rounds to 0. This is why the "tiny double" row of
        // roundTrips comes back as 0.0.
        QTest::newRow("too small") << 0.000004 << "0";
        // -0.000005 times 100000 is -0.5, and rounding half away from zero gives -1.
        QTest::newRow("half away from zero") << -0.000005 << "-1";
        // NaN gives 0, while infinity is clamped to the largest 64-bit integer.
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << "0";
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "9223372036854775807";
    }
    void doubleText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(prefs::doubleValueText(value), text);
    }

    // ---- Typed values ---------------------------------------------------------

    void roundTrips_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<bool>("expectFound");
        const QString emoji = QString::fromUtf8("Proj \xF0\x9F\x93\xBD \xF0\x9D\x84\x9E");
        // A nil value is stored and found, and comes back as an invalid QVariant.
        QTest::newRow("nil") << QVariant() << QVariant() << true;
        QTest::newRow("true") << QVariant(true) << QVariant(true) << true;
        QTest::newRow("false") << QVariant(false) << QVariant(false) << true;
        // Integers come back as qint64 whatever their width was when stored. The typeId comparison
        // in roundTrips checks this.
        QTest::newRow("int") << QVariant(-42) << QVariant(qint64(-42)) << true;
        QTest::newRow("int64 max") << QVariant(std::numeric_limits<qint64>::max())
                                   << QVariant(std::numeric_limits<qint64>::max()) << true;
        QTest::newRow("int64 min") << QVariant(std::numeric_limits<qint64>::min())
                                   << QVariant(std::numeric_limits<qint64>::min()) << true;
        QTest::newRow("double") << QVariant(1.5) << QVariant(1.5) << true;
        QTest::newRow("negative double") << QVariant(-2.25) << QVariant(-2.25) << true;
        // Lost below the 1/100000 step of the double format (see doubleText).
        QTest::newRow("tiny double") << QVariant(0.000004) << QVariant(0.0) << true;
        // A float comes back as a double.
        QTest::newRow("float") << QVariant(0.25f) << QVariant(0.25) << true;
        QTest::newRow("text") << QVariant(QString("5 < 6 & \u00e9")) << QVariant(QString("5 < 6 & \u00e9")) << true;
        // Texts made only of blanks, or padded with blanks, come back unchanged, so nothing is
        // trimmed.
        QTest::newRow("only blanks") << QVariant(QString("   ")) << QVariant(QString("   ")) << true;
        QTest::newRow("blanks around") << QVariant(QString("  pw  ")) << QVariant(QString("  pw  ")) << true;
        QTest::newRow("above U+FFFF") << QVariant(emoji) << QVariant(emoji) << true;
        QTest::newRow("controls") << QVariant(QString("a\tb\rc\nd\x01")) << QVariant(QString("a\tb\rc\nd\x01")) << true;
        // Empty text comes back as empty text, but found is false because the element holds no
        // text.
        QTest::newRow("empty text") << QVariant(QString("")) << QVariant(QString("")) << false;
        // Bytes include NUL, 0xFF, CR, LF, '<' and '&', and all six come back.
        QTest::newRow("bytes") << QVariant(QByteArray("\x00\xff\r\n<&", 6)) << QVariant(QByteArray("\x00\xff\r\n<&", 6))
                               << true;
        QTest::newRow("colour") << QVariant(QColor(10, 20, 30)) << QVariant(QColor(10, 20, 30)) << true;
        // Colours keep only red, green and blue; the alpha channel is lost.
        QTest::newRow("colour alpha dropped") << QVariant(QColor(1, 2, 3, 4)) << QVariant(QColor(1, 2, 3)) << true;
    }
    void roundTrips()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        QFETCH(bool, expectFound);
        // Preset to the opposite of what the row expects, so a Retrieve that never sets found
        // fails the comparison.
        bool found = !expectFound;
        const QVariant back = roundTrip(value, found);
        QCOMPARE(back, expected);
        // Compared separately because QVariant equality can convert between types, for example a
        // qint64 and an int of equal value.
        QCOMPARE(back.typeId(), expected.typeId());
        QCOMPARE(found, expectFound);
    }

    void pictureRoundTrip()
    {
        QImage picture(7, 5, QImage::Format_ARGB32);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 7; ++x)
                picture.setPixel(x, y, qRgba(x * 30, y * 50, 255 - x * y, 255));
        }
        // Transparency is flattened onto white. A fully transparent pixel therefore comes back as
        // white.
        picture.setPixel(0, 0, qRgba(0, 0, 0, 0));     // transparent: white
        // Half alpha over white: red 100*128/255 + 255*(255-128)/255 gives 50 + 127 = 177, and
        // green and blue give 0 + 127 = 127, matching the check below.
        picture.setPixel(1, 0, qRgba(100, 0, 0, 128)); // half over white
        bool found = false;
        const QImage back = roundTrip(picture, found).value<QImage>();
        QVERIFY(found);
        QCOMPARE(back.size(), QSize(7, 5));
        QCOMPARE(back.pixel(0, 0), qRgb(255, 255, 255));
        QCOMPARE(back.pixel(1, 0), qRgb(177, 127, 127));
        for (int y = 1; y < 5; ++y) {
            for (int x = 0; x < 7; ++x)
                QCOMPARE(back.pixel(x, y), picture.pixel(x, y));
        }
    }

    void pictureText()
    {
        QImage picture(2, 1, QImage::Format_RGB32);
        picture.setPixel(0, 0, qRgb(255, 0, 0));
        picture.setPixel(1, 0, qRgb(0, 0, 255));
        const QString text = prefs::PictureToString(picture);
        // The text is base64 of "width\rheight\rRGB\r" followed by three raw bytes per pixel: ff
        // 00 00 for red and 00 00 ff for blue. That is 8 header bytes plus 6, 14 in all.
        QCOMPARE(QByteArray::fromBase64(text.toLatin1()), QByteArray("2\r1\rRGB\r\xff\0\0\0\0\xff", 14));
        const QImage back = prefs::StringToPicture(text);
        QCOMPARE(back.size(), QSize(2, 1));
        QCOMPARE(back.pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(back.pixel(1, 0), qRgb(0, 0, 255));
        // A null picture is stored as empty text.
        QCOMPARE(prefs::PictureToString(QImage()), QString());
    }

    void pictureBounds_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("accepted");
        // Widths and heights must be positive.
        QTest::newRow("width 0") << QByteArray("0\r1\rRGB\r\1\2\3") << false;
        QTest::newRow("negative") << QByteArray("-1\r1\rRGB\r\1\2\3") << false;
        // 16384 is the widest accepted width; one more is refused.
        QTest::newRow("too wide") << QByteArray("16385\r1\rRGB\r") + QByteArray(16385 * 3, 'x') << false;
        QTest::newRow("widest") << QByteArray("16384\r1\rRGB\r") + QByteArray(16384 * 3, 'x') << true;
        // A size that needs far more bytes than the payload holds is refused. The check below
        // shows the picture-making function also refuses a width of 16385.
        QTest::newRow("huge, tiny payload") << QByteArray("16384\r16384\rRGB\r\1\2\3") << false;
        // The payload must hold width*height*3 bytes. Here 2*1*3 = 6 are needed and only 5 are
        // given.
        QTest::newRow("one byte short") << QByteArray("2\r1\rRGB\r\1\2\3\4\5") << false;
        // Bytes beyond width*height*3 are ignored.
        QTest::newRow("extra bytes ignored") << QByteArray("1\r1\rRGB\r\1\2\3\4") << true;
        QTest::newRow("no third line") << QByteArray("1\r1\rRGB") << false;
    }
    void pictureBounds()
    {
        QFETCH(QByteArray, payload);
        QFETCH(bool, accepted);
        bool found = false;
        // found stays true even for a refused picture, because the element has text. The refusal
        // shows only as an invalid value.
        const QVariant v = retrieveFrom("<p type=\"picture\">" + payload.toBase64() + "</p>", "p", found);
        QVERIFY(found);
        QCOMPARE(v.isValid(), accepted);
        QCOMPARE(prefs::newPictureSafely(16385, 1, 32).isNull(), true);
    }

    void readers_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<bool>("expectFound");
        // Integer text is read by its leading number, as in leadingInteger.
        QTest::newRow("integer 12.9") << QByteArray("<v type=\"integer\">12.9</v>") << QVariant(qint64(12)) << true;
        QTest::newRow("integer -12.9") << QByteArray("<v type=\"integer\">-12.9</v>") << QVariant(qint64(-12)) << true;
        QTest::newRow("integer abc") << QByteArray("<v type=\"integer\">abc</v>") << QVariant(qint64(0)) << true;
        // An empty element gives 0 of the element's type, with found false.
        QTest::newRow("integer empty") << QByteArray("<v type=\"integer\"></v>") << QVariant(qint64(0)) << false;
        QTest::newRow("double abc") << QByteArray("<v type=\"double\">abc</v>") << QVariant(0.0) << true;
        // An empty double element is expected to give a qint64 0, with found false.
        QTest::newRow("double empty") << QByteArray("<v type=\"double\"/>") << QVariant(qint64(0)) << false;
        // Type tags and "true" are matched in any case. Any other boolean text, "yes" included, is
        // false.
        QTest::newRow("boolean TRUE") << QByteArray("<v type=\"boolean\">TRUE</v>") << QVariant(true) << true;
        QTest::newRow("Boolean tag") << QByteArray("<v type=\"Boolean\">True</v>") << QVariant(true) << true;
        QTest::newRow("boolean yes") << QByteArray("<v type=\"boolean\">yes</v>") << QVariant(false) << true;
        QTest::newRow("boolean empty") << QByteArray("<v type=\"boolean\"></v>") << QVariant(false) << false;
        // Colour fields are tab-separated; a missing field is 0.
        QTest::newRow("colour two fields") << QByteArray("<v type=\"color\">10\t20</v>") << QVariant(QColor(10, 20, 0))
                                           << true;
        // Fields are clamped to 0..255 and cut to whole numbers: 300 gives 255, -5 gives 0, 7.9
        // gives 7.
        QTest::newRow("colour clamped") << QByteArray("<v type=\"color\">300\t-5\t7.9</v>") << QVariant(QColor(255, 0, 7))
                                        << true;
        // An empty colour element gives light grey (235, 235, 235), with found false.
        QTest::newRow("colour empty") << QByteArray("<v type=\"color\"/>") << QVariant(QColor(235, 235, 235)) << false;
        // String elements decode the references left after XML unescaping; the extra attributes
        // change nothing.
        QTest::newRow("STRING tag") << QByteArray("<v type=\"STRING\" base=\"256\">a&amp;#9;b</v>")
                                    << QVariant(QString("a\tb")) << true;
        QTest::newRow("string no attributes") << QByteArray("<v type=\"string\">x</v>") << QVariant(QString("x")) << true;
        QTest::newRow("Listbox tag") << QByteArray("<v type=\"Listbox\">a&amp;#13;b</v>") << QVariant(QString("a\rb"))
                                     << true;
        // nil gives an invalid value with found true, whatever text the element holds.
        QTest::newRow("nil") << QByteArray("<v type=\"nil\">whatever</v>") << QVariant() << true;
        QTest::newRow("nil empty") << QByteArray("<v type=\"nil\"/>") << QVariant() << true;
        QTest::newRow("listbox empty") << QByteArray("<v type=\"listbox\"/>") << QVariant(QString("")) << false;
        QTest::newRow("binary_string empty") << QByteArray("<v type=\"binary_string\"/>") << QVariant(QString(""))
                                             << false;
        QTest::newRow("picture empty") << QByteArray("<v type=\"picture\"/>") << QVariant() << false;
        // An unknown type tag, or no type at all, is treated like a missing key: an invalid value
        // with found false.
        QTest::newRow("unknown tag") << QByteArray("<v type=\"date\">2024</v>") << QVariant() << false;
        QTest::newRow("no type") << QByteArray("<v>12</v>") << QVariant() << false;
        QTest::newRow("missing key") << QByteArray("<w type=\"integer\">1</w>") << QVariant() << false;
        // An untyped element of the same name is passed over, and the first typed one is read.
        QTest::newRow("typed after untyped") << QByteArray("<v>1</v><v type=\"integer\">2</v>") << QVariant(qint64(2))
                                             << true;
        // Only text that comes before any child element counts, so this element reads as empty.
        QTest::newRow("element before text") << QByteArray("<v type=\"integer\"><b/>5</v>") << QVariant(qint64(0))
                                             << false;
    }
    void readers()
    {
        QFETCH(QByteArray, element);
        QFETCH(QVariant, expected);
        QFETCH(bool, expectFound);
        bool found = !expectFound;
        const QVariant v = retrieveFrom(element, "v", found);
        QCOMPARE(v, expected);
        QCOMPARE(v.typeId(), expected.typeId());
        QCOMPARE(found, expectFound);
    }

    void storedForm()
    {
        cXML_Pref_Handler store;
        QVERIFY(store.usePreferenceFile(m_path));
        QVERIFY(store.useSegment_Create_if_needed("settings"));
        store.Store("CheckBoxSHA", true);
        store.Store("text", QString("a\tb"));
        QVERIFY(store.writePreferenceFile());
        const QByteArray file = readAll(m_path);
        // Booleans are written as a "boolean" type with the words true and false.
        QVERIFY2(file.contains("<CheckBoxSHA type=\"boolean\">true</CheckBoxSHA>"), file);
        // Strings carry base, varnt and formt attributes, and their text holds the references
        // escaped once more by the XML writer.
        QVERIFY2(file.contains("<text type=\"string\" base=\"256\" varnt=\"0\" formt=\"2\">a&amp;#9;b</text>"), file);

        bool found = false;
        // The document in memory answers straight after the write, so writing keeps it usable.
        QCOMPARE(store.Retrieve("CheckBoxSHA", found), QVariant(true));
        QVERIFY(found);
    }

    void keys()
    {
        cXML_Pref_Handler store;
        QVERIFY(store.usePreferenceFile(m_path));
        QVERIFY(store.useSegment_Create_if_needed("settings"));
        // A blank in a key becomes '_' in the element name. "My Key" and "My_Key" therefore name
        // the same element.
        store.Store("My Key", 1);
        store.Store("second", 2);
        store.Store("My Key", QString("again"));
        const prefs::XmlNode *segment = store.currentSegment();
        QVERIFY(segment->firstChildElement("My_Key"));
        bool found = false;
        QCOMPARE(store.Retrieve("My_Key", found), QVariant(QString("again")));
        QVERIFY(found);
        QCOMPARE(store.Retrieve("My Key", found), QVariant(QString("again")));
        // Keys are case-sensitive.
        store.Retrieve("my_key", found);
        QVERIFY(!found);

        // One element per key, kept in its first place.
        QStringList order;
        // Storing "My Key" a second time reuses its element, so there is one element per key and
        // the first place is kept.
        for (const auto &child : segment->children) {
            if (child->isElement())
                order << child->name;
        }
        QCOMPARE(order, QStringList({"My_Key", "second"}));
        // A reused element keeps attributes it no longer needs; the reader ignores them.
        store.Store("My Key", false);
        // The type attribute is rewritten on reuse; the string-only attributes are left behind.
        QCOMPARE(segment->firstChildElement("My_Key")->attribute("type"), QString("boolean"));
        QCOMPARE(store.Retrieve("My Key"), QVariant(false));
    }

    void invalidKeysWriteNothing_data()
    {
        QTest::addColumn<QString>("key");
        // These rows cover keys that cannot be XML element names: empty, a digit first, markup, a
        // colon, a slash, an ampersand or a control character.
        QTest::newRow("empty") << "";
        QTest::newRow("digit first") << "1abc";
        QTest::newRow("markup") << "a<b";
        QTest::newRow("colon") << "a:b";
        QTest::newRow("slash") << "a/b";
        QTest::newRow("ampersand") << "a&b";
        QTest::newRow("control") << "a\x01";
    }
    void invalidKeysWriteNothing()
    {
        QFETCH(QString, key);
        cXML_Pref_Handler store;
        QVERIFY(store.usePreferenceFile(m_path));
        QVERIFY(store.useSegment_Create_if_needed("settings"));
        store.Store(key, QString("value"));
        bool found = true;
        QCOMPARE(store.Retrieve(key, found), QVariant());
        QVERIFY(!found);
        // The same names are refused as segment names.
        QVERIFY(!store.useSegment_Create_if_needed(key));
        QVERIFY(store.writePreferenceFile());
        cXML_Pref_Handler reader;
        QVERIFY(reader.usePreferenceFile(m_path));
        QVERIFY(reader.useSegment("settings"));
        // Only non-element children, such as indentation text, may remain in the settings segment
        // read back.
        for (const auto &child : reader.currentSegment()->children)
            QVERIFY(!child->isElement());
        // The value never reaches the file.
        QVERIFY(!readAll(m_path).contains("value"));
    }

    void untypedElementIsReused()
    {
        // An element without a type is not duplicated: Store reuses it, so the segment ends with
        // one element.
        writeAll(m_path, settingsFile("<v>old</v>"));
        cXML_Pref_Handler store;
        QVERIFY(store.usePreferenceFile(m_path));
        QVERIFY(store.useSegment("settings"));
        store.Store("v", 5);
        QCOMPARE(store.Retrieve("v"), QVariant(qint64(5)));
        int count = 0;
        for (const auto &child : store.currentSegment()->children)
            count += child->isElement();
        QCOMPARE(count, 1);
    }

    void noSegment()
    {
        cXML_Pref_Handler store;
        // With no document and no segment, Store does nothing.
        store.Store("key", 1); // nothing to write into, nothing happens
        bool found = true;
        QCOMPARE(store.Retrieve("key", found), QVariant());
        // Retrieve leaves found as it was when it has no segment to look in.
        QVERIFY(found); // left as it was
        QVERIFY(!store.writePreferenceFile());
        // A store that never read a file writes nothing, and no file is made.
        QVERIFY(!QFile::exists(m_path));
    }

    // ---- List boxes -----------------------------------------------------------

    void listBox()
    {
        cPrefListTable list;
        // Headings are trimmed: " Name " is written as "Name".
        list.headings = {" Name ", "On"};
        // Rows whose first cell is blank are dropped, even when another cell holds text (the "x"
        // row). An unchecked box in a row with a name is kept.
        list.rows = {{cPrefListTable::text("Hall"), cPrefListTable::check(true)},
                     {cPrefListTable::text(""), cPrefListTable::check(false)},
                     {cPrefListTable::text("Lab"), cPrefListTable::check(false)},
                     {cPrefListTable::text("  \t"), cPrefListTable::text("x")}};
        cXML_Pref_Handler store;
        QVERIFY(store.usePreferenceFile(m_path));
        QVERIFY(store.useSegment_Create_if_needed("settings"));
        store.Store("projectorList", list);
        // The rows are removed from the table passed in as well, not only from what is stored.
        QCOMPARE(list.rowCount(), 2); // blank rows are gone from the control too
        const prefs::XmlNode *element = store.currentSegment()->firstChildElement("projectorList");
        QCOMPARE(element->attribute("type"), QString("listbox"));
        // Cells are joined by tab and rows by carriage return. Both are held as references in the
        // text node, and check cells are written as check*b*xTrue or check*b*xFalse.
        QCOMPARE(element->firstChild()->value,
                 QString("Name&#9;On&#13;Hall&#9;check*b*xTrue&#13;Lab&#9;check*b*xFalse"));
        bool found = false;
        // Retrieve gives the list as plain text with real tabs and carriage returns.
        QCOMPARE(store.Retrieve("projectorList", found), QVariant(QString("Name\tOn\rHall\tcheck*b*xTrue\rLab\tcheck*b*xFalse")));
        QVERIFY(found);
    }

    void listBoxText_data()
    {
        QTest::addColumn<cPrefListTable>("list");
        QTest::addColumn<QString>("text");
        cPrefListTable noHeading;
        noHeading.headings = {"A", "B"};
        // With the heading hidden, the text starts at the first row and the cells are trimmed: " 2
        // " gives "2".
        noHeading.showHeading = false;
        noHeading.rows = {{cPrefListTable::text("1"), cPrefListTable::text(" 2 ")}};
        QTest::newRow("no heading") << noHeading << "1\t2";
        cPrefListTable headingOnly;
        headingOnly.headings = {"A", "B"};
        // A heading with no rows still ends with its carriage return.
        QTest::newRow("heading, no rows") << headingOnly << "A\tB\r";
        cPrefListTable breaks;
        breaks.headings = {"A", "B"};
        // Tabs and line breaks inside cells become blanks, so they cannot split cells or rows. An
        // empty last cell leaves a trailing tab.
        breaks.rows = {{cPrefListTable::text("Hall\tWest"), cPrefListTable::text("x\ry\nz")},
                       {cPrefListTable::text("Lab"), cPrefListTable::text("")}};
        QTest::newRow("tab and line breaks in cells") << breaks << "A\tB\rHall West\tx y z\rLab\t";
    }
    void listBoxText()
    {
        QFETCH(cPrefListTable, list);
        QFETCH(QString, text);
        cXML_Pref_Handler store;
        QVERIFY(store.usePreferenceFile(m_path));
        QVERIFY(store.useSegment_Create_if_needed("settings"));
        store.Store("list", list);
        QVERIFY(store.writePreferenceFile());
        cXML_Pref_Handler reader;
        QVERIFY(reader.usePreferenceFile(m_path));
        QVERIFY(reader.useSegment("settings"));
        QCOMPARE(reader.Retrieve("list").toString(), text);
    }

    void listRowsAreCapped()
    {
        cPrefListTable list;
        list.headings = {"Name"};
        // 1500 rows against the kMaxListRows cap.
        for (int i = 0; i < 1500; ++i)
            list.rows.append({cPrefListTable::text(QString::number(i))});
        cXML_Pref_Handler store;
        QVERIFY(store.usePreferenceFile(m_path));
        QVERIFY(store.useSegment_Create_if_needed("settings"));
        store.Store("list", list);
        const QStringList lines = store.Retrieve("list").toString().split(u'\r');
        // The heading line plus kMaxListRows rows remain.
        QCOMPARE(lines.size(), 1 + prefs::kMaxListRows);
        QCOMPARE(lines.first(), QString("Name"));
        // The last row kept is kMaxListRows - 1, so the first rows are kept and the rest dropped.
        QCOMPARE(lines.last(), QString::number(prefs::kMaxListRows - 1));
    }

    // ---- File and segments ----------------------------------------------------

    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        // exists: a file is written before reading. answer: what usePreferenceFile returns. fresh:
        // the document starts empty instead of holding the file's contents.
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("fresh");
        const QByteArray good = settingsFile("<k type=\"integer\">7</k>");
        // A missing, empty or blank file, or text that is not XML, gives an empty document under a
        // "root" element.
        QTest::newRow("missing") << QByteArray() << false << true << true;
        QTest::newRow("empty") << QByteArray() << true << true << true;
        QTest::newRow("blank") << QByteArray(" \n") << true << true << true;
        QTest::newRow("not XML") << QByteArray("hello, world") << true << true << true;
        // A blank before the declaration, a missing declaration, or one written in capitals also
        // gives a fresh document.
        QTest::newRow("leading blank") << " " + good << true << true << true;
        QTest::newRow("no declaration") << QByteArray("<root><settings/></root>") << true << true << true;
        QTest::newRow("declaration in capitals") << QByteArray("<?XML version=\"1.0\"?><root/>") << true << true << true;
        // The file is cut just before "integer", in the middle of an element's attributes.
        QTest::newRow("truncated mid-element") << good.left(good.indexOf("integer")) << true << true << true;
        QTest::newRow("two roots") << QByteArray("<?xml version=\"1.0\"?><root/><root/>") << true << true << true;
        QTest::newRow("undeclared entity") << QByteArray("<?xml version=\"1.0\"?><root>&x;</root>") << true << true << true;
        // A DOCTYPE is refused even when it declares the entity it uses.
        QTest::newRow("DOCTYPE") << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE root [<!ENTITY x \"y\">]><root>&x;</root>")
                                 << true << true << true;
        // A file over 1 MiB is not parsed.
        QTest::newRow("over 1 MiB") << good + "<!--" + QByteArray(1024 * 1024, 'c') + "-->" << true << true << true;
        QByteArray deep = "<?xml version=\"1.0\"?><root>";
        for (int i = 0; i < 300; ++i)
            deep += "<d>";
        for (int i = 0; i < 300; ++i)
            deep += "</d>";
        // 300 nested elements are beyond the accepted depth.
        QTest::newRow("nested too deep") << deep + "</root>" << true << true << true;
        // A UTF-8 byte-order mark before the declaration is accepted and the file is read.
        QTest::newRow("BOM") << "\xEF\xBB\xBF" + good << true << true << false;
        QTest::newRow("good") << good << true << true << false;
        QTest::newRow("lower-case declaration") << "<?xml" + good.mid(5) << true << true << false;
        // A root element named anything but "root" is refused, and the store then writes nothing,
        // as badFiles checks.
        QTest::newRow("root named Root") << QByteArray("<?xml version=\"1.0\"?><Root><settings/></Root>") << true << false
                                         << false;
        QTest::newRow("root named settings") << QByteArray("<?xml version=\"1.0\"?><settings/>") << true << false << false;
    }
    void badFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        QFETCH(bool, answer);
        QFETCH(bool, fresh);
        if (exists)
            QVERIFY(writeAll(m_path, content));

        cXML_Pref_Handler store;
        QCOMPARE(store.usePreferenceFile(m_path), answer);
        // Reading neither makes a missing file nor removes an existing one.
        QCOMPARE(QFile::exists(m_path), exists); // reading writes nothing
        if (!answer) {
            // The store writes nothing over a file it could not use.
            QVERIFY(!store.root());
            QVERIFY(!store.useSegment_Create_if_needed("settings"));
            QVERIFY(!store.writePreferenceFile());
            QCOMPARE(readAll(m_path), content);
            return;
        }
        QVERIFY(store.root());
        QCOMPARE(store.root()->name, QString("root"));
        if (!fresh) {
            QVERIFY(store.useSegment("settings"));
            QCOMPARE(store.Retrieve("k"), QVariant(qint64(7)));
            return;
        }
        // A fresh document has an empty root, whatever the unreadable file held.
        QVERIFY(store.root()->children.empty());
        QVERIFY(store.useSegment_Create_if_needed("settings"));
        store.Store("k", 8);
        QVERIFY(store.writePreferenceFile());
        cXML_Pref_Handler reader;
        QVERIFY(reader.usePreferenceFile(m_path));
        QVERIFY(reader.useSegment("settings"));
        QCOMPARE(reader.Retrieve("k"), QVariant(qint64(8)));
        // A file with something in it is kept aside before it is replaced.
        const bool hadContent = !content.trimmed().isEmpty();
        QCOMPARE(QFile::exists(m_path + ".unreadable"), hadContent);
        if (hadContent) {
            QCOMPARE(readAll(m_path + ".unreadable"), content);
            // The copy gets owner-only rights, like the settings file itself.
            QCOMPARE(modeOf(m_path + ".unreadable"), 0600);
        }
    }

    void unreadableCopiesDoNotOverwriteEachOther()
    {
        for (int i = 1; i <= 2; ++i) {
            // Each pass leaves a new unreadable file in place of the one just replaced.
            QVERIFY(writeAll(m_path, "garbage " + QByteArray::number(i)));
            cXML_Pref_Handler store;
            QVERIFY(store.usePreferenceFile(m_path));
            QVERIFY(store.writePreferenceFile());
            // A second write from the same store makes no further copy.
            QVERIFY(store.writePreferenceFile()); // the copy is made once
        }
        QCOMPARE(readAll(m_path + ".unreadable"), QByteArray("garbage 1"));
        // The second copy takes the next free name instead of overwriting the first.
        QCOMPARE(readAll(m_path + ".unreadable-2"), QByteArray("garbage 2"));
        QVERIFY(!QFile::exists(m_path + ".unreadable-3"));
    }

    void unreadablePaths()
    {
        // A folder with the settings file's name.
        QVERIFY(QDir(m_dir->path()).mkdir(kSettingsName));
        cXML_Pref_Handler store;
        // The folder stays a folder: nothing is read from it and the write below changes nothing.
        QVERIFY(!store.usePreferenceFile(m_path)); // a folder is not a settings file
        QVERIFY(!store.writePreferenceFile());
        QVERIFY(QFileInfo(m_path).isDir());

        // The empty path changes nothing, current segment included.
        const QString other = m_dir->filePath("other.xml");
        QVERIFY(store.usePreferenceFile(other));
        QVERIFY(store.useSegment_Create_if_needed("s"));
        prefs::XmlNode *segment = store.currentSegment();
        // An empty path is refused before anything changes, so the document, the current segment
        // and the path from the previous call remain.
        QVERIFY(!store.usePreferenceFile(QString()));
        QCOMPARE(store.currentSegment(), segment);
        QCOMPARE(store.preferenceFilePath(), other);
    }

    void fileWhereTheFolderShouldBe()
    {
        // A plain file stands where the settings file's folder would be.
        const QString blocker = m_dir->filePath("config");
        QVERIFY(writeAll(blocker, "not a folder"));
        const QString path = blocker + "/" + kSettingsName;
        cXML_Pref_Handler store;
        // No file can exist under a plain file, so reading finds none and starts a fresh document.
        QVERIFY(store.usePreferenceFile(path)); // no file there: a fresh document
        QVERIFY(store.useSegment_Create_if_needed("settings"));
        store.Store("k", 1);
        // The write fails, and neither the blocking file nor the folder around it changes.
        QVERIFY(!store.writePreferenceFile());
        QCOMPARE(readAll(blocker), QByteArray("not a folder"));
        QCOMPARE(namesIn(m_dir->path()), QStringList({"config"}));

        // The Preferences folder itself blocked by a file.
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        // XDG_CONFIG_HOME is pointed at the blocking file. It is restored before any check,
        // because a failed QVERIFY returns and would otherwise leave the variable set for later
        // tests.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(blocker));
        const bool answer = store.usePreferenceFile_InSpecialSystemPreferenceFolder(kSettingsName);
        qputenv("XDG_CONFIG_HOME", oldConfig);
        QVERIFY(!answer);
        // A failed special-folder call leaves the store with no document, no segment and no path.
        QVERIFY(!store.root());
        QVERIFY(!store.currentSegment());
        QVERIFY(store.preferenceFilePath().isEmpty());
        QVERIFY(!store.writePreferenceFile());
    }

    void preferencesFolder()
    {
        // A folder that does not exist yet, two levels below the test folder.
        const QString config = m_dir->filePath("home/.config");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        cXML_Pref_Handler store;
        const bool answer = store.usePreferenceFile_InSpecialSystemPreferenceFolder(kSettingsName);
        // An empty name is refused and does not stop the next call from succeeding.
        const bool emptyName = store.usePreferenceFile_InSpecialSystemPreferenceFolder(QString());
        const bool answerAgain = store.usePreferenceFile_InSpecialSystemPreferenceFolder(kSettingsName);
        qputenv("XDG_CONFIG_HOME", oldConfig);
        QVERIFY(answer);
        QVERIFY(!emptyName);
        QVERIFY(answerAgain);
        // The call itself creates the folder.
        QVERIFY(QFileInfo(config).isDir()); // made for a first start
        QCOMPARE(store.preferenceFilePath(), config + "/" + kSettingsName);
    }

    void segments()
    {
        cXML_Pref_Handler store;
        // With nothing read yet, every segment call fails; deleteSegment has nothing to delete.
        QVERIFY(!store.useSegment("header")); // nothing read yet
        QVERIFY(!store.useSegment_Create_if_needed("header"));
        store.deleteSegment("header");

        // Two segments named "s" with different values, and an empty segment "t" between them.
        writeAll(m_path, "<?xml version=\"1.0\"?><root><s><k type=\"integer\">1</k></s><t/><s><k type=\"integer\">2</k></s></root>");
        QVERIFY(store.usePreferenceFile(m_path));
        // Reading a file selects no segment.
        QVERIFY(!store.currentSegment());
        QVERIFY(store.useSegment("t"));
        prefs::XmlNode *t = store.currentSegment();
        // Failed lookups, of the empty name, a missing name or "*", keep "t" as the current
        // segment.
        QVERIFY(!store.useSegment(""));
        QVERIFY(!store.useSegment("missing"));
        QVERIFY(!store.useSegment("*"));
        QCOMPARE(store.currentSegment(), t);

        // Two segments of one name: the first is found, and deleted first.
        QVERIFY(store.useSegment("s"));
        QCOMPARE(store.Retrieve("k"), QVariant(qint64(1)));
        // The first "s" is removed from the document, yet the store still points at it, so
        // Retrieve answers from it.
        store.deleteSegment("s");
        QCOMPARE(store.Retrieve("k"), QVariant(qint64(1))); // the removed segment stays current
        // Written into the removed segment, so it never reaches the file, as the final check
        // shows.
        store.Store("gone", true);
        QVERIFY(store.useSegment("s"));
        // The second "s" is now the first of its name.
        QCOMPARE(store.Retrieve("k"), QVariant(qint64(2)));

        QVERIFY(store.useSegment_Create_if_needed("new"));
        // Calling again enters the existing segment instead of adding another one.
        QVERIFY(store.useSegment_Create_if_needed("new"));
        int news = 0;
        for (const auto &child : store.root()->children)
            news += child->isElement() && child->name == "new";
        QCOMPARE(news, 1);
        QVERIFY(store.writePreferenceFile());
        QVERIFY(!readAll(m_path).contains("gone"));
    }

    void freshFileLayout()
    {
        cXML_Pref_Handler store;
        QVERIFY(store.usePreferenceFile(m_path));
        QVERIFY(store.useSegment_Create_if_needed("header"));
        store.Store("preference_version", QString("1.0"));
        QVERIFY(store.useSegment_Create_if_needed("settings"));
        store.Store("CheckBoxVerbose", false);
        store.Store("fullscreenMode", true);
        QVERIFY(store.writePreferenceFile());
        const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                    "<root>\n"
                                    "  <header>\n"
                                    "    <preference_version type=\"string\" base=\"256\" varnt=\"0\" formt=\"2\">1.0</preference_version>\n"
                                    "  </header>\n"
                                    "  <settings>\n"
                                    "    <CheckBoxVerbose type=\"boolean\">false</CheckBoxVerbose>\n"
                                    "    <fullscreenMode type=\"boolean\">true</fullscreenMode>\n"
                                    "  </settings>\n"
                                    "</root>\n";
        // Two-space indentation, one element per line, and the declaration with its encoding.
        QCOMPARE(lines(readAll(m_path)), lines(expected));
    }

    void foreignContentSurvives()
    {
        // Comments before and after root, attribute order, namespaces, processing instructions,
        // CDATA, character references and padded text all in one file.
        const QByteArray before = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<!-- written by hand -->\n"
                                  "<root z=\"1\" a=\"2\" xmlns:n=\"urn:x\">\n"
                                  "  <header>\n"
                                  "    <preference_version type=\"string\" base=\"256\" varnt=\"0\" formt=\"2\">1.0</preference_version>\n"
                                  "    <note>  padded  </note>\n"
                                  "  </header>\n"
                                  "  <n:extra q=\"&quot;&#9;\"><?pi data?><!-- note --><![CDATA[<raw>]]>&#13;</n:extra>\n"
                                  "  <settings>\n"
                                  "    <old type=\"boolean\">true</old>\n"
                                  "  </settings>\n"
                                  "</root>\n"
                                  "<!-- trailing -->\n";
        const QByteArray after = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<!-- written by hand -->\n"
                                 "<root z=\"1\" a=\"2\" xmlns:n=\"urn:x\">\n"
                                 "  <header>\n"
                                 "    <preference_version type=\"string\" base=\"256\" varnt=\"0\" formt=\"2\">2.0</preference_version>\n"
                                 "    <note>  padded  </note>\n"
                                 "  </header>\n"
                                 "  <n:extra q=\"&quot;&#9;\"><?pi data?><!-- note -->&lt;raw&gt;&#13;</n:extra>\n"
                                 "  <settings>\n"
                                 "    <fresh type=\"boolean\">false</fresh>\n"
                                 "  </settings>\n"
                                 "</root>\n"
                                 "<!-- trailing -->\n";
        QVERIFY(writeAll(m_path, before));
        // The application's save, twice: the layout does not drift.
        for (int i = 0; i < 2; ++i) {
            cXML_Pref_Handler store;
            QVERIFY(store.usePreferenceFile(m_path));
            QVERIFY(store.useSegment_Create_if_needed("header"));
            store.Store("preference_version", QString("2.0"));
            // The application's save deletes and recreates settings, so old keys such as "old"
            // disappear.
            store.deleteSegment("settings");
            QVERIFY(store.useSegment_Create_if_needed("settings"));
            store.Store("fresh", false);
            QVERIFY(store.writePreferenceFile());
            QCOMPARE(lines(readAll(m_path)), lines(after));
        }
        cXML_Pref_Handler reader;
        QVERIFY(reader.usePreferenceFile(m_path));
        QVERIFY(reader.useSegment("header"));
        const prefs::XmlNode *note = reader.currentSegment()->firstChildElement("note");
        // Text of foreign elements keeps its blanks.
        QCOMPARE(note->firstChild()->value, QString("  padded  "));
    }

    void writeReadsBack()
    {
        cXML_Pref_Handler store;
        // With no file read, there is nothing to write.
        QVERIFY(!store.writePreferenceFile()); // nothing read: nothing written
        QVERIFY(store.usePreferenceFile(m_path));
        QVERIFY(store.useSegment_Create_if_needed("settings"));
        store.Store("k", 1);
        QVERIFY(store.writePreferenceFile());
        store.Store("k", 2);
        QVERIFY(store.writePreferenceFile());
        QCOMPARE(store.preferenceFilePath(), m_path);
        // Two writes leave only the settings file: no temporary copy, lock file or unreadable
        // copy.
        QCOMPARE(namesIn(m_dir->path()), QStringList({kSettingsName}));
        // The store keeps its document and current segment after writing.
        QCOMPARE(store.Retrieve("k"), QVariant(qint64(2))); // document and segment kept
        QVERIFY(store.usePreferenceFile(m_path));
        QVERIFY(store.useSegment("settings"));
        QCOMPARE(store.Retrieve("k"), QVariant(qint64(2)));
    }

    // ---- Safe replacement -----------------------------------------------------

    void temporaryFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("temporary");
        // The temporary name is "temp_temp_temp_" followed by the trimmed file name.
        QTest::newRow("settings") << kSettingsName << "temp_temp_temp_Tessivar Settings.xml";
        QTest::newRow("blanks around") << "  a b\t" << "temp_temp_temp_a b";
        // An empty or blank name gives a fixed fallback name.
        QTest::newRow("empty") << "" << "temp_temp_temp_no_name_supplied";
        QTest::newRow("blanks only") << "   " << "temp_temp_temp_no_name_supplied";
    }
    void temporaryFileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, temporary);
        QCOMPARE(appGlobals::TemporaryFileName(name), temporary);
    }

    void replacement()
    {
        const QString temp = m_dir->filePath("t");
        // No target: the temporary file takes the name as given, blanks included.
        QVERIFY(writeAll(temp, "new"));
        // With no target on disk, the temporary file is moved into the target's folder under the
        // given name, blanks kept.
        QVERIFY(appGlobals::safelyReplaceTargetFileWithTempFile(m_path, temp, " odd name "));
        QCOMPARE(readAll(m_dir->filePath(" odd name ")), QByteArray("new"));
        QVERIFY(!QFile::exists(temp));

        // An existing target gets the new contents and no temporary file remains.
        QVERIFY(writeAll(m_path, "old"));
        QVERIFY(writeAll(temp, "newer"));
        // With a target on disk, the target receives the temporary file's contents and the
        // temporary file is gone.
        QVERIFY(appGlobals::safelyReplaceTargetFileWithTempFile(m_path, temp, kSettingsName));
        QCOMPARE(readAll(m_path), QByteArray("newer"));
        QVERIFY(!QFile::exists(temp));

        // No temporary file on disk, or no target given.
        QVERIFY(!appGlobals::safelyReplaceTargetFileWithTempFile(m_path, temp, kSettingsName));
        QCOMPARE(readAll(m_path), QByteArray("newer"));
        QVERIFY(writeAll(temp, "x"));
        // An empty target or temporary path fails, and the temporary file stays.
        QVERIFY(!appGlobals::safelyReplaceTargetFileWithTempFile(QString(), temp, kSettingsName));
        QVERIFY(!appGlobals::safelyReplaceTargetFileWithTempFile(m_path, QString(), kSettingsName));
        QCOMPARE(readAll(temp), QByteArray("x"));

        // A folder in the target's place is never exchanged.
        const QString folder = m_dir->filePath("folder");
        QVERIFY(QDir().mkdir(folder));
        // A folder at the target path is refused, and both the folder and the temporary file are
        // left as they were.
        QVERIFY(!appGlobals::safelyReplaceTargetFileWithTempFile(folder, temp, "folder"));
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(readAll(temp), QByteArray("x"));
    }

    void exchangeFailure()
    {
        // Two file systems: the exchange fails and nothing is touched.
        QTemporaryDir other(QDir::tempPath() == "/tmp" && QFileInfo("/dev/shm").isDir() ? "/dev/shm/prefs-XXXXXX"
                                                                                        : QString());
        if (!other.isValid() || !other.path().startsWith("/dev/shm"))
            QSKIP("no second file system");
        const QString temp = other.filePath("t");
        QVERIFY(writeAll(temp, "new"));
        QVERIFY(writeAll(m_path, "old"));
        // Files on two file systems cannot be exchanged by renaming. The call fails, and the
        // target and temporary file keep their contents.
        QVERIFY(!appGlobals::safelyReplaceTargetFileWithTempFile(m_path, temp, kSettingsName));
        QCOMPARE(readAll(m_path), QByteArray("old"));
        QCOMPARE(readAll(temp), QByteArray("new"));
    }

    void deleting()
    {
        // Every case answers 0: an empty path, a missing file, a folder (which is left standing)
        // and a file that is removed.
        QCOMPARE(prefs::deleteOrTrashFile(QString()), 0);
        QCOMPARE(prefs::deleteOrTrashFile(m_dir->filePath("missing")), 0);
        const QString folder = m_dir->filePath("folder");
        QVERIFY(QDir().mkdir(folder));
        QCOMPARE(prefs::deleteOrTrashFile(folder), 0);
        QVERIFY(QFileInfo(folder).isDir());
        QVERIFY(writeAll(m_path, "x"));
        QCOMPARE(prefs::deleteOrTrashFile(m_path), 0);
        QVERIFY(!QFile::exists(m_path));
    }

    void injectedFailureKeepsOldFile_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("newInPlace");
        // The step the hook throws at, and whether the new version is already in place at that
        // moment.
        QTest::newRow("after the temporary file is written") << int(prefs::testing::SaveStep::TemporaryWritten) << false;
        QTest::newRow("after the exchange") << int(prefs::testing::SaveStep::Exchanged) << true;
    }
    void injectedFailureKeepsOldFile()
    {
        QFETCH(int, step);
        QFETCH(bool, newInPlace);
        cXML_Pref_Handler store;
        QVERIFY(sample::save(store, m_path, "A"));
        const QByteArray old = readAll(m_path);

        // The hook throws at the chosen step. The save answers false instead of passing the
        // exception on.
        prefs::testing::setSaveStepHook([step](prefs::testing::SaveStep s) {
            if (int(s) == step)
                throw std::runtime_error("injected");
        });
        QVERIFY(!sample::save(store, m_path, "B"));
        prefs::testing::setSaveStepHook({});
        // A failure after the exchange leaves the new version B; a failure before it leaves the
        // old bytes.
        if (newInPlace)
            QCOMPARE(sample::versionOf(m_path), QString("B"));
        else
            QCOMPARE(readAll(m_path), old);
        // Either way, the temporary file and the lock file are removed.
        QCOMPARE(namesIn(m_dir->path()), QStringList({kSettingsName})); // no temporary or lock file left
    }

    void crashBetweenSteps_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("version");
        QTest::newRow("after the temporary file is written") << int(prefs::testing::SaveStep::TemporaryWritten) << "A";
        QTest::newRow("after the exchange") << int(prefs::testing::SaveStep::Exchanged) << "B";
    }
    void crashBetweenSteps()
    {
        QFETCH(int, step);
        QFETCH(QString, version);
        cXML_Pref_Handler store;
        QVERIFY(sample::save(store, m_path, "A"));
        QProcess helper;
        // The helper saves version B and exits with code 42 at the given step, without cleaning
        // up.
        helper.start(helperPath(), {"crash", m_path, "B", QString::number(step)});
        QVERIFY(helper.waitForFinished(30000));
        QCOMPARE(helper.exitCode(), 42);

        // The file is one whole version; the dead save left its temporary file.
        QCOMPARE(sample::versionOf(m_path), version);
        // Whichever version is in place has owner-only rights.
        QCOMPARE(modeOf(m_path), 0600);
        // Exactly one temporary file of this settings file is left behind.
        const QStringList left = namesIn(m_dir->path()).filter(QRegularExpression("^temp_temp_temp_"));
        QCOMPARE(left.size(), 1);
        // The stale lock of the dead process does not block the next save,
        // which also clears what the dead one left behind.
        QVERIFY(sample::save(store, m_path, "A"));
        QCOMPARE(namesIn(m_dir->path()), QStringList({kSettingsName}));
    }

    // A lock file that nobody holds: the next save takes it over at once
    // (no wait at all is allowed here), together with a helper file that a
    // program killed while removing a stale lock left behind.
    void abandonedLockIsTakenOver_data()
    {
        QTest::addColumn<QByteArray>("lockText");
        QTest::addColumn<QByteArray>("helperText");
        const QByteArray host = QSysInfo::machineHostName().toUtf8();
        // The number of a process that has just ended.
        const QByteArray dead = QByteArray::number(deadProcessId());
        // Lock texts with no owner: an empty file, or text that is not a lock text. Each row also
        // leaves a ".lock.rmlock" file with its own text.
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("not a lock text") << QByteArray("garbage\n\x01\xff") << QByteArray("x");
        // A dead process of this host, with the same text in the helper file.
        QTest::newRow("dead process of this host") << dead + "\ntst_prefs_helper\n" + host + "\n"
                                                   << dead + "\ntst_prefs_helper\n" + host + "\n";
        QTest::newRow("dead process, host left out") << dead + "\n\n\n" << QByteArray();
        // This very process and this machine, but a different boot id: the text was written before
        // the machine last started.
        QTest::newRow("written before this boot")
            << QByteArray::number(QCoreApplication::applicationPid()) + "\ntst_prefs\n" + host + "\n"
                   + QSysInfo::machineUniqueId() + "\nan-earlier-boot\n"
            << QByteArray();
    }
    void abandonedLockIsTakenOver()
    {
        QFETCH(QByteArray, lockText);
        QFETCH(QByteArray, helperText);
        cXML_Pref_Handler store;
        QVERIFY(sample::save(store, m_path, "A"));
        // The lock and helper files are written after the save, so the first save's own lock is
        // long gone.
        QVERIFY(writeAll(m_path + ".lock", lockText));
        QVERIFY(writeAll(m_path + ".lock.rmlock", helperText));
        // A timeout of 0 allows a single attempt, so the lock is taken over without any waiting.
        QVERIFY(sample::save(store, m_path, "B", 0));
        QCOMPARE(sample::versionOf(m_path), QString("B"));
        // The takeover removes the ".lock.rmlock" file too.
        QCOMPARE(namesIn(m_dir->path()), QStringList({kSettingsName}));
    }

    // How a lock file is judged by whom it names, whether the process it
    // names started after the file was written, and whether someone holds
    // its flock; taken: a single-attempt save takes it over at once, else
    // the lock counts as held and the save waits (here: gives up at once).
    // "This program" is a copy of the helper under this test program's
    // name; a lock naming a running process of this program that nobody
    // holds is either one whose owner is letting it go (QLockFile drops the
    // flock before it removes the file) or, when that process started after
    // the file was written, one whose writer ended and whose number was
    // reused.
    void lockJudgement_data()
    {
        QTest::addColumn<int>("named");
        QTest::addColumn<bool>("startedAfterWritten");
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("taken");
        // Each row gives whom the lock names, whether that process started after the lock file was
        // written, whether the lock's flock is held, and whether a single-attempt save gets the
        // lock.
        const auto row = [](const char *name, Named named, bool after, bool held, bool taken) {
            QTest::newRow(name) << int(named) << after << held << taken;
        };
        row("this program, started before the file was written", Named::ThisProgram, false, false, false);
        row("this program, started before the file was written, held", Named::ThisProgram, false, true, false);
        row("this program, started after the file was written", Named::ThisProgram, true, false, true);
        row("this program, started after the file was written, held", Named::ThisProgram, true, true, false);
        row("another program's live process", Named::AnotherProgram, false, false, false);
        row("another program's live process, started after", Named::AnotherProgram, true, false, false);
        row("another program's live process, held", Named::AnotherProgram, false, true, false);
        // QLockFile's own rule: the number now belongs to a program of
        // another name than the lock's.
        row("a live process of another name than the lock's", Named::ReusedByAnotherProgram, false, false, true);
        row("another host", Named::AnotherHost, false, false, false);
        row("another host, held", Named::AnotherHost, false, true, false);
        // An empty file naming nobody is taken over unless someone holds its flock.
        row("nobody (empty file)", Named::Nobody, false, false, true);
        row("nobody (empty file), held", Named::Nobody, false, true, false);
        row("a process that is gone", Named::GoneProcess, false, false, true);
        row("a process that is gone, held", Named::GoneProcess, false, true, false);
    }
    void lockJudgement()
    {
        QFETCH(int, named);
        QFETCH(bool, startedAfterWritten);
        QFETCH(bool, held);
        QFETCH(bool, taken);
        cXML_Pref_Handler store;
        QVERIFY(sample::save(store, m_path, "A"));
        const QByteArray old = readAll(m_path);
        const QByteArray host = QSysInfo::machineHostName().toUtf8();
        // The machine id and boot id lines follow the pid, program name and host lines.
        const QByteArray machine = QSysInfo::machineUniqueId() + "\n" + QSysInfo::bootUniqueId() + "\n";

        // The process the lock names, started before its text is written.
        QTemporaryDir programs;
        QProcess owner;
        QByteArray lockText;
        switch (Named(named)) {
        case Named::ThisProgram:
            QVERIFY(startAsThisProgram(owner, programs.path(), "wait", "-", "waiting"));
            // A copy of the helper under this program's name, so the lock names a live process of
            // this program.
            lockText = QByteArray::number(owner.processId()) + "\ntst_prefs\n" + host + "\n" + machine;
            break;
        case Named::AnotherProgram:
            QVERIFY(startWaitingHelper(owner, "wait", "-", "waiting"));
            // The helper runs under its own name, and the lock names it by that name: another
            // program's live process.
            lockText = QByteArray::number(owner.processId()) + "\ntst_prefs_helper\n" + host + "\n" + machine;
            break;
        case Named::ReusedByAnotherProgram:
            QVERIFY(startWaitingHelper(owner, "wait", "-", "waiting"));
            // The helper's number, but this program's name, as if the number now belonged to
            // another program.
            lockText = QByteArray::number(owner.processId()) + "\ntst_prefs\n" + host + "\n" + machine;
            break;
        case Named::AnotherHost:
            // This process's number on another host, machine and boot. Its number cannot be
            // checked from here, so the lock is left alone.
            lockText = QByteArray::number(QCoreApplication::applicationPid()) + "\ntst_prefs\n" + host
                + "-elsewhere\nanother-machine\nanother-boot\n";
            break;
        case Named::Nobody:
            break;
        case Named::GoneProcess:
            // The helper's name with the number of a process that has ended.
            lockText = QByteArray::number(deadProcessId()) + "\ntst_prefs_helper\n" + host + "\n" + machine;
            break;
        }
        const QString lockPath = m_path + ".lock";
        QVERIFY(writeAll(lockPath, lockText));
        if (startedAfterWritten) {
            // Written before the process started (its start-up may take
            // seconds on a busy machine), and still young enough for
            // QLockFile's own 30 s age rule to leave it.
            timespec times[2];
            // times[1] is the modification time and times[0] the access time. Both are set 20 s in
            // the past, before the named process started.
            QCOMPARE(::clock_gettime(CLOCK_REALTIME, &times[1]), 0);
            times[1].tv_sec -= 20;
            times[0] = times[1];
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(lockPath).constData(), times, 0), 0);
        }
        int heldFd = -1;
        if (held) {
            // flock works on a descriptor opened for reading only. O_CLOEXEC keeps the lock out of
            // processes started meanwhile.
            heldFd = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC);
            QVERIFY(heldFd >= 0);
            // The exclusive flock is taken without blocking. It stands for the owner while the
            // save makes its single attempt.
            QCOMPARE(::flock(heldFd, LOCK_EX | LOCK_NB), 0);
        }
        const bool saved = sample::save(store, m_path, "B", 0);
        // The flock is released before the owner ends, so the owner's exit does not race the held
        // lock.
        if (heldFd >= 0)
            ::close(heldFd);
        // The waiting helper ends when its input closes.
        owner.closeWriteChannel();
        QCOMPARE(saved, taken);
        if (taken) {
            QCOMPARE(sample::versionOf(m_path), QString("B"));
            QCOMPARE(namesIn(m_dir->path()), QStringList({kSettingsName}));
        } else {
            // A lock that was not taken leaves both the settings file and the lock text unchanged.
            QCOMPARE(readAll(m_path), old);
            QCOMPARE(readAll(lockPath), lockText);
        }
        // The ThisProgram and AnotherProgram owners must end normally. Rows without an owner
        // process skip this.
        if (owner.state() != QProcess::NotRunning) {
            QVERIFY(owner.waitForFinished(30000));
            QCOMPARE(owner.exitCode(), 0);
        }
    }

    // The owner of the lock is held up (stopped) in the middle of letting
    // it go: it has closed the lock file, which drops the flock, and not yet
    // removed it. A single attempt finds the lock held; a save that waits
    // gets it once the owner has gone on and removed its file, and the lock
    // file stays its own while it holds it: the owner's removal does not
    // take away a lock that is no longer its own, so no two saves ever hold
    // the lock at once.
    void lockBeingLetGoIsWaitedFor()
    {
        cXML_Pref_Handler store;
        QVERIFY(sample::save(store, m_path, "A"));
        const QString lockPath = m_path + ".lock";
        QTemporaryDir programs;
        QProcess owner;
        // The helper copy in "letgo" mode takes the lock, writes its text and reports "locked".
        QVERIFY(startAsThisProgram(owner, programs.path(), "letgo", m_path, "locked"));
        const qint64 ownerPid = owner.processId();
        const QByteArray ownerText = readAll(lockPath);
        QVERIFY(ownerText.startsWith(QByteArray::number(ownerPid) + "\n"));
        // The line tells the owner to start letting go. It answers "letting go" and then stops
        // itself, which shows in /proc as state 'T'.
        owner.write("\n");
        QVERIFY(owner.waitForReadyRead(30000));
        QCOMPARE(owner.readLine().trimmed(), QByteArray("letting go"));
        // Retried for up to 30 s, because the stop may come some time after the answer.
        QTRY_VERIFY_WITH_TIMEOUT(processState(ownerPid) == 'T', 30000);

        // What the lock looks like now: the owner's file, and nobody holds it.
        QCOMPARE(readAll(lockPath), ownerText);
        {
            // The flock can be taken here, so the owner has dropped it while its file is still in
            // place.
            const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC);
            QVERIFY(fd >= 0);
            QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
            ::close(fd);
        }
        // A single attempt finds this lock held and gives up, and neither file changes.
        QVERIFY(!sample::save(store, m_path, "B", 0));
        QCOMPARE(readAll(lockPath), ownerText);
        QCOMPARE(sample::versionOf(m_path), QString("A"));

        // The owner goes on while the next save waits.
        std::thread resume([ownerPid] {
            // SIGCONT after 200 ms, while the save below is already waiting.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ::kill(static_cast<pid_t>(ownerPid), SIGCONT);
        });
        // Joins the thread even when a check returns early, because destroying a joinable
        // std::thread ends the program.
        auto joinResume = qScopeGuard([&] { resume.join(); });
        QByteArray lockWhileHeld;
        prefs::testing::setSaveStepHook([&](prefs::testing::SaveStep step) {
            // Runs at the moment the save has the lock. It waits there until the owner has
            // finished letting go, then reads the lock file.
            if (step != prefs::testing::SaveStep::LockTaken)
                return;
            // Once the owner has finished letting go, the file is still ours.
            owner.waitForFinished(30000);
            lockWhileHeld = readAll(lockPath);
        });
        // Up to 10 s of waiting, far more than the owner needs once it goes on.
        QVERIFY(sample::save(store, m_path, "B", 10000));
        prefs::testing::setSaveStepHook({});
        QCOMPARE(owner.state(), QProcess::NotRunning);
        QCOMPARE(owner.exitStatus(), QProcess::NormalExit);
        QCOMPARE(owner.exitCode(), 0);
        // The lock file still holds this process's text, so the owner's removal did not take away
        // the new lock.
        QVERIFY2(lockWhileHeld.startsWith(QByteArray::number(QCoreApplication::applicationPid()) + "\n"),
                 lockWhileHeld.constData());
        QCOMPARE(sample::versionOf(m_path), QString("B"));
        QCOMPARE(namesIn(m_dir->path()), QStringList({kSettingsName}));
    }

    // Another program holds the lock: the save waits only briefly, answers
    // false and changes nothing; once the holder lets go, saving works.
    void liveHolderMakesTheSaveGiveUp()
    {
        cXML_Pref_Handler store;
        QVERIFY(sample::save(store, m_path, "A"));
        const QByteArray old = readAll(m_path);
        QProcess holder;
        // The helper in "hold" mode keeps the lock until its input closes.
        QVERIFY(startWaitingHelper(holder, "hold", m_path, "locked"));
        const QByteArray lockText = readAll(m_path + ".lock");
        QVERIFY(lockText.startsWith(QByteArray::number(holder.processId()) + "\n"));

        QElapsedTimer waited;
        waited.start();
        // Uses the default lock timeout, not 0.
        QVERIFY(!sample::save(store, m_path, "B"));
        // The user-interface thread is never held for seconds (the wait is
        // about 200 ms; the bound leaves room for a busy machine).
        QVERIFY2(waited.elapsed() < 2000, qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(readAll(m_path), old);
        // The holder's lock text is left as it was.
        QCOMPARE(readAll(m_path + ".lock"), lockText);

        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(30000));
        QCOMPARE(holder.exitCode(), 0);
        // With the holder gone, a single attempt succeeds.
        QVERIFY(sample::save(store, m_path, "B", 0));
        QCOMPARE(sample::versionOf(m_path), QString("B"));
        QCOMPARE(namesIn(m_dir->path()), QStringList({kSettingsName}));
    }

    // A save killed right after it took the lock, before writing anything.
    void killedWhileHoldingTheLock()
    {
        cXML_Pref_Handler store;
        QVERIFY(sample::save(store, m_path, "A"));
        const QByteArray old = readAll(m_path);
        QProcess helper;
        // The helper exits with 42 at LockTaken, after taking the lock and before writing
        // anything.
        helper.start(helperPath(), {"crash", m_path, "B", QString::number(int(prefs::testing::SaveStep::LockTaken))});
        QVERIFY(helper.waitForFinished(30000));
        QCOMPARE(helper.exitCode(), 42);
        QCOMPARE(readAll(m_path), old);
        // The dead process's lock file is still there.
        QVERIFY(QFile::exists(m_path + ".lock"));
        // Even so, a single attempt takes the lock over.
        QVERIFY(sample::save(store, m_path, "B", 0)); // at once
        QCOMPARE(sample::versionOf(m_path), QString("B"));
        QCOMPARE(namesIn(m_dir->path()), QStringList({kSettingsName}));
    }

    // A program that has just made the lock file and is held up (by the
    // scheduler, a stop signal or a slow disk) before it locks and writes
    // it is a live owner: the file is empty, but that program has it open
    // and goes on to take the lock. Taking the file over would let two
    // saves run at once. Once that program is gone, the file is abandoned
    // and taken over at once.
    void lockFileBeingMadeIsRespected()
    {
        cXML_Pref_Handler store;
        QVERIFY(sample::save(store, m_path, "A"));
        const QByteArray old = readAll(m_path);
        QProcess maker;
        // The helper in "making" mode makes the lock file and waits with it open, before locking
        // or writing it.
        QVERIFY(startWaitingHelper(maker, "making", m_path, "made"));
        // The pause outlasts any second look the save takes, so an empty file that stays empty
        // still counts as a live owner's.
        QThread::msleep(50); // longer than any second look

        QVERIFY(!sample::save(store, m_path, "B"));
        QCOMPARE(readAll(m_path), old);
        QVERIFY(QFile::exists(m_path + ".lock"));

        maker.closeWriteChannel();
        QVERIFY(maker.waitForFinished(30000));
        QCOMPARE(maker.exitCode(), 0);
        // The maker's lock file remains after it ends, and it is then taken over without waiting.
        QVERIFY(QFile::exists(m_path + ".lock"));
        QVERIFY(sample::save(store, m_path, "B", 0));
        QCOMPARE(sample::versionOf(m_path), QString("B"));
        QCOMPARE(namesIn(m_dir->path()), QStringList({kSettingsName}));
    }

    // A lock file that cannot be made at all (here the Preferences folder is
    // a file; a full disk or a folder without write permission go the same
    // way) is no other program's save: the reason given must not send the
    // user waiting for one.
    void lockThatCannotBeMadeIsNotCalledBusy()
    {
        const QString notAFolder = m_dir->filePath("config");
        QVERIFY(writeAll(notAFolder, "a file"));
        // The settings path lies under a plain file, so no lock file can be made beside it.
        const QString path = notAFolder + u'/' + kSettingsName;

        cXML_Pref_Handler store;
        QVERIFY(store.usePreferenceFile(path));
        QVERIFY(store.useSegment_Create_if_needed("settings"));
        // The write fails at the lock.
        QVERIFY(!store.writePreferenceFile());
        // The reason names the blocking path and does not claim another program is saving.
        QVERIFY2(!store.lastWriteProblem().contains("another program"), qPrintable(store.lastWriteProblem()));
        QVERIFY2(store.lastWriteProblem().contains(notAFolder), qPrintable(store.lastWriteProblem()));

        cPrefListTable list = sample::projectorList("A");
        // The application's full save gives the same kind of reason, and the blocking file keeps
        // its contents.
        const QString why = prefs::saveSettingsFile(store, path, prefs::cAppSettings(), list, "1.0");
        QVERIFY(!why.isEmpty());
        QVERIFY2(!why.contains("another program"), qPrintable(why));
        QVERIFY2(why.contains(notAFolder), qPrintable(why));
        QCOMPARE(readAll(notAFolder), QByteArray("a file"));

        // A real holder is still named as such.
        cXML_Pref_Handler other;
        // A second store holds the real lock on m_path for the rest of the test.
        cPrefFileLock held(other, m_path);
        QVERIFY(held.isLocked());
        QVERIFY(store.usePreferenceFile(m_path));
        QVERIFY(store.useSegment_Create_if_needed("settings"));
        QVERIFY(!store.writePreferenceFile());
        // Only a lock that another store really holds is reported as another program's save.
        QVERIFY2(store.lastWriteProblem().contains("another program"), qPrintable(store.lastWriteProblem()));
    }

    // A lock path that no save can ever take is told apart from a lock that
    // a running program holds. The save gives up at once, even when told
    // to wait long for the lock, and never blocks (a named pipe is never
    // opened); the reason names the lock file, what is wrong with it and
    // what to do. The settings file and whatever stands at the lock path
    // stay as they were, and once the lock path is cleared as the reason
    // says, saving works again.
    void lockThatCannotBeHad_data()
    {
        QTest::addColumn<int>("lockPath");
        QTest::addColumn<QStringList>("says");
        // Each row gives what stands at the lock path and the parts of text the reason must
        // contain.
        const auto row = [](const char *name, LockPath lockPath, const QStringList &says) {
            QTest::newRow(name) << int(lockPath) << says;
        };
        // Taken from the C library, so the expected text matches the locale the test runs in.
        const QString denied = QString::fromLocal8Bit(::strerror(EACCES)); // "Permission denied"
        row("a folder", LockPath::Folder, {"is a folder", "remove the folder and save again"});
        row("a symbolic link into a missing folder", LockPath::DanglingLink,
            {"is a symbolic link to", "gone", "which does not exist", "remove the link and save again"});
        row("a named pipe", LockPath::Pipe, {"is a named pipe", "remove it and save again"});
        row("a file that can be neither read nor removed", LockPath::Unreadable,
            {"cannot be read (" + denied + ")", "remove it"});
        row("a left-over lock in a folder that became read-only", LockPath::LeftInReadOnlyFolder,
            {"no running program holds it", "cannot be removed (" + denied + ")", "make its folder writable"});
        row("held by a running program", LockPath::Held,
            {"another program is saving the settings file right now (its lock could not be had)"});
    }
    void lockThatCannotBeHad()
    {
        QFETCH(int, lockPath);
        QFETCH(QStringList, says);
        const LockPath kind = LockPath(lockPath);
        const bool held = kind == LockPath::Held;
        cXML_Pref_Handler store;
        QVERIFY(sample::save(store, m_path, "A"));
        const QByteArray old = readAll(m_path);
        const QString lock = m_path + ".lock";
        const QByteArray nativeLock = QFile::encodeName(lock);
        // A lock text that, if it could be judged and removed, would be
        // taken over at once.
        const QByteArray leftOver = QByteArray::number(deadProcessId()) + "\ntst_prefs_helper\n"
            + QSysInfo::machineHostName().toUtf8() + "\n";

        QProcess holder;
        std::optional<WithoutRights> withoutRights;
        switch (kind) {
        case LockPath::Folder: QVERIFY(QDir().mkdir(lock)); break;
        // A link to "gone/lock", a file in a folder that does not exist.
        case LockPath::DanglingLink: QVERIFY(QFile::link(m_dir->filePath("gone/lock"), lock)); break;
        // A named pipe: opening it to read blocks until a writer comes.
        case LockPath::Pipe: QCOMPARE(::mkfifo(nativeLock.constData(), 0600), 0); break;
        case LockPath::Unreadable:
            QVERIFY(writeAll(lock, leftOver));
            // Mode 0 gives read rights to nobody. It takes effect below, under WithoutRights.
            QCOMPARE(::chmod(nativeLock.constData(), 0), 0);
            withoutRights.emplace(m_dir->path());
            break;
        case LockPath::LeftInReadOnlyFolder:
            QVERIFY(writeAll(lock, leftOver));
            withoutRights.emplace(m_dir->path());
            break;
        case LockPath::Held: QVERIFY(startWaitingHelper(holder, "hold", m_path, "locked")); break;
        }
        // Fails when chmod fails, or when the test runs as root and cannot switch to "nobody".
        if (withoutRights && !withoutRights->ok())
            QSKIP("this test runs as root, whom no permission stops, and cannot work as another user");
        struct stat before;
        // lstat does not follow links, so it records what stands at the lock path itself. Its
        // inode and mode are compared after the save.
        QCOMPARE(::lstat(nativeLock.constData(), &before), 0);
        // AT_EACCESS checks as the effective user. If "nobody" cannot reach the settings file
        // through the folders above, the test cannot run.
        if (withoutRights && ::faccessat(AT_FDCWD, QFile::encodeName(m_path).constData(), F_OK, AT_EACCESS) != 0) {
            // Rights are restored first, before the test is skipped.
            withoutRights.reset();
            QSKIP("the test folder cannot be reached as another user");
        }

        cPrefListTable list = sample::projectorList("B");
        bool locked = false;
        QString why;
        const bool returned = returnsAtAll(
            [&] {
                // A held lock would make a long wait run its full length, so that row gets 0.
                // Every other row gets 60 s, which only a lock that is recognised as impossible to
                // get turns into giving up at once; a real wait would exceed the 20 s bound of
                // returnsAtAll.
                locked = store.lockPreferenceFile(m_path, held ? 0 : 60000);
                if (locked)
                    store.unlockPreferenceFile();
                // The full application save must give up as well and return its reason.
                why = prefs::saveSettingsFile(store, m_path, prefs::cAppSettings(), list, "1.0");
            },
            [&] {
                // A pipe's reader waits for a writer, a writer for a reader.
                ::close(::open(nativeLock.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
                ::close(::open(nativeLock.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
            });
        // Root's rights come back before the checks, because "nobody" could not read the 0600
        // settings file below.
        withoutRights.reset();
        QVERIFY2(returned, "the save waited for the lock or blocked on it");
        QVERIFY(!locked);
        for (const QString &part : says)
            QVERIFY2(why.contains(part), qPrintable(why));
        // Only a running holder is called another program.
        QCOMPARE(why.contains("another program"), held);
        if (!held)
            QVERIFY2(why.contains(QStringLiteral("\"%1\"").arg(lock)), qPrintable(why));
        // The store keeps the same reason for later use.
        QCOMPARE(store.lastLockProblem(), why);
        QCOMPARE(readAll(m_path), old);
        struct stat after;
        QCOMPARE(::lstat(nativeLock.constData(), &after), 0);
        // Same inode and mode: nothing at the lock path was replaced, removed or changed.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);

        if (held) {
            // The holder ends when its input closes, which releases the lock.
            holder.closeWriteChannel();
            QVERIFY(holder.waitForFinished(30000));
            QCOMPARE(holder.exitCode(), 0);
        } else if (kind == LockPath::Folder) {
            // The folder is removed, as its reason says.
            QVERIFY(QDir(lock).removeRecursively());
        } else {
            // The link, pipe or file is removed, as its reason says.
            QCOMPARE(::unlink(nativeLock.constData()), 0);
        }
        // Once the path is cleared, a single attempt saves.
        QVERIFY(sample::save(store, m_path, "B", 0));
        QCOMPARE(sample::versionOf(m_path), QString("B"));
        QCOMPARE(namesIn(m_dir->path()), QStringList({kSettingsName}));
    }

    void leftoversOnlyOfThisFile()
    {
        // Kept: the temporary name with no suffix, one with the longer suffix "toolong", one of
        // another settings file, and an unrelated file.
        const QStringList others = {"temp_temp_temp_Tessivar Settings.xml", "temp_temp_temp_Tessivar Settings.xml.toolong",
                                    "temp_temp_temp_Other.xml.AbCdEf", "notes.txt"};
        for (const QString &name : others)
            QVERIFY(writeAll(m_dir->filePath(name), "keep"));
        // A temporary file of this settings file, with a suffix like the ones a save leaves
        // behind: the next save removes it.
        QVERIFY(writeAll(m_dir->filePath("temp_temp_temp_Tessivar Settings.xml.Zz09Ab"), "stale"));
        cXML_Pref_Handler store;
        QVERIFY(sample::save(store, m_path, "A"));
        QStringList expected = others;
        expected << kSettingsName;
        // Sorted, because namesIn lists by name.
        expected.sort();
        QCOMPARE(namesIn(m_dir->path()), expected);
    }

    void ownerOnlyPermissions()
    {
        cXML_Pref_Handler store;
        QVERIFY(sample::save(store, m_path, "A")); // new file
        // A new file gets owner-only rights, 0600.
        QCOMPARE(modeOf(m_path), 0600);
        QVERIFY(QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup));
        QCOMPARE(modeOf(m_path), 0644);
        QVERIFY(sample::save(store, m_path, "B")); // replaced file
        // A replaced file goes back to 0600 after its rights were widened.
        QCOMPARE(modeOf(m_path), 0600);
    }

    void linkedFileStaysLinked()
    {
        const QString real = m_dir->filePath("real.xml");
        cXML_Pref_Handler store;
        QVERIFY(sample::save(store, real, "A"));
        // m_path becomes a link to the real file.
        QVERIFY(QFile::link(real, m_path));
        QVERIFY(sample::save(store, m_path, "B"));
        // The link stays a link, and the new version lands in the file it points to.
        QVERIFY(QFileInfo(m_path).isSymLink());
        QCOMPARE(sample::versionOf(real), QString("B"));
    }

    void fileLock()
    {
        cXML_Pref_Handler a;
        cXML_Pref_Handler b;
        {
            cPrefFileLock held(a, m_path);
            QVERIFY(held.isLocked());
            // The same store may take the same lock again.
            cPrefFileLock again(a, m_path); // re-entrant within a store
            QVERIFY(again.isLocked());
            // A store holding one file's lock cannot lock another file.
            QVERIFY(!a.lockPreferenceFile(m_dir->filePath("other.xml"), 0));
            // Another holder has to wait, and a save of its own gives up.
            QVERIFY(!b.lockPreferenceFile(m_path, 0));
            QVERIFY(b.usePreferenceFile(m_path));
            QVERIFY(b.useSegment_Create_if_needed("s"));
            QVERIFY(a.usePreferenceFile(m_path));
            QVERIFY(a.useSegment_Create_if_needed("s"));
            // The holding store can still write, since its own lock is re-entrant.
            QVERIFY(a.writePreferenceFile());
        }
        // Leaving both scopes releases the lock and removes the lock file.
        QVERIFY(!QFile::exists(m_path + ".lock"));
        QVERIFY(b.lockPreferenceFile(m_path, 0));
        b.unlockPreferenceFile();
    }

    void twoProcessesSaveAtOnce()
    {
        // 200 saves per process, 400 in all.
        const int saves = 200;
        QProcess a;
        QProcess b;
        a.start(helperPath(), {"save", m_path, "A", QString::number(saves)});
        b.start(helperPath(), {"save", m_path, "B", QString::number(saves)});
        QVERIFY(a.waitForStarted());
        QVERIFY(b.waitForStarted());
        int reads = 0;
        QSet<QString> seen;
        // Reads the file between saves for as long as either process runs. Each read must find a
        // whole version, never a mix or a torn file.
        while (a.state() != QProcess::NotRunning || b.state() != QProcess::NotRunning) {
            if (QFile::exists(m_path)) {
                const QString version = sample::versionOf(m_path);
                QVERIFY2(version == "A" || version == "B", qPrintable(QString("read %1").arg(reads)));
                seen.insert(version);
                ++reads;
            }
            // A 1 ms wait on each process paces the loop and also notices when it ends.
            a.waitForFinished(1);
            b.waitForFinished(1);
        }
        QCOMPARE(a.exitStatus(), QProcess::NormalExit);
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        const QString last = sample::versionOf(m_path);
        QVERIFY(last == "A" || last == "B");
        QCOMPARE(modeOf(m_path), 0600);
        // After 400 saves no temporary or lock file remains.
        QCOMPARE(namesIn(m_dir->path()), QStringList({kSettingsName}));
        // The layout does not grow over 400 saves: one save of the same version gives the same file.
        const QByteArray final = readAll(m_path);
        QTemporaryDir single;
        cXML_Pref_Handler store;
        QVERIFY(sample::save(store, single.filePath(kSettingsName), last));
        // The final file equals a fresh save of the same version, so repeated saves add nothing to
        // the layout.
        QCOMPARE(final, readAll(single.filePath(kSettingsName)));
        qInfo("%d reads during the saves, versions seen: %s", reads, qPrintable(QStringList(seen.values()).join(",")));
    }

    // ---- Application settings: the restored list --------------------------------

    void restoredListText_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("restored");
        // The layout's first line, up to its carriage return or line feed, becomes the heading;
        // the stored heading is replaced.
        const QString heading = "Select\tName\r";
        QTest::newRow("stored heading replaced") << heading + ">\tSample" << "Old\tHeading\r>\tHall\r.\tLab"
                                                 << heading + ">\tHall\r.\tLab";
        // Stored text with no carriage return is taken as rows only.
        QTest::newRow("no carriage return: all rows") << heading + ">\tSample" << ".\tHall" << heading + ".\tHall";
        QTest::newRow("nothing stored") << heading + ">\tSample" << "" << heading;
        // Stored text holding only a heading gives the layout's heading with no rows.
        QTest::newRow("heading only stored") << heading + ">\tSample" << "Select\tName\r" << heading;
        // Line feeds in the layout become a carriage return in the result.
        QTest::newRow("layout with line feeds") << "Select\tName\n>\tSample" << "H\r.\tLab" << "Select\tName\r.\tLab";
    }
    void restoredListText()
    {
        QFETCH(QString, layout);
        QFETCH(QString, stored);
        QFETCH(QString, restored);
        QCOMPARE(prefs::restoredListText(layout, stored), restored);
    }

    void checkBoxMarkers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mark"); // -1: not a marker
        // Markers are matched in any case.
        QTest::newRow("true") << "check*b*xTrue" << 1;
        QTest::newRow("false") << "check*b*xFalse" << 0;
        QTest::newRow("other case") << "CHECK*B*XTRUE" << 1;
        // Markers are not trimmed, so a leading blank makes plain text.
        QTest::newRow("blanks around") << " check*b*xTrue" << -1;
        QTest::newRow("plain text") << "Hall" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void checkBoxMarkers()
    {
        QFETCH(QString, text);
        QFETCH(int, mark);
        const std::optional<bool> got = prefs::checkBoxMarker(text);
        QCOMPARE(got.has_value() ? int(*got) : -1, mark);
    }

    // ---- Time-limited lock ----------------------------------------------------

    void lockCounts()
    {
        // A lock that another thread may take over after 120 seconds.
        cCriticalSectionTimeLimited lock(120);
        // -1 stands for no owner.
        QCOMPARE(lock.ownedByID(), qint64(-1));
        QCOMPARE(lock.maxLockoutSeconds(), qint64(120));
        // Leaving a free lock does not drive the count below 0.
        lock.leave(); // leaving a free lock changes nothing
        QCOMPARE(lock.entryCount(), qint64(0));
        lock.enter();
        lock.enter();
        // The main thread's identity is 0.
        QCOMPARE(lock.ownedByID(), qint64(0)); // the main thread
        QCOMPARE(lock.entryCount(), qint64(2));
        lock.leave();
        QCOMPARE(lock.entryCount(), qint64(1));
        // The owner may enter again without blocking; the count grows.
        QVERIFY(lock.tryEnter());
        QCOMPARE(lock.entryCount(), qint64(2));

        bool triedOther = true;
        qint64 otherId = 0;
        std::thread other([&] {
            // Another thread fails to enter while the lock is owned, and its leave is ignored.
            triedOther = lock.tryEnter();
            lock.leave(); // not the owner: nothing changes
            otherId = cCriticalSectionTimeLimited::currentThreadIdentity();
        });
        other.join();
        QVERIFY(!triedOther);
        // Threads other than the main one have identities above 0.
        QVERIFY(otherId > 0);
        QCOMPARE(lock.entryCount(), qint64(2));
        lock.leave();
        lock.leave();
        // Two leaves undo the two remaining entries, and the lock is free again.
        QCOMPARE(lock.entryCount(), qint64(0));
        QCOMPARE(lock.ownedByID(), qint64(-1));
    }

    void lockWaitsForRelease()
    {
        cCriticalSectionTimeLimited lock(120);
        lock.enter();
        std::atomic<bool> entered{false};
        qint64 otherId = -1;
        std::thread other([&] {
            // Blocks until the owner leaves.
            lock.enter();
            otherId = cCriticalSectionTimeLimited::currentThreadIdentity();
            entered = true;
        });
        // 50 ms is long enough for the other thread to reach its blocked enter.
        QTest::qWait(50);
        QVERIFY(!entered); // still waiting for the owner
        lock.leave();
        other.join();
        QVERIFY(entered);
        // The waiting thread takes the lock once it is free, with a count of 1.
        QCOMPARE(lock.ownedByID(), otherId);
        QCOMPARE(lock.entryCount(), qint64(1));
    }

    void lockTakeOver_data()
    {
        QTest::addColumn<qint64>("limit");
        // A limit of 0 or below takes the lock over without waiting; a limit of 1 takes it over
        // after waiting about a second.
        QTest::newRow("limit 0 takes over at once") << qint64(0);
        QTest::newRow("limit -5 takes over at once") << qint64(-5);
        QTest::newRow("limit 1 takes over after waiting") << qint64(1);
    }
    void lockTakeOver()
    {
        QFETCH(qint64, limit);
        cCriticalSectionTimeLimited lock(limit);
        lock.enter();
        lock.enter();
        qint64 otherId = -1;
        std::thread other([&] {
            // Blocks until the limit runs out, then takes the lock from the owner that never left.
            lock.enter(); // the owner never leaves
            otherId = cCriticalSectionTimeLimited::currentThreadIdentity();
        });
        other.join();
        QCOMPARE(lock.ownedByID(), otherId);
        // The takeover drops the old owner's two entries and starts at 1.
        QCOMPARE(lock.entryCount(), qint64(1));
        // The former owner is no longer the owner, so its leave changes nothing and its tryEnter
        // fails.
        lock.leave(); // the former owner's entries are gone
        QCOMPARE(lock.ownedByID(), otherId);
        QVERIFY(!lock.tryEnter());
    }

    void storeForwardsToItsLock()
    {
        cXML_Pref_Handler store;
        // A store's lock has the 120 s limit by default.
        QCOMPARE(store.criticalSection().maxLockoutSeconds(), qint64(120));
        store.enterPreferenceFileCriticalsection();
        // The store's enter and leave calls change its own lock's count and owner.
        QCOMPARE(store.criticalSection().entryCount(), qint64(1));
        store.leavePreferenceFileCriticalsection();
        QCOMPARE(store.criticalSection().ownedByID(), qint64(-1));
    }

    // ---- Boundary ----------------------------------------------------------------

    void noWidgetsInTheStore()
    {
        // Matches include lines of widget headers, allowing blanks around '#' and either bracket.
        const QRegularExpression widgets(QStringLiteral("^\\s*#\\s*include\\s*[<\"](QtWidgets|QWidget|QApplication|QList(Widget|View)|QTable)\\b"),
                                         QRegularExpression::MultilineOption);
        // PREFS_SOURCE_DIR is set at build time. Only the files directly in it are scanned, not
        // subfolders.
        QDirIterator it(QStringLiteral(PREFS_SOURCE_DIR), {"*.h", "*.cpp"}, QDir::Files);
        int files = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            ++files;
            QVERIFY2(!widgets.match(QString::fromUtf8(readAll(path))).hasMatch(), qPrintable(path));
        }
        // Guards against a wrong or empty folder letting the check pass with nothing scanned.
        QVERIFY(files > 0);
    }
};

// Runs the tests under a core application without a GUI, which also provides the
// applicationFilePath and applicationPid the lock tests use.
QTEST_GUILESS_MAIN(TstPrefs)
#include "tst_prefs.moc"

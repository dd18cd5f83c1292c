#include "prefs/xmlprefhandler.h"

#include "prefs/filelock.h"
#include "prefs/preflistbox.h"
#include "prefs/prefvalues.h"
#include "prefs/safereplace.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLockFile>
#include <QScopeGuard>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <sys/stat.h>

namespace {

const QString kType = QStringLiteral("type");
// The UTF-8 byte order mark is stripped before the "<?xml" check, so a file saved by an editor
// that adds one is still parsed.
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// The file that a save really replaces. A settings path that is a symbolic
// link is followed on purpose: users keep their settings in managed dotfile
// folders and link them into place, so a save writes (and locks) the file
// the link points to and the link itself stays. The Preferences folder is
// the user's own, so the link cannot be planted by anybody else.
QString resolvedTarget(const QString &path)
{
    // A link whose target does not exist yet has no canonical path, so Qt answers the empty text;
    // symLinkTarget then names the file the link points to, and the save creates it there.
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? info.symLinkTarget() : canonical;
    }
    return info.absoluteFilePath();
}

bool isRegularFile(const QString &path)
{
    // lstat looks at the path itself and not through a link, so a link or folder at the target
    // counts as not regular.
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Blanks are not allowed in element names, so "Check Box" is stored as the element Check_Box; the
// keys "Check Box" and "Check_Box" therefore share one element.
QString keyToName(const QString &key)
{
    QString name = key;
    name.replace(u' ', u'_');
    return name;
}

QString colorText(const QColor &color)
{
    // toRgb converts a colour given in another model first, so QColor(255, 128, 0) is always
    // written as "255\t128\t0".
    const QColor rgb = color.toRgb();
    return QStringLiteral("%1\t%2\t%3").arg(rgb.red()).arg(rgb.green()).arg(rgb.blue());
}

QColor colorFromText(const QString &text)
{
    // Missing fields stay 0, so "255\t128" gives (255, 128, 0); a field read as 300 is clamped to
    // 255.
    const QStringList fields = text.split(u'\t');
    int channel[3] = {0, 0, 0};
    for (int i = 0; i < 3 && i < fields.size(); ++i)
        channel[i] = static_cast<int>(std::clamp<qint64>(prefs::readLeadingInteger(fields[i]), 0, 255));
    return QColor(channel[0], channel[1], channel[2]);
}

} // namespace

cXML_Pref_Handler::cXML_Pref_Handler() = default;

cXML_Pref_Handler::~cXML_Pref_Handler() = default;

namespace {
QString &preferencesFolderOverride()
{
    // A function-local static: the empty text means no override, and preferencesFolder then falls
    // back to Qt's configuration location.
    static QString folder;
    return folder;
}
} // namespace

QString cXML_Pref_Handler::preferencesFolder()
{
    if (!preferencesFolderOverride().isEmpty())
        return preferencesFolderOverride();
    return QStandardPaths::writableLocation(QStandardPaths::ConfigLocation);
}

void prefs::testing::setPreferencesFolder(const QString &folder)
{
    preferencesFolderOverride() = folder;
}

void cXML_Pref_Handler::clearDocument()
{
    m_root = nullptr;
    m_segmentNode = nullptr;
    m_detachedSegment.reset();
    m_xmlDoc.reset();
    m_keepUnreadableCopy = false;
}

bool cXML_Pref_Handler::usePreferenceFile(const QString &filePath)
{
    if (filePath.isEmpty())
        return false;
    // The old document, current segment and copy flag are dropped before anything is read, so
    // every early return below leaves m_root null, and writePreferenceFile then refuses to replace
    // the file.
    clearDocument();
    m_lastReadProblem.clear();
    m_preferencesFile = filePath;
    m_xmlDoc = std::make_unique<prefs::XmlDocument>();

    try {
        QByteArray text;
        bool exists = false;
        bool oversized = false;
        struct stat st;
        // stat failing with ENOENT or ENOTDIR means there is simply no file; exists stays false
        // and a fresh document is started. Any other errno is a real failure.
        if (::stat(QFile::encodeName(filePath).constData(), &st) == 0) {
            // Only a regular file is read: a folder or a pipe is no settings file.
            if (!S_ISREG(st.st_mode)) {
                m_lastReadProblem = S_ISDIR(st.st_mode) ? QStringLiteral("a folder stands where the file should be")
                                                        : QStringLiteral("it is not a regular file");
                return false;
            }
            exists = true;
            QFile file(filePath);
            if (!file.open(QIODevice::ReadOnly)) {
                m_lastReadProblem = QStringLiteral("it could not be opened (%1)").arg(file.errorString());
                return false;
            }
            // Reading one byte past the limit is how an oversized file is told apart from one of
            // exactly kMaxFileBytes without reading all of it.
            text = file.read(prefs::kMaxFileBytes + 1);
            if (file.error() != QFileDevice::NoError) {
                m_lastReadProblem = QStringLiteral("it could not be read (%1)").arg(file.errorString());
                return false;
            }
            oversized = text.size() > prefs::kMaxFileBytes;
        } else if (errno != ENOENT && errno != ENOTDIR) {
            m_lastReadProblem = QStringLiteral("it could not be examined (%1)").arg(QString::fromLocal8Bit(strerror(errno)));
            return false;
        }

        bool parsed = false;
        if (oversized) {
            m_lastReadProblem = QStringLiteral("it is larger than 1 MiB");
        } else {
            if (text.startsWith(kUtf8Bom))
                text.remove(0, kUtf8Bom.size());
            // Only text that starts with an XML declaration is handed to the parser; anything else
            // that exists is reported as empty or as not XML.
            if (text.left(5).compare("<?xml", Qt::CaseInsensitive) == 0) {
                switch (m_xmlDoc->parse(text)) {
                case prefs::XmlDocument::ParseResult::Parsed: parsed = true; break;
                case prefs::XmlDocument::ParseResult::HasDoctype:
                    m_lastReadProblem = QStringLiteral("it carries a document type declaration");
                    break;
                case prefs::XmlDocument::ParseResult::NotWellFormed:
                    m_lastReadProblem = QStringLiteral("it is not well-formed XML (damaged or cut short)");
                    break;
                }
            } else if (exists) {
                m_lastReadProblem = text.trimmed().isEmpty() ? QStringLiteral("it is empty")
                                                             : QStringLiteral("it is not an XML document");
            }
        }
        if (!parsed) {
            // An unusable or missing file gives an empty "root" and true, so the program runs on
            // defaults. The copy flag is set only when real content would be lost: a file that
            // exists and is oversized or has non-blank text.
            m_xmlDoc->resetWithRoot(kRootName);
            m_keepUnreadableCopy = exists && (oversized || !text.trimmed().isEmpty());
        }

        prefs::XmlNode *element = m_xmlDoc->documentElement();
        // Only a successful parse can yield another top element, because resetWithRoot always
        // makes "root". A foreign document keeps m_root null so its file is never overwritten.
        if (!element || element->name != kRootName) {
            m_lastReadProblem = QStringLiteral("its top element is not \"root\" (it belongs to another program)");
            return false;
        }
        m_root = element;
        return true;
    } catch (...) {
        m_root = nullptr;
        m_lastReadProblem = QStringLiteral("it could not be read");
        return false;
    }
}

bool cXML_Pref_Handler::usePreferenceFile_InSpecialSystemPreferenceFolder(const QString &fileName)
{
    const QString folder = preferencesFolder();
    // A name containing "/" could reach outside the folder, so it is refused. mkpath creates the
    // folder, and the isDir check rejects a path that exists as something other than a folder.
    if (!fileName.isEmpty() && !fileName.contains(u'/') && !folder.isEmpty() && QDir().mkpath(folder)
        && QFileInfo(folder).isDir() && usePreferenceFile(folder + u'/' + fileName))
        return true;
    // On failure the path is cleared as well, so a following write has nothing to replace.
    clearDocument();
    m_preferencesFile.clear();
    return false;
}

bool cXML_Pref_Handler::useSegment(const QString &name)
{
    if (name.isEmpty() || !m_root || !prefs::isValidXmlName(name))
        return false;
    prefs::XmlNode *segment = m_root->firstChildElement(name);
    if (!segment)
        return false;
    // Choosing a real segment releases any detached one that was current, since nothing refers to
    // it any longer.
    m_segmentNode = segment;
    m_detachedSegment.reset();
    return true;
}

bool cXML_Pref_Handler::useSegment_Create_if_needed(const QString &name)
{
    if (name.isEmpty() || !m_root)
        return false;
    if (useSegment(name))
        return true;
    if (!prefs::isValidXmlName(name))
        return false;
    // Reached only when no segment of that name exists; the new one is appended as an indented
    // child of root.
    m_segmentNode = m_root->appendElementIndented(name);
    m_detachedSegment.reset();
    return true;
}

void cXML_Pref_Handler::deleteSegment(const QString &name)
{
    if (!m_root || name.isEmpty())
        return;
    prefs::XmlNode *segment = m_root->firstChildElement(name);
    if (!segment)
        return;
    // A removed segment that is still current is kept alive in m_detachedSegment so m_segmentNode
    // never dangles; any other removed segment is destroyed when taken goes out of scope.
    std::unique_ptr<prefs::XmlNode> taken = m_root->takeChildElement(segment);
    if (taken.get() == m_segmentNode)
        m_detachedSegment = std::move(taken);
}

bool cXML_Pref_Handler::lockPreferenceFile(const QString &filePath, int timeoutMs)
{
    m_lastLockProblem.clear();
    if (filePath.isEmpty()) {
        m_lastLockProblem = QStringLiteral("no settings file was named");
        return false;
    }
    // Locks are compared by resolved target, so a link and the file it points to share one lock.
    const QString target = resolvedTarget(filePath);
    if (m_fileLock) {
        if (m_fileLockTarget != target) {
            m_lastLockProblem = QStringLiteral("this store already holds the lock of another file");
            return false;
        }
        // Re-entrant: each further call for the same target adds one level, and
        // unlockPreferenceFile must be called once per success.
        ++m_fileLockDepth;
        return true;
    }
    const QString lockPath = target + QStringLiteral(".lock");
    auto lock = std::make_unique<QLockFile>(lockPath);
    const prefs::FileLockAttempt attempt = prefs::takeFileLock(*lock, lockPath, timeoutMs);
    switch (attempt.outcome) {
    case prefs::FileLockAttempt::Outcome::Taken:
        break;
    // Only a lock that is there and held is another program's save.
    case prefs::FileLockAttempt::Outcome::Held:
        m_lastLockProblem = QStringLiteral("another program is saving the settings file right now (its lock could not be had)");
        return false;
    case prefs::FileLockAttempt::Outcome::CannotBeHad:
        m_lastLockProblem = QStringLiteral("the settings file's lock \"%1\" %2").arg(lockPath, attempt.whyNot);
        return false;
    case prefs::FileLockAttempt::Outcome::NotMade:
        m_lastLockProblem = QStringLiteral("no lock file could be made in the folder %1 (it is missing, not writable or full)")
                                .arg(QFileInfo(target).absolutePath());
        return false;
    }
    m_fileLock = std::move(lock);
    m_fileLockTarget = target;
    m_fileLockDepth = 1;
    // The test hook runs with the lock held; if it throws, the level just taken is released, so
    // the failed call leaves no lock behind.
    try {
        prefs::testing::notifySaveStep(prefs::testing::SaveStep::LockTaken);
    } catch (...) {
        unlockPreferenceFile();
        m_lastLockProblem = QStringLiteral("the save failed part-way");
        return false;
    }
    return true;
}

void cXML_Pref_Handler::unlockPreferenceFile()
{
    // Calls without a held lock do nothing. At depth 0 the QLockFile is destroyed, which releases
    // the lock file.
    if (m_fileLock && --m_fileLockDepth <= 0) {
        m_fileLock.reset();
        m_fileLockTarget.clear();
        m_fileLockDepth = 0;
    }
}

bool cXML_Pref_Handler::writePreferenceFile()
{
    m_lastWriteProblem.clear();
    m_lastUnreadableCopy.clear();
    // A document without "root" comes from a file this store could not use;
    // writing it would destroy that file.
    if (!m_xmlDoc || m_preferencesFile.isEmpty() || !m_root) {
        m_lastWriteProblem = QStringLiteral("the settings file could not be used, so it was left as it was");
        return false;
    }
    auto fail = [this](const QString &why) {
        m_lastWriteProblem = why;
        return false;
    };
    try {
        QByteArray bytes;
        // The size limit matches the read limit, so a document too large to be read back is never
        // written.
        if (!m_xmlDoc->serialize(bytes) || bytes.size() > prefs::kMaxFileBytes)
            return fail(QStringLiteral("the settings could not be written as a readable document"));
        // Never put a file in place that the next start could not read.
        {
            // Parsing its own output before touching the disk means a file that the next
            // usePreferenceFile would reject is never put in place.
            prefs::XmlDocument check;
            if (check.parse(bytes) != prefs::XmlDocument::ParseResult::Parsed)
                return fail(QStringLiteral("the settings could not be written as a readable document"));
        }

        const QString target = resolvedTarget(m_preferencesFile);
        // A lock the caller already holds for this target (for example through cPrefFileLock) is
        // reused and left for the caller to release; otherwise the lock is taken here and released
        // by the scope guard on every return.
        const bool heldAlready = m_fileLock && m_fileLockTarget == target;
        if (!heldAlready && !lockPreferenceFile(m_preferencesFile))
            return fail(m_lastLockProblem);
        auto unlock = qScopeGuard([&] {
            if (!heldAlready)
                unlockPreferenceFile();
        });

        // Leftover temporary files are removed only after the lock is held, as
        // removeLeftoverTemporaryFiles requires, so another program's save in progress is never
        // disturbed.
        prefs::removeLeftoverTemporaryFiles(target);
        // The copy is taken before anything replaces the unreadable file. If it fails the save
        // stops and the flag stays set, so the next save tries again; once the copy succeeds the
        // flag is cleared and later saves make none.
        if (m_keepUnreadableCopy && isRegularFile(target)) {
            m_lastUnreadableCopy = prefs::keepUnreadableCopy(target);
            if (m_lastUnreadableCopy.isEmpty())
                return fail(QStringLiteral("no copy of the unreadable settings file could be kept beside it"));
        }
        m_keepUnreadableCopy = false;

        const QString temporary = prefs::writeTemporaryFileBeside(target, bytes);
        if (temporary.isEmpty())
            return fail(QStringLiteral("no new file could be written in the folder %1").arg(QFileInfo(target).absolutePath()));
        // Whatever happens next, nothing is left under the temporary name:
        // before the exchange it holds the unused new contents, after it the
        // old ones, and after a rename there is nothing there.
        auto removeTemporary = qScopeGuard([&] { prefs::deleteOrTrashFile(temporary); });
        prefs::testing::notifySaveStep(prefs::testing::SaveStep::TemporaryWritten);
        // The file name passed is the resolved target's, so a rename of a new file lands beside
        // the target and not beside a link.
        if (!appGlobals::safelyReplaceTargetFileWithTempFile(target, temporary, QFileInfo(target).fileName()))
            return fail(QStringLiteral("the new file could not be put in the old one's place"));
        return true;
    } catch (...) {
        return fail(QStringLiteral("the save failed part-way"));
    }
}

void cXML_Pref_Handler::enterPreferenceFileCriticalsection()
{
    m_criticalsectionPref.enter();
}

void cXML_Pref_Handler::leavePreferenceFileCriticalsection()
{
    m_criticalsectionPref.leave();
}

prefs::XmlNode *cXML_Pref_Handler::elementForValue(const QString &key)
{
    // Returns the value's element with its first child an empty text node ready to be overwritten,
    // or nullptr for an empty key, no current segment, or a name that is not a valid element name.
    if (key.isEmpty() || !m_segmentNode)
        return nullptr;
    const QString name = keyToName(key);
    if (!prefs::isValidXmlName(name))
        return nullptr;
    prefs::XmlNode *element = m_segmentNode->firstChildElement(name);
    if (element) {
        // Only the first child is removed. If another child then comes first and it is not text,
        // the check at the end answers nullptr and nothing is stored.
        if (!element->children.empty())
            element->removeChildAt(0);
    } else {
        element = m_segmentNode->appendElementIndented(name);
    }
    if (element->children.empty())
        element->appendChild(prefs::makeText(QString()));
    return element->firstChild()->isText() ? element : nullptr;
}

void cXML_Pref_Handler::Store(const QString &key, const QVariant &value)
{
    prefs::XmlNode *element = elementForValue(key);
    if (!element)
        return;
    // A reference into the text node: assigning to it replaces the stored value in place.
    QString &text = element->firstChild()->value;
    QString type;

    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        text = QStringLiteral("nil");
        type = QStringLiteral("nil");
        break;
    case QMetaType::Bool:
        text = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        type = QStringLiteral("boolean");
        break;
    // Unsigned 64-bit kinds are read with toULongLong, so values above the largest signed 64-bit
    // number keep their digits and do not turn negative.
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        text = QString::number(value.toULongLong());
        type = QStringLiteral("integer");
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        text = QString::number(value.toLongLong());
        type = QStringLiteral("integer");
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        text = prefs::doubleValueText(value.toDouble());
        type = QStringLiteral("double");
        break;
    case QMetaType::QString:
        text = prefs::safeXMLStringEncode(value.toString());
        // Strings set their own attributes and return early, skipping the common "type" assignment
        // at the end.
        element->setAttribute(kType, QStringLiteral("string"));
        // Every text is held as UTF-8: base 256, variant 0, format 2.
        element->setAttribute(QStringLiteral("base"), QStringLiteral("256"));
        element->setAttribute(QStringLiteral("varnt"), QStringLiteral("0"));
        element->setAttribute(QStringLiteral("formt"), QStringLiteral("2"));
        return;
    case QMetaType::QByteArray:
        text = QString::fromLatin1(value.toByteArray().toBase64());
        type = QStringLiteral("binary_string");
        break;
    case QMetaType::QColor:
        text = colorText(value.value<QColor>());
        type = QStringLiteral("color");
        break;
    case QMetaType::QImage:
        text = prefs::PictureToString(value.value<QImage>());
        type = QStringLiteral("picture");
        break;
    default:
        return;
    }
    element->setAttribute(kType, type);
}

void cXML_Pref_Handler::Store(const QString &key, cPrefListBox &list)
{
    prefs::XmlNode *element = elementForValue(key);
    if (!element)
        return;
    // The control itself loses its rows without a name before its text is taken, so what is saved
    // and what is shown stay the same.
    prefs::removeRowsWithoutName(list);
    element->firstChild()->value = prefs::safeXMLStringEncode(prefs::listBoxText(list));
    element->setAttribute(kType, QStringLiteral("listbox"));
}

QVariant cXML_Pref_Handler::Retrieve(const QString &key) const
{
    bool found = false;
    // For callers that do not need to know whether the key existed; the flag is discarded.
    return Retrieve(key, found);
}

QVariant cXML_Pref_Handler::Retrieve(const QString &key, bool &found) const
{
    if (!m_segmentNode)
        return QVariant();
    found = false;
    // Keys are mapped the same way as in Store, so a key written with blanks is found again.
    const prefs::XmlNode *element = m_segmentNode->firstChildElement(keyToName(key), kType);
    if (!element)
        return QVariant();

    const QString tag = element->attribute(kType).toLower();
    const prefs::XmlNode *first = element->firstChild();
    const bool hasText = first && first->isText();
    const QString text = hasText ? first->value : QString();

    // A present "nil" value answers an invalid QVariant with found true, which is how it differs
    // from a missing key.
    if (tag == QLatin1String("nil")) {
        found = true;
        return QVariant();
    }
    if (tag == QLatin1String("string") || tag == QLatin1String("listbox")) {
        // A value element without text answers a default of its kind and leaves found false.
        if (!hasText)
            return QString(QLatin1String(""));
        found = true;
        const QString decoded = prefs::safeXMLStringDecode(text);
        // A list gives back its heading line and at most the row limit.
        return tag == QLatin1String("listbox") ? prefs::firstLines(decoded, prefs::kMaxListRows + 1) : decoded;
    }
    if (tag == QLatin1String("binary_string")) {
        if (!hasText)
            return QString(QLatin1String(""));
        found = true;
        return QByteArray::fromBase64(text.toLatin1());
    }
    if (tag == QLatin1String("boolean")) {
        if (!hasText)
            return false;
        found = true;
        return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    if (tag == QLatin1String("color")) {
        if (!hasText)
            return QColor(235, 235, 235);
        found = true;
        return colorFromText(text);
    }
    if (tag == QLatin1String("double")) {
        if (!hasText)
            return QVariant(qint64(0));
        found = true;
        // Divides the number read from the text by 100000, so a stored text of "150000" gives 1.5.
        return prefs::readLeadingNumber(text) / 100000.0;
    }
    if (tag == QLatin1String("integer")) {
        if (!hasText)
            return QVariant(qint64(0));
        found = true;
        return QVariant(prefs::readLeadingInteger(text));
    }
    if (tag == QLatin1String("picture")) {
        if (!hasText)
            return QVariant();
        found = true;
        const QImage picture = prefs::StringToPicture(text);
        // A text that does not decode to an image answers no value, although found is already
        // true.
        return picture.isNull() ? QVariant() : QVariant(picture);
    }
    // An unknown type tag answers no value and leaves found false.
    return QVariant();
}

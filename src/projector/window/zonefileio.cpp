/*
 * Names, writes and reads zone files. A name joins a sanitised prefix with a local timestamp.
 * Writing goes through QSaveFile, so the target is replaced only on commit. Reading checks the
 * path and size, then splits the text at carriage returns into a red and a blue field. Each field
 * is parsed on its own, and the file counts as usable when at least one of them parses.
 */
#include "projector/window/zonefileio.h"

#include "projector/link/zonefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zonefileio {

namespace {

bool isReserved(QChar c)
{
    static const QString reserved = QStringLiteral("/\\:*?\"<>|");
    // Control characters, DEL and characters that path syntaxes reserve are all rejected.
    return c.unicode() < 32 || c.unicode() == 127 || reserved.contains(c);
}

QString sanitisedPrefix(const QString &prefix)
{
    QString out = prefix;
    // Each reserved character becomes '_' one for one, so the length never changes: "a:b" gives
    // "a_b".
    for (QChar &c : out) {
        if (isReserved(c))
            c = u'_';
    }
    return out;
}

} // namespace

QString stamp(const QDateTime &localTime)
{
    // The time part has no colon, so the stamp needs no sanitising.
    return localTime.toString(QStringLiteral("yyyy-MM-dd HHmmss"));
}

QString suggestedName(const QString &prefix, const QDateTime &localTime)
{
    const QString trimmed = prefix.trimmed();
    // A prefix that is empty or only whitespace falls back to "zones "; otherwise the trimmed,
    // sanitised prefix is followed by one space.
    const QString stem = trimmed.isEmpty() ? QStringLiteral("zones ") : sanitisedPrefix(trimmed) + u' ';
    return stem + stamp(localTime) + QStringLiteral(".jvczn");
}

bool writeZoneFile(const QString &path, const QByteArray &text, QString &why)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        why = file.errorString();
        return false;
    }
    // A short write counts as a failure, and cancelWriting discards the temporary data so the
    // existing file is untouched.
    if (file.write(text) != text.size()) {
        why = file.errorString();
        file.cancelWriting();
        return false;
    }
    // The testing flag forces the failure path just before commit, with its own reason text.
    if (testing::failBeforeCommit) {
        why = QStringLiteral("the disk refused the data");
        file.cancelWriting();
        return false;
    }
    // If commit fails, QSaveFile leaves any earlier file at the path as it was.
    if (!file.commit()) {
        why = file.errorString();
        return false;
    }
    return true;
}

cZoneFileRead readZoneFile(const QString &path)
{
    cZoneFileRead read;
    const QFileInfo info(path);
    if (!info.exists()) {
        read.why = QStringLiteral("the file does not exist");
        return read;
    }
    if (info.isDir()) {
        read.why = QStringLiteral("it is a folder, not a zone file");
        return read;
    }
    if (!info.isFile()) {
        read.why = QStringLiteral("it is not a regular file");
        return read;
    }
    // The size is checked before opening, and again after reading below, because the file may
    // change in between.
    if (info.size() > vornJVCcomms::kZoneFileMaxBytes) {
        read.why = QStringLiteral("it is larger than 64 KiB, far more than a zone file holds");
        return read;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.why = QStringLiteral("it could not be opened (%1)").arg(file.errorString());
        return read;
    }
    // Reading one byte past the limit is what lets the later check see a file that has grown
    // beyond it.
    read.text = file.read(vornJVCcomms::kZoneFileMaxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        read.why = QStringLiteral("it could not be read (%1)").arg(file.errorString());
        return read;
    }
    if (read.text.size() > vornJVCcomms::kZoneFileMaxBytes) {
        read.why = QStringLiteral("it is larger than 64 KiB, far more than a zone file holds");
        return read;
    }
    // Set once bytes were read without error, so an empty file still counts as content read even
    // though it carries a reason.
    read.contentRead = true;
    if (read.text.isEmpty()) {
        read.why = QStringLiteral("the file is empty");
        return read;
    }
    // The fields as the zone records take them (a field that parses leaves
    // its problem empty): red before the first
    // carriage return, blue up to the second.
    const qsizetype firstCR = read.text.indexOf('\r');
    const QByteArrayView all(read.text);
    // Without any carriage return the whole text is the red field, and blue is reported as
    // missing.
    const QByteArrayView red = firstCR < 0 ? all : all.first(firstCR);
    QByteArray block;
    vornJVCcomms::parseZoneField(red, block, read.redProblem);
    if (firstCR < 0) {
        read.blueProblem = QStringLiteral("the file holds no blue zone data");
    } else {
        const QByteArrayView rest = all.sliced(firstCR + 1);
        const qsizetype secondCR = rest.indexOf('\r');
        // The blue field runs to the second carriage return, or to the end of the text when there
        // is none.
        vornJVCcomms::parseZoneField(secondCR < 0 ? rest : rest.first(secondCR), block, read.blueProblem);
    }
    // One good colour is enough: valid red with missing blue is usable, and blueProblem keeps the
    // reason.
    read.usable = read.redProblem.isEmpty() || read.blueProblem.isEmpty();
    if (!read.usable)
        read.why = QStringLiteral("it holds no valid zone data (red: %1; blue: %2)").arg(read.redProblem, read.blueProblem);
    return read;
}

} // namespace zonefileio

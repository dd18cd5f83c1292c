/*
 * Keeps a process-wide list of FileType records (pointers only, owned elsewhere), decides whether
 * a file or folder matches a type, and builds the filter text shown by dialogs. acceptsDrop joins
 * both: a dropped item passes only if it matches a registered type whose name is in the given
 * list.
 */
#include "platform/filetype.h"

#include <algorithm>

namespace platform {
namespace {
std::vector<const FileType *> &registry()
{
    static std::vector<const FileType *> types;
    return types;
}
} // namespace

bool FileType::matches(const QString &fileName, bool isFolder) const
{
    // The folder and disk type codes accept folders only; all other types reject folders.
    if (MacType == QLatin1String("fold") || MacType == QLatin1String("disk"))
        return isFolder;
    if (isFolder)
        return false;
    if (Extensions.isEmpty())
        return MacType == QLatin1String("????"); // any file
    // Extensions is compared as one suffix, ignoring case: ".txt" matches "notes.TXT".
    if (fileName.endsWith(Extensions, Qt::CaseInsensitive))
        return true;
    // The JPEG type also takes the short extension.
    return MacType.compare(QLatin1String("jpeg"), Qt::CaseInsensitive) == 0
        && fileName.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive);
}

QString FileType::dialogFilter() const
{
    if (MacType.compare(QLatin1String("jpeg"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("JPEG picture (*.jpg *.jpeg)");
    if (Extensions.isEmpty())
        return QStringLiteral("All files (*)");
    return QStringLiteral("%1 (*%2)").arg(Name, Extensions);
}

void registerFileType(const FileType *type)
{
    auto &types = registry();
    // Null and an already-listed record are ignored; the order of first registration is kept.
    if (type && std::find(types.begin(), types.end(), type) == types.end())
        types.push_back(type);
}

const std::vector<const FileType *> &registeredFileTypes() { return registry(); }

bool acceptsDrop(const QString &typeList, const QString &fileName, bool isFolder)
{
    // Example: "Pictures;;Text" gives two names, matched against type names ignoring case; types
    // that are listed but not registered are never checked.
    const QStringList names = typeList.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const FileType *type : registry()) {
        if (names.contains(type->Name, Qt::CaseInsensitive) && type->matches(fileName, isFolder))
            return true;
    }
    return false;
}

} // namespace platform

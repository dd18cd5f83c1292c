#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace platform {

// A file-type record as the program names it to the toolkit layer.
struct FileType
{
    QString Name;          // also its text form; dialogs and drop lists use it
    QString Extensions;    // with the leading dot, e.g. ".jvczn"; empty for none
    QString MacType;       // classic four-character type code
    QString MacCreator;    // classic four-character creator code
    QString MIMEType;
    QString ConformsTo;
    QString UTI;
    bool Imported = false;

    QString text() const { return Name; }

    // Whether a file of this name (or a folder) is of this type.
    bool matches(const QString &fileName, bool isFolder) const;
    // The name filter that open and save dialogs show for this type.
    QString dialogFilter() const;
};

// Registering records the type once; a type already registered (the same
// record) is not recorded again.
void registerFileType(const FileType *type);
const std::vector<const FileType *> &registeredFileTypes();
// Whether a dropped item passes a ";"-separated list of type names.
bool acceptsDrop(const QString &typeList, const QString &fileName, bool isFolder);

} // namespace platform

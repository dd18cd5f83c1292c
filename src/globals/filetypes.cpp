/*
 * Builds the program's five file-type records. _Initialize creates each record in its own slot in
 * turn and registers it with the platform layer; the accessors hand out the slot's raw pointer,
 * which is nullptr until _Initialize has run.
 */
#include "globals/filetypes.h"

#include "globals/lifecycle.h"

#include <memory>

namespace FileTypes1 {
namespace {

struct Members
{
    std::unique_ptr<platform::FileType> specialAny, specialFolder, specialDisk, jpeg, jvczn;
};

// A function-local static, so the slots exist on first use by any accessor, whatever the order of
// start-up.
Members &members()
{
    static Members m;
    return m;
}

// Makes a record, fills in its fields in the fixed order and registers it.
void make(std::unique_ptr<platform::FileType> &member, const char *name, const char *extensions,
          const char *macType, const char *macCreator)
{
    member = std::make_unique<platform::FileType>();
    member->Name = QString::fromLatin1(name);
    member->Extensions = QString::fromLatin1(extensions);
    member->MacType = QString::fromLatin1(macType);
    member->MacCreator = QString::fromLatin1(macCreator);
    member->MIMEType = QString();
    member->Imported = true;
    member->ConformsTo = QString();
    // Registers the address of the object the slot owns, so the record lives only as long as its
    // slot keeps it.
    platform::registerFileType(member.get());
}

} // namespace

const platform::FileType *SpecialAny() { return members().specialAny.get(); }
const platform::FileType *SpecialFolder() { return members().specialFolder.get(); }
const platform::FileType *SpecialDisk() { return members().specialDisk.get(); }
const platform::FileType *Jpeg() { return members().jpeg.get(); }
const platform::FileType *jvczn() { return members().jvczn.get(); }

void _Initialize()
{
    Members &m = members();
    make(m.specialAny, "special/any", "", "????", "????");
    make(m.specialFolder, "special/folder", "", "fold", "MACS");
    make(m.specialDisk, "special/disk", "", "disk", "MACS");
    make(m.jpeg, "special/any", ".jpeg", "jpeg", "");
    make(m.jvczn, "jvczn", ".jvczn", "", "");
    // Announced after all five registrations, so an observer sees one step for all the file types.
    lifecycle::step(QStringLiteral("file types"));
}

} // namespace FileTypes1

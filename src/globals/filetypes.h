#pragma once

#include "platform/filetype.h"

// The kinds of file the program names to the toolkit layer: any file, any
// folder, any disk, JPEG pictures and zone files. _Initialize makes and
// registers them once, early in start-up; before that each accessor gives
// nullptr.
namespace FileTypes1 {

const platform::FileType *SpecialAny();
const platform::FileType *SpecialFolder();
const platform::FileType *SpecialDisk();
const platform::FileType *Jpeg();
const platform::FileType *jvczn();

// The five names joined by ";" ("special/any" stands in it twice).
inline const QString All = QStringLiteral("special/any;special/folder;special/disk;special/any;jvczn");

void _Initialize();

} // namespace FileTypes1

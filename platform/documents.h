#pragma once
// The client's Documents folder: its own data folder (~/.local/share/Korvalend, or under
// XDG_DATA_HOME), never the user's personal documents. Every path into it is built here.
#include <QString>

namespace Documents {

// The folder. Needs the application name "Korvalend" to be set. The first lookup of a folder
// creates it when missing; later lookups leave the disk alone, so that a picture load costs no
// call into the kernel.
QString Folder();
// Creates the folder when missing, also one removed since it was first looked up: a content check
// calls it as it begins. True when the folder exists.
bool CreateFolder();

// True for a bare file name that stays directly inside the folder: not empty, no "/" or "\",
// no "..", not "." .
bool IsSafeName(const QString& name);

// Folder() joined with a bare file name. An unsafe name yields an empty string, so a caller that
// opens it finds no file rather than one outside the folder.
QString PathOf(const QString& name);

}  // namespace Documents

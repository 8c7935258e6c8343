#pragma once
// The running programs of the current user, the desktop's stand-in for the list of launched
// applications: one identifier per process, the base name of its executable (/proc/PID/exe), or
// its command name (/proc/PID/comm) when the executable cannot be read. A second copy of the
// program therefore shows up as a second "Korvalend".
#include <QString>
#include <QStringList>

#include <functional>

namespace LaunchedApps {

// Appends the identifiers of the processes under procRoot whose real user id is uid, in process
// id order. Unreadable or vanishing entries are skipped.
void FromProc(QStringList& list, const QString& procRoot, uint uid);

// Appends the identifiers of the current user's processes, through the installed collector.
void Collect(QStringList& list);

// Tests install a collector of their own; an empty function restores the /proc reader.
using Collector = std::function<void(QStringList&)>;
void SetCollector(Collector collector);

}  // namespace LaunchedApps

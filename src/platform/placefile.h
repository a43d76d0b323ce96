#pragma once
#include <QString>

namespace nurvane {

enum class Placement { Placed, TargetExists, Failed };

// Moves the finished file `from` to `to` in one step, unless a file already
// stands at `to`: then nothing is replaced and `from` stays where it is.
// `why` gets the system's reason on failure.
Placement placeWithoutReplacing(const QString &from, const QString &to, QString *why = nullptr);

// Moves the finished file `from` over `to` in one step, after syncing it, and
// syncs the folder so the new name survives a power cut. An old file at `to`
// stays whole until the moment it is replaced. `why` gets the reason on
// failure; `from` is then left for the caller to remove.
bool placeReplacing(const QString &from, const QString &to, QString *why = nullptr);

// Writes the file's contents through to the disk.
bool syncFileToDisk(const QString &path);

// A name beside `target` that no other run of the program picks at the same
// time, for a file that is built there and then put in place.
QString uniqueNameBeside(const QString &target);

} // namespace nurvane

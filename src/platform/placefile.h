#pragma once
#include <QString>

namespace nurvane {

enum class Placement { Placed, TargetExists, Failed };

// Moves the finished file `from` to `to` in one step, unless a file already
// stands at `to`: then nothing is replaced and `from` stays where it is.
// `why` gets the system's reason on failure.
Placement placeWithoutReplacing(const QString &from, const QString &to, QString *why = nullptr);

// A name beside `target` that no other run of the program picks at the same
// time, for a file that is built there and then put in place.
QString uniqueNameBeside(const QString &target);

} // namespace nurvane

#pragma once
#include <QByteArray>
#include <QString>

namespace nurvane {

// Writes `bytes` to a new file beside `target`, syncs it to the disk and
// moves it over `target` in one step. On failure nothing at `target` has
// changed, no partial file is left, and `why` says in plain words what stood
// in the way ("the disk is full").
bool saveReplacing(const QString &target, const QByteArray &bytes, QString *why);

} // namespace nurvane

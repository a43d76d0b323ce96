#pragma once
#include "timers/timerrules.h"

#include <QList>

#include <optional>

namespace nurvane {

class PlannerDb;

// The contractions and kick sessions in the planner. Every change is one
// transaction of its own, committed before it returns; a DbError means that
// nothing of it was stored. Rows are found by their rowid; a row whose start
// cannot be read is left out.

// Newest first.
QList<Contraction> loadContractions(const PlannerDb &db);
// The new row's id.
qint64 addContraction(PlannerDb &db, const QDateTime &start);
// False when the contraction is no longer there to end, or has ended.
bool endContraction(PlannerDb &db, qint64 id, const QDateTime &end);
void deleteContraction(PlannerDb &db, qint64 id);
void clearContractions(PlannerDb &db);

// Newest first.
QList<KickSession> loadKickSessions(const PlannerDb &db);
qint64 addKickSession(PlannerDb &db, const QDateTime &start);
// One more movement in a session still going on; at MovementsPerSession it
// ends at `endIfLast` in the same transaction. The session as stored
// afterwards; none when it is no longer there or has ended.
std::optional<KickSession> countMovement(PlannerDb &db, qint64 id, const QDateTime &endIfLast);
// False when the session is no longer there to end, or has ended.
bool endKickSession(PlannerDb &db, qint64 id, const QDateTime &end);

} // namespace nurvane

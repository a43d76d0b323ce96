#include "timers/timerstore.h"

#include "data/plannerdb.h"

#include <QSqlQuery>

namespace nurvane {

namespace {

// No end is one still going on; an end that cannot be read is taken as
// the start, so such a row never counts as going on for ever.
QDateTime endFrom(const QVariant &stored, const QDateTime &start)
{
    if (stored.isNull())
        return {};
    const QDateTime end = utcFromStored(stored.toString());
    return end.isValid() ? end : start;
}

qint64 insertedRow(PlannerDb &db, const QString &sql, const QVariantList &binds)
{
    PlannerDb::Transaction t(db);
    db.execute(sql, binds);
    const qint64 id = db.select(QStringLiteral("SELECT last_insert_rowid()")).first().value(0).toLongLong();
    t.commit();
    return id;
}

int changeOne(PlannerDb &db, const QString &sql, const QVariantList &binds)
{
    PlannerDb::Transaction t(db);
    const int changed = db.execute(sql, binds);
    t.commit();
    return changed;
}

KickSession sessionFrom(const QSqlQuery &q)
{
    const QDateTime start = utcFromStored(q.value(1).toString());
    return {q.value(0).toLongLong(), start, endFrom(q.value(2), start), q.value(3).toInt()};
}

const QString SessionColumns = QStringLiteral("SELECT rowid, Start_Time, End_Time, Movements FROM Kick_Sessions");

} // namespace

QList<Contraction> loadContractions(const PlannerDb &db)
{
    QList<Contraction> rows;
    db.forEachRow(QStringLiteral("SELECT rowid, Start_Time, End_Time FROM Contractions "
                                 "ORDER BY Start_Time DESC, rowid DESC"),
                  {}, [&rows](const QSqlQuery &q) {
                      const QDateTime start = utcFromStored(q.value(1).toString());
                      const Contraction c{q.value(0).toLongLong(), start, endFrom(q.value(2), start)};
                      if (c.start.isValid())
                          rows.append(c);
                  });
    return rows;
}

qint64 addContraction(PlannerDb &db, const QDateTime &start)
{
    return insertedRow(db, QStringLiteral("INSERT INTO Contractions (Start_Time) VALUES (?)"), {storedUtc(start)});
}

bool endContraction(PlannerDb &db, qint64 id, const QDateTime &end)
{
    return changeOne(db, QStringLiteral("UPDATE Contractions SET End_Time = ? WHERE rowid = ? AND End_Time IS NULL"),
                     {storedUtc(end), id})
           > 0;
}

void deleteContraction(PlannerDb &db, qint64 id)
{
    changeOne(db, QStringLiteral("DELETE FROM Contractions WHERE rowid = ?"), {id});
}

void clearContractions(PlannerDb &db)
{
    changeOne(db, QStringLiteral("DELETE FROM Contractions"), {});
}

QList<KickSession> loadKickSessions(const PlannerDb &db)
{
    QList<KickSession> rows;
    db.forEachRow(SessionColumns + QStringLiteral(" ORDER BY Start_Time DESC, rowid DESC"), {},
                  [&rows](const QSqlQuery &q) {
                      const KickSession s = sessionFrom(q);
                      if (s.start.isValid())
                          rows.append(s);
                  });
    return rows;
}

qint64 addKickSession(PlannerDb &db, const QDateTime &start)
{
    return insertedRow(db, QStringLiteral("INSERT INTO Kick_Sessions (Start_Time, Movements) VALUES (?, 0)"),
                       {storedUtc(start)});
}

std::optional<KickSession> countMovement(PlannerDb &db, qint64 id, const QDateTime &endIfLast)
{
    PlannerDb::Transaction t(db);
    const int counted = db.execute(QStringLiteral("UPDATE Kick_Sessions SET Movements = Movements + 1, "
                              "End_Time = CASE WHEN Movements + 1 >= ? THEN ? END "
                              "WHERE rowid = ? AND End_Time IS NULL"),
               {MovementsPerSession, storedUtc(endIfLast), id});
    std::optional<KickSession> stored;
    if (counted > 0)
        db.forEachRow(SessionColumns + QStringLiteral(" WHERE rowid = ?"), {id},
                      [&stored](const QSqlQuery &q) { stored = sessionFrom(q); });
    t.commit();
    return stored;
}

bool endKickSession(PlannerDb &db, qint64 id, const QDateTime &end)
{
    return changeOne(db, QStringLiteral("UPDATE Kick_Sessions SET End_Time = ? WHERE rowid = ? AND End_Time IS NULL"),
                     {storedUtc(end), id})
           > 0;
}

} // namespace nurvane

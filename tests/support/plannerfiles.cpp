#include "support/plannerfiles.h"

#include "data/plannerdb.h"

#include <QAtomicInt>
#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace nurvane::test {

RawPlanner::RawPlanner(const QString &path)
{
    static QAtomicInt counter;
    name_ = QStringLiteral("raw-planner-%1").arg(counter.fetchAndAddRelaxed(1));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(path);
    // Waits no more than a moment for the program's own connection.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=100"));
    if (!db.open())
        qFatal("raw open of %s failed", qPrintable(path));
}

RawPlanner::~RawPlanner()
{
    QSqlDatabase::database(name_, false).close();
    QSqlDatabase::removeDatabase(name_);
}

void RawPlanner::run(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(name_, false));
    if (!q.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

QStringList RawPlanner::column(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(name_, false));
    QStringList out;
    if (!q.exec(sql))
        return {QStringLiteral("error: ") + q.lastError().text()};
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QStringList everyRow(const QString &path)
{
    RawPlanner raw(path);
    QStringList rows;
    for (const QString &table :
         raw.column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))) {
        QStringList quoted;
        for (const QString &c : raw.column(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table)))
            quoted << QStringLiteral("quote(\"%1\")").arg(c);
        const QString except = table == u"Settings" ? QStringLiteral(" WHERE Key <> 'Backup_Made'") : QString();
        for (const QString &row : raw.column(QStringLiteral("SELECT rowid || ':' || %1 FROM \"%2\"%3 ORDER BY rowid")
                                                 .arg(quoted.join(QStringLiteral(" || '|' || ")), table, except)))
            rows << table + u'|' + row;
    }
    return rows;
}

void fillEveryTable(PlannerDb &db, const QString &tag)
{
    PlannerDb::Transaction t(db);
    const auto run = [&](const QString &sql) { db.execute(QString(sql).replace(QStringLiteral("@"), tag)); };
    run("DELETE FROM General_Info");
    run("INSERT INTO General_Info VALUES ('Dr. @', '555-0100', 'St. @', '120/80', 'Clinic @', '555-0101', "
        "'Insurer @', '555-0102', 'P-@', 'Pharmacy @', '555-0103', '140', '12/15/2000')");
    run("INSERT INTO Chosen_Names VALUES ('@ann', 'Marie', 0, 1), ('@bert', 'Lee', 1, 0)");
    const bool old = tag.startsWith(u'o');
    // Different dates on each side, so no appointment or note is shared.
    const QString month = old ? QStringLiteral("02") : QStringLiteral("03");
    run(QStringLiteral("INSERT INTO Appointments VALUES ('2001-%1-02', '10:30:00', '150', '118/76', '8', '140', "
                       "'urine @', 'line one\nline two @'), ('2001-%1-09', '09:00:00', '151', '', '', '', '', '')")
            .arg(month));
    run("INSERT INTO Shower VALUES ('Van @', 'Anna', '1 Elm St', 'Springfield', 'IL', '62701', '555-0199', 1, "
        "'Blanket @', 0), ('@son', 'Bo', '', '', '', '', '', 0, '', 1), ('Zed', '@', '', '', '', '', '', 0, '', 0)");
    run("INSERT INTO Wish_List VALUES ('Crib @', 0, 1, 'Wish List', '199.5')");
    run("INSERT INTO Baby_Items VALUES ('Socks @', 'Baby Clothes', '6', '2')");
    run(old ? QStringLiteral("UPDATE Equipment SET Crib = 1") : QStringLiteral("UPDATE Equipment SET Lamp = 1"));
    run(QStringLiteral("INSERT INTO Notes VALUES ('2001-%1-20', 'A kick! @ 🙂')").arg(month));
    run("INSERT INTO Tips VALUES ('Sleep @', 'On your side.')");
    run("INSERT INTO Settings VALUES ('Chosen @', '@')");
    run("INSERT INTO Contractions VALUES ('2001-01-09T10:00:00Z', '2001-01-09T10:01:00Z')");
    run("INSERT INTO Kick_Sessions VALUES ('2001-01-09T11:00:00Z', NULL, 4)");
    t.commit();
}

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace nurvane::test

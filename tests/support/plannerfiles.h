#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace nurvane {
class PlannerDb;
}

namespace nurvane::test {

// A plain connection of the test's own to a planner file, outside the
// program's code: for locks another program would hold, and for reading
// back what a file holds.
class RawPlanner {
public:
    explicit RawPlanner(const QString &path);
    ~RawPlanner();
    RawPlanner(const RawPlanner &) = delete;
    RawPlanner &operator=(const RawPlanner &) = delete;
    void run(const QString &sql);
    QStringList column(const QString &sql);

private:
    QString name_;
};

// Every row of every table of the file, each value quoted by SQLite itself,
// as "table|rowid:values"; the setting a backup adds about itself is left
// out.
QStringList everyRow(const QString &path);

// Rows in every table the user fills, each text carrying `tag`, so two
// planners filled with different tags share no row.
void fillEveryTable(PlannerDb &db, const QString &tag);

QByteArray fileHash(const QString &path);

} // namespace nurvane::test

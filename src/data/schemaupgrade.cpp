#include "data/schemaupgrade.h"

#include "data/plannerdb.h"

namespace nurvane {

namespace {

// The program's own settings that travel with the planner.
void toVersion2(PlannerDb &db)
{
    db.execute(QStringLiteral("CREATE TABLE Settings (Key TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, Value TEXT)"));
}

// The contraction timer and the kick counter. Times are UTC ISO text with
// seconds; an empty end is a contraction or session still going on.
void toVersion3(PlannerDb &db)
{
    db.execute(QStringLiteral("CREATE TABLE Contractions (Start_Time TEXT NOT NULL, End_Time TEXT)"));
    db.execute(QStringLiteral("CREATE INDEX Contractions_Start ON Contractions (Start_Time)"));
    db.execute(QStringLiteral("CREATE TABLE Kick_Sessions (Start_Time TEXT NOT NULL, End_Time TEXT, "
                              "Movements INTEGER NOT NULL DEFAULT 0)"));
    db.execute(QStringLiteral("CREATE INDEX Kick_Sessions_Start ON Kick_Sessions (Start_Time)"));
}

// The appointment list's order, and the wish and category lists' order
// within their list, read straight off an index.
void toVersion4(PlannerDb &db)
{
    db.execute(QStringLiteral("CREATE INDEX Appointments_Order ON Appointments (Appointment_Date, Appointment_Time)"));
    db.execute(QStringLiteral("CREATE INDEX Wish_List_Item ON Wish_List (Item)"));
    db.execute(QStringLiteral("CREATE INDEX Baby_Items_List ON Baby_Items (Category, Item)"));
}

} // namespace

const QList<UpgradeStep> &upgradeSteps()
{
    static const QList<UpgradeStep> steps = {
        {2, toVersion2},
        {3, toVersion3},
        {4, toVersion4},
    };
    return steps;
}

} // namespace nurvane

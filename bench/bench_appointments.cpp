// Filling the appointments list from 1,000, 10,000 and 100,000 stored
// appointments, in turn with its floor: the same query read straight
// through SQLite's C interface, given the same date and time texts, into the
// same kind of list.
#include "app/frmbaby.h"
#include "ui/sstab.h"
#include "appointments/appointmentspage.h"
#include "data/listtexts.h"
#include "data/plannerdb.h"
#include "support/benchlist.h"
#include "support/testenv.h"

#include <QApplication>
#include <QListWidget>
#include <QSqlQuery>

#include <benchmark/benchmark.h>
#include <memory>

using namespace nurvane;

namespace {

// Stored in a scattered order, so the query has to use the list's order.
void fillAppointments(const QString &path, int rows)
{
    PlannerDb db(path);
    db.open();
    PlannerDb::Transaction t(db);
    QSqlQuery insert(db.database());
    insert.prepare(QStringLiteral("INSERT INTO Appointments (Appointment_Date, Appointment_Time, Weight, Comments) "
                                  "VALUES (?, ?, '140', 'a comment on the visit')"));
    const QDate first(1800, 1, 1);
    for (int i = 0; i < rows; ++i) {
        const int day = int((i * 7919LL) % rows);
        insert.addBindValue(first.addDays(day).toString(Qt::ISODate));
        insert.addBindValue(QTime(8 + day % 9, (day * 7) % 60).toString(QStringLiteral("HH:mm:ss")));
        insert.exec();
    }
    t.commit();
}

void BM_FillAppointmentList(benchmark::State &state)
{
    const int rows = int(state.range(0));
    test::TestEnv &env = test::plannerOf(rows, fillAppointments);
    FrmBaby w(env.platform);
    w.show();
    w.SSTab1()->setCurrentIndex(2);
    AppointmentsPage *page = w.appointmentsPage();
    QListWidget *list = page->t2AppointmentLst;

    test::FloorWindow floorWindow(&w);
    QListWidget *floorList = floorWindow.listLike(list);
    floorWindow.show();
    test::FloorDb floorDb(env.dbPath());

    test::interleave(
        state, "appointments list", rows, test::roundsFor(rows),
        {[list] { const QSignalBlocker quiet(list); list->clear(); }, [page] { page->FillAppointmentList(); }},
        {[floorList] { floorList->clear(); },
         [&] {
             QStringList lines;
             ListTexts shown;
             floorDb.rows("Select Appointment_Date, Appointment_Time From Appointments "
                          "Order by Appointment_Date, Appointment_Time",
                          {}, [&](sqlite3_stmt *s) {
                              lines.append(shown.date(test::FloorDb::text(s, 0)) + u' '
                                           + shown.time(test::FloorDb::text(s, 1)));
                          });
             floorList->addItems(lines);
         }});
    if (list->count() != rows || floorList->count() != rows)
        state.SkipWithError("wrong line count");
}
BENCHMARK(BM_FillAppointmentList)->Apply(test::listSizes)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return test::runListBenchmarks(argc, argv); }

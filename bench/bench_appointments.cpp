// Filling the appointments list from 10,000 stored appointments, beside the
// floor: the same query read straight from SQLite into list texts.
#include "app/frmbaby.h"
#include "ui/sstab.h"
#include "appointments/appointmentspage.h"
#include "data/plannerdb.h"
#include "support/benchlist.h"
#include "support/testenv.h"

#include <QApplication>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSqlDatabase>
#include <QSqlQuery>
#include "support/ratioreporter.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

using namespace nurvane;

namespace {

constexpr int Appointments = 10000;
const QString ListQuery = QStringLiteral(
    "Select Appointment_Date, Appointment_Time From Appointments Order by Appointment_Date, Appointment_Time;");

test::TestEnv *env = nullptr;

// Stored in a scattered order, so the query has to sort them.
void fillDatabase()
{
    PlannerDb db(env->dbPath());
    db.open();
    PlannerDb::Transaction t(db);
    const QDate first(1990, 1, 1);
    for (int i = 0; i < Appointments; ++i) {
        const int day = int((i * 7919LL) % Appointments);
        db.addRow(QStringLiteral("Appointments"),
                  {{QStringLiteral("Appointment_Date"), first.addDays(day).toString(Qt::ISODate)},
                   {QStringLiteral("Appointment_Time"), QTime(8 + day % 9, (day * 7) % 60).toString(QStringLiteral("HH:mm"))},
                   {QStringLiteral("Weight"), QStringLiteral("140")},
                   {QStringLiteral("Comments"), QStringLiteral("a comment on the visit")}});
    }
    t.commit();
}

void BM_FloorReadQuery(benchmark::State &state)
{
    test::onFloorConnection(state, env->dbPath(), [&](QSqlDatabase &db) {
        for (auto _ : state) {
            QStringList lines;
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(ListQuery);
            while (q.next())
                lines.append(q.value(0).toString() + u' ' + q.value(1).toString());
            if (lines.size() != Appointments)
                state.SkipWithError("wrong row count");
            benchmark::DoNotOptimize(lines);
        }
    });
}
BENCHMARK(BM_FloorReadQuery)->Unit(benchmark::kMillisecond);

void BM_FillAppointmentList(benchmark::State &state)
{
    FrmBaby w(env->platform);
    w.show();
    w.SSTab1()->setCurrentIndex(2);
    QCoreApplication::processEvents();
    AppointmentsPage *page = w.appointmentsPage();
    test::timeListFill(state, page->t2AppointmentLst, [page] { page->FillAppointmentList(); }, Appointments);
}
BENCHMARK(BM_FillAppointmentList)->Unit(benchmark::kMillisecond);


} // namespace

int main(int argc, char **argv)
{
    return test::runBeside(argc, argv, "BM_FillAppointmentList", "BM_FloorReadQuery", [](test::TestEnv &e) {
        env = &e;
        fillDatabase();
    });
}

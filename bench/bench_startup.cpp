// Start-up: constructing and showing FrmBaby on a filled planner database,
// beside constructing and showing an empty QMainWindow.
#include "app/frmbaby.h"
#include "data/plannerdb.h"
#include "support/testenv.h"

#include <QApplication>
#include <QMainWindow>
#include "support/ratioreporter.h"

#include <benchmark/benchmark.h>

using namespace nurvane;

namespace {

test::TestEnv *env = nullptr;

void fillDatabase()
{
    PlannerDb db(env->dbPath());
    db.open();
    PlannerDb::Transaction t(db);
    PlannerDb::Values info;
    for (const char *c : {"Caregiver", "Emergency_Phone", "Birthing_Site", "Blood_Pressure", "Clinic", "Office_Phone",
                          "Insurance_Company", "Insur_Phone", "Policy_Number", "Pharmacy", "Pharm_Phone"})
        info.append({QString::fromLatin1(c), QStringLiteral("some text for %1").arg(QString::fromLatin1(c))});
    info.append({QStringLiteral("Normal_Weight"), QStringLiteral("128")});
    info.append({QStringLiteral("Date_Last_Period"), QStringLiteral("9/1/2000")});
    db.addRow(QStringLiteral("General_Info"), info);
    const QDate first(1990, 1, 1);
    for (int i = 0; i < 10000; ++i) {
        db.addRow(QStringLiteral("Appointments"),
                  {{QStringLiteral("Appointment_Date"), first.addDays(i).toString(Qt::ISODate)},
                   {QStringLiteral("Appointment_Time"), QStringLiteral("10:30")},
                   {QStringLiteral("Weight"), QStringLiteral("140")}});
        db.addRow(QStringLiteral("Notes"), {{QStringLiteral("Date"), first.addDays(i).toString(Qt::ISODate)},
                                            {QStringLiteral("PersonalNotes"), QStringLiteral("a note")}});
    }
    t.commit();
}

void BM_EmptyMainWindow(benchmark::State &state)
{
    for (auto _ : state) {
        QMainWindow w;
        w.show();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_EmptyMainWindow)->Unit(benchmark::kMillisecond);

void BM_FrmBabyStartup(benchmark::State &state)
{
    for (auto _ : state) {
        FrmBaby w(env->platform);
        if (!w.started())
            state.SkipWithError("start-up failed");
        w.show();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_FrmBabyStartup)->Unit(benchmark::kMillisecond);

// The database part of start-up alone: open, check and load General_Info.
void BM_OpenAndLoadGeneralInfo(benchmark::State &state)
{
    for (auto _ : state) {
        PlannerDb db(env->dbPath());
        db.open();
        PlannerDb::Transaction t(db);
        benchmark::DoNotOptimize(db.select(QStringLiteral("Select * From General_Info")));
    }
}
BENCHMARK(BM_OpenAndLoadGeneralInfo)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return test::runBeside(argc, argv, "BM_FrmBabyStartup", "BM_EmptyMainWindow", [](test::TestEnv &e) {
        env = &e;
        fillDatabase();
    });
}

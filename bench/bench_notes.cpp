// Filling the notes list from 10,000 stored notes, beside the floor: the
// same query read straight from SQLite into the same list texts and keys.
#include "app/frmbaby.h"
#include "ui/recordlist.h"
#include "ui/sstab.h"
#include "data/listtexts.h"
#include "data/plannerdb.h"
#include "notes/notespage.h"
#include "platform/datetext.h"
#include "support/benchlist.h"
#include "support/ratioreporter.h"
#include "support/testenv.h"

#include <QApplication>
#include <QComboBox>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

using namespace nurvane;

namespace {

constexpr int Notes = 10000;
const QString ListQuery = QStringLiteral("Select * From Notes Order by Date");

test::TestEnv *env = nullptr;

// Stored in a scattered order, so the query has to sort them; each note a
// few lines long, as a journal's are.
void fillDatabase()
{
    PlannerDb db(env->dbPath());
    db.open();
    PlannerDb::Transaction t(db);
    const QDate first(1990, 1, 1);
    const QString note = QStringLiteral("Felt the baby move today.\nAte well, slept badly.\nAsk about the scan.\n");
    for (int i = 0; i < Notes; ++i) {
        const int day = int((i * 7919LL) % Notes);
        db.execute(QStringLiteral("INSERT INTO Notes (Date, PersonalNotes) VALUES (?, ?)"),
                   {isoDate(first.addDays(day)), note});
    }
    t.commit();
}

void BM_FloorReadQuery(benchmark::State &state)
{
    test::onFloorConnection(state, env->dbPath(), [&](QSqlDatabase &db) {
        for (auto _ : state) {
            QList<KeyedLine> lines;
            ListTexts shown;
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(ListQuery);
            while (q.next()) {
                const QVariant day = q.value(0);
                lines.append({shown.mediumDate(day), day});
            }
            if (lines.size() != Notes)
                state.SkipWithError("wrong row count");
            benchmark::DoNotOptimize(lines);
        }
    });
}
BENCHMARK(BM_FloorReadQuery)->Unit(benchmark::kMillisecond);

void BM_FillDatesOrTips(benchmark::State &state)
{
    FrmBaby w(env->platform);
    w.show();
    w.SSTab1()->setCurrentIndex(0);
    w.SSTab1()->setCurrentIndex(5);
    QCoreApplication::processEvents();
    NotesPage *page = w.notesPage();
    for (auto _ : state) {
        state.PauseTiming();
        page->t6DatesCombo->clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        page->FillDatesOrTips();
        // The user waits for the page to be drawn again too.
        QCoreApplication::processEvents();
    }
    if (page->t6DatesCombo->count() != Notes)
        state.SkipWithError("wrong entry count");
}
BENCHMARK(BM_FillDatesOrTips)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return test::runBeside(argc, argv, "BM_FillDatesOrTips", "BM_FloorReadQuery", [](test::TestEnv &e) {
        env = &e;
        fillDatabase();
    });
}

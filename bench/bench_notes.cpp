// Filling the notes list from 1,000, 10,000 and 100,000 stored notes, in
// turn with its floor: the same dates read straight through SQLite's C
// interface, kept as days, into the same kind of drop-down and model.
#include "app/frmbaby.h"
#include "ui/recordlist.h"
#include "ui/sstab.h"
#include "data/listtexts.h"
#include "data/plannerdb.h"
#include "notes/notespage.h"
#include "platform/datetext.h"
#include "support/benchlist.h"
#include "support/testenv.h"

#include <QApplication>
#include <QComboBox>
#include <QSqlQuery>

#include <benchmark/benchmark.h>
#include <memory>

using namespace nurvane;

namespace {

// A planner of `rows` notes, stored in a scattered order so that the query
// has to use its order; each note a few lines long, as a journal's are.
void fillNotes(const QString &path, int rows)
{
    PlannerDb db(path);
    db.open();
    PlannerDb::Transaction t(db);
    QSqlQuery insert(db.database());
    insert.prepare(QStringLiteral("INSERT INTO Notes (Date, PersonalNotes) VALUES (?, ?)"));
    const QDate first(1800, 1, 1);
    const QString note = QStringLiteral("Felt the baby move today.\nAte well, slept badly.\nAsk about the scan.\n");
    for (int i = 0; i < rows; ++i) {
        insert.addBindValue(isoDate(first.addDays(int((i * 7919LL) % rows))));
        insert.addBindValue(note);
        insert.exec();
    }
    t.commit();
}

void BM_FillDatesOrTips(benchmark::State &state)
{
    const int rows = int(state.range(0));
    test::TestEnv &env = test::plannerOf(rows, fillNotes);
    FrmBaby w(env.platform);
    w.show();
    w.SSTab1()->setCurrentIndex(0);
    w.SSTab1()->setCurrentIndex(5);
    NotesPage *page = w.notesPage();

    // The floor: a drop-down of the same size and kind on a window of its own.
    test::FloorWindow floorWindow(&w);
    auto *combo = new QComboBox(&floorWindow);
    combo->setGeometry(page->t6DatesCombo->geometry());
    combo->setEditable(true);
    auto *entries = new KeyedEntries(combo);
    combo->setModel(entries);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    floorWindow.show();
    test::FloorDb floorDb(env.dbPath());

    test::interleave(
        state, "notes list", rows, test::roundsFor(rows),
        {[page] { page->t6DatesCombo->clear(); }, [page] { page->FillDatesOrTips(); }},
        {[combo] { combo->clear(); },
         [&] {
             KeyedEntries::Days days;
             floorDb.rows("Select Date From Notes Order by Date", {}, [&](sqlite3_stmt *s) {
                 const auto *iso = reinterpret_cast<const char *>(sqlite3_column_text(s, 0));
                 days.days.append(ListTexts::storedDay(iso).toJulianDay());
             });
             entries->append(days);
             combo->setCurrentIndex(-1);
         }});
    if (page->t6DatesCombo->count() != rows || combo->count() != rows)
        state.SkipWithError("wrong entry count");
}
BENCHMARK(BM_FillDatesOrTips)->Apply(test::listSizes)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return test::runListBenchmarks(argc, argv); }

// The contraction timer opened on 10,000 stored contractions (the list and
// the last hour's summary), beside the floor: the same rows read straight
// from SQLite, turned into the same line texts and put into the same kind
// of list.
#include "app/frmbaby.h"
#include "data/plannerdb.h"
#include "platform/datetext.h"
#include "support/benchlist.h"
#include "support/ratioreporter.h"
#include "support/testenv.h"
#include "timers/contractiontimer.h"
#include "timers/timerrules.h"

#include <QApplication>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

using namespace nurvane;

namespace {

constexpr int Contractions = 10000;
const QString ListQuery =
    QStringLiteral("SELECT rowid, Start_Time, End_Time FROM Contractions ORDER BY Start_Time DESC, rowid DESC");

test::TestEnv *env = nullptr;

// Five minutes apart up to the test clock's now, each a minute long,
// stored in a scattered order.
void fillDatabase()
{
    PlannerDb db(env->dbPath());
    db.open();
    PlannerDb::Transaction t(db);
    const QDateTime last = env->clock.utc.addSecs(-120);
    for (int i = 0; i < Contractions; ++i) {
        const int n = int((i * 7919LL) % Contractions);
        const QDateTime start = last.addSecs(-300LL * n);
        db.execute(QStringLiteral("INSERT INTO Contractions (Start_Time, End_Time) VALUES (?, ?)"),
                   {storedUtc(start), storedUtc(start.addSecs(60))});
    }
    t.commit();
}

QString stopwatch(qint64 s)
{
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QChar(u'0'));
}

void BM_FloorReadIntoList(benchmark::State &state)
{
    QTreeWidget list;
    list.setColumnCount(3);
    list.setUniformRowHeights(true);
    list.resize(480, 300);
    list.show();
    const QDate today = env->clock.utc.toLocalTime().date();
    test::onFloorConnection(state, env->dbPath(), [&](QSqlDatabase &db) {
        for (auto _ : state) {
            struct Row {
                qint64 id;
                QDateTime start, end;
            };
            QList<Row> rows;
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(ListQuery);
            while (q.next())
                rows.append({q.value(0).toLongLong(), QDateTime::fromString(q.value(1).toString(), Qt::ISODate),
                             QDateTime::fromString(q.value(2).toString(), Qt::ISODate)});
            QList<QTreeWidgetItem *> lines;
            lines.reserve(rows.size());
            int inHour = 0;
            const QDateTime hourAgo = env->clock.utc.addSecs(-3600);
            for (qsizetype i = 0; i < rows.size(); ++i) {
                const QDateTime local = rows[i].start.toLocalTime();
                const QString time = timeText(local.time());
                auto *line = new QTreeWidgetItem(
                    {local.date() == today ? time : shortDateText(local.date()) + u' ' + time,
                     stopwatch(rows[i].start.secsTo(rows[i].end)),
                     i + 1 < rows.size() ? stopwatch(rows[i + 1].start.secsTo(rows[i].start)) : QString()});
                line->setData(0, Qt::UserRole, rows[i].id);
                lines.append(line);
                inHour += rows[i].start >= hourAgo;
            }
            list.clear();
            list.addTopLevelItems(lines);
            benchmark::DoNotOptimize(inHour);
            QCoreApplication::processEvents();
            if (list.topLevelItemCount() != Contractions)
                state.SkipWithError("wrong row count");
        }
    });
}
BENCHMARK(BM_FloorReadIntoList)->Unit(benchmark::kMillisecond);

void BM_OpenContractionTimer(benchmark::State &state)
{
    FrmBaby w(env->platform);
    ContractionTimer *timer = w.showContractionTimer();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        // What the window does each time it is shown.
        timer->reload();
        QCoreApplication::processEvents();
    }
    if (timer->lstContractions->topLevelItemCount() != Contractions
        || !timer->lblSummary->text().startsWith(QStringLiteral("In the last hour: 12 contractions")))
        state.SkipWithError("wrong list or summary");
}
BENCHMARK(BM_OpenContractionTimer)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return test::runBeside(argc, argv, "BM_OpenContractionTimer", "BM_FloorReadIntoList", [](test::TestEnv &e) {
        env = &e;
        fillDatabase();
    });
}

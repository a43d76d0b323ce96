// The name lists at 100,000 dictionary names: filling them for "All" and for
// one origin beside the floor (the same rows read straight from SQLite and
// sorted the same way), and opening the boys' drop-down.
#include "app/frmbaby.h"
#include "ui/sstab.h"
#include "data/plannerdb.h"
#include "ui/listorder.h"
#include "names/namespage.h"
#include "support/testenv.h"

#include <QApplication>
#include <QComboBox>
#include <QRandomGenerator>
#include <QSqlQuery>
#include "support/ratioreporter.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <map>

using namespace nurvane;

namespace {

constexpr int DictionarySize = 100000;
const QString OneOrigin = QStringLiteral("Irish");

// Pronounceable names from syllables, so prefixes vary as real names do.
QString generatedName(QRandomGenerator &g)
{
    static const char *const first[] = {"A", "Be", "Ca", "Da", "E", "Fi", "Ga", "Ha", "I", "Jo", "Ka", "Li", "Ma",
                                        "Ni", "O", "Pa", "Qui", "Ro", "Sa", "Ta", "U", "Va", "Wi", "Xa", "Ya", "Zo"};
    static const char *const more[] = {"la", "ri", "na", "don", "bel", "mir", "th", "ssa", "ven", "ko", "li", "e",
                                       "an", "el", "or", "ia", "us", "ra", "de", "ly", "mo", "ta", "ck", "son"};
    QString s = QString::fromLatin1(first[g.bounded(int(std::size(first)))]);
    const int n = 1 + g.bounded(3);
    for (int i = 0; i < n; ++i)
        s += QString::fromLatin1(more[g.bounded(int(std::size(more)))]);
    if (g.bounded(50) == 0)
        s += QStringLiteral("é");
    return s;
}

struct Dictionary {
    test::TestEnv env;
    FrmBaby *w = nullptr;
    NamesPage *page = nullptr;

    Dictionary()
    {
        w = &env.start();
        PlannerDb &db = w->db();
        QRandomGenerator g(2001);
        {
            PlannerDb::Transaction t(db);
            db.execute(QStringLiteral("DELETE FROM Baby_Name"));
            QSqlQuery q(db.database());
            q.prepare(QStringLiteral("INSERT INTO Baby_Name (Name, Boy, Girl, Origin, Meaning) VALUES (?, ?, ?, ?, ?)"));
            for (int i = 0; i < DictionarySize; ++i) {
                const int sex = g.bounded(20);  // 45% boys, 45% girls, 10% both
                q.addBindValue(generatedName(g));
                q.addBindValue(sex < 9 || sex >= 18 ? 1 : 0);
                q.addBindValue(sex >= 9 ? 1 : 0);
                q.addBindValue(NamesPage::Origins.at(g.bounded(int(NamesPage::Origins.size()))));
                q.addBindValue(QStringLiteral("a meaning"));
                q.exec();
            }
            t.commit();
        }
        w->show();
        w->SSTab1()->setCurrentIndex(1);
        QCoreApplication::processEvents();
    }

    void showOrigin(const QString &origin)
    {
        page->t1OriginCombo->setCurrentIndex(page->t1OriginCombo->findText(origin));
    }
};

std::unique_ptr<Dictionary> theDictionary;

Dictionary &dictionary()
{
    if (!theDictionary) {
        theDictionary = std::make_unique<Dictionary>();
        theDictionary->page = theDictionary->w->namesPage();
    }
    return *theDictionary;
}

void fill(benchmark::State &state, const QString &origin)
{
    Dictionary &d = dictionary();
    d.showOrigin(origin);
    for (auto _ : state) {
        d.page->FillNameLists();
        benchmark::DoNotOptimize(d.page->t1BnamesCombo->count());
    }
    state.counters["boys"] = d.page->t1BnamesCombo->count();
    state.counters["girls"] = d.page->t1GnamesCombo->count();
}

// The same two queries on a connection of its own, sorted the same way (or,
// to show what the alphabetical order costs, by code unit).
void floorRead(benchmark::State &state, const QString &origin, bool plainSort = false)
{
    Dictionary &d = dictionary();
    const QString connection = QStringLiteral("bench-floor");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(d.env.dbPath());
        db.open();
        qsizetype rows = 0;
        for (auto _ : state) {
            rows = 0;
            for (const char *sex : {"Boy", "Girl"}) {
                QSqlQuery q(db);
                q.setForwardOnly(true);
                const bool all = origin == NamesPage::AllOrigins;
                q.prepare(QStringLiteral("SELECT Name FROM Baby_Name WHERE %1 = 1%2")
                              .arg(QLatin1String(sex), all ? QString() : QStringLiteral(" AND Origin = ?")));
                if (!all)
                    q.addBindValue(origin);
                q.exec();
                QStringList names;
                while (q.next())
                    names.append(q.value(0).toString());
                QStringList sorted;
                if (plainSort) {
                    std::sort(names.begin(), names.end());
                    sorted = names;
                } else {
                    sorted = ListOrder::sorted(names);
                }
                rows += sorted.size();
                benchmark::DoNotOptimize(sorted.constData());
            }
        }
        state.counters["rows"] = double(rows);
    }
    QSqlDatabase::removeDatabase(connection);
}

void BM_FillNameLists_All(benchmark::State &s) { fill(s, NamesPage::AllOrigins); }
void BM_FillNameLists_OneOrigin(benchmark::State &s) { fill(s, OneOrigin); }
void BM_Floor_All(benchmark::State &s) { floorRead(s, NamesPage::AllOrigins); }
void BM_Floor_OneOrigin(benchmark::State &s) { floorRead(s, OneOrigin); }
void BM_Floor_All_PlainSort(benchmark::State &s) { floorRead(s, NamesPage::AllOrigins, true); }

// Opening the boys' drop-down right after a fill of every name.
void BM_ShowPopup_Boys(benchmark::State &state)
{
    Dictionary &d = dictionary();
    d.showOrigin(NamesPage::AllOrigins);
    QComboBox *boys = d.page->t1BnamesCombo;
    for (auto _ : state) {
        state.PauseTiming();
        d.page->FillNameLists();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        boys->showPopup();
        QCoreApplication::processEvents();
        state.PauseTiming();
        boys->hidePopup();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["entries"] = boys->count();
}

void BM_ListOrder_Sort(benchmark::State &state)
{
    QRandomGenerator g(7);
    QStringList names;
    for (int i = 0; i < DictionarySize / 2; ++i)
        names << generatedName(g);
    for (auto _ : state)
        benchmark::DoNotOptimize(ListOrder::sorted(names).constData());
}

BENCHMARK(BM_FillNameLists_All)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_All)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillNameLists_OneOrigin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_OneOrigin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_All_PlainSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowPopup_Boys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListOrder_Sort)->Unit(benchmark::kMillisecond);


} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    test::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("BM_FillNameLists_All", "BM_Floor_All");
    reporter.ratio("BM_FillNameLists_OneOrigin", "BM_Floor_OneOrigin");
    reporter.ratio("BM_FillNameLists_All", "BM_Floor_All_PlainSort");
    theDictionary.reset();
    benchmark::Shutdown();
    return 0;
}

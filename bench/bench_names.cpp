// The name lists at 1,000, 10,000 and 100,000 dictionary names: filling them
// for "All" and for one origin, in turn with the floor (the same rows read
// straight through SQLite's C interface, sorted the same way, into the same
// kind of drop-down and model); opening the boys' drop-down; and the memory
// the page keeps for 100,000 names beside what the lists themselves need.
#include "app/frmbaby.h"
#include "ui/sstab.h"
#include "data/plannerdb.h"
#include "ui/listorder.h"
#include "names/namespage.h"
#include "support/benchlist.h"
#include "support/testenv.h"

#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStringListModel>
#include "support/ratioreporter.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <map>
#include <memory>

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

// The dictionary replaced by `names` generated names: 45% boys, 45% girls,
// 10% both, of every origin.
void fillDictionary(const QString &path, int names)
{
    PlannerDb db(path);
    db.open();
    QRandomGenerator g(2001);
    PlannerDb::Transaction t(db);
    db.execute(QStringLiteral("DELETE FROM Baby_Name"));
    QSqlQuery q(db.database());
    q.prepare(QStringLiteral("INSERT INTO Baby_Name (Name, Boy, Girl, Origin, Meaning) VALUES (?, ?, ?, ?, ?)"));
    for (int i = 0; i < names; ++i) {
        const int sex = g.bounded(20);
        q.addBindValue(generatedName(g));
        q.addBindValue(sex < 9 || sex >= 18 ? 1 : 0);
        q.addBindValue(sex >= 9 ? 1 : 0);
        q.addBindValue(NamesPage::Origins.at(g.bounded(int(NamesPage::Origins.size()))));
        q.addBindValue(QStringLiteral("a meaning"));
        q.exec();
    }
    t.commit();
}

test::TestEnv &dictionaryOf(int names) { return test::plannerOf(names, fillDictionary); }

// The page's editable drop-down of names, as the floor builds it.
QComboBox *floorList(QWidget *window, QRect geometry)
{
    auto *c = new QComboBox(window);
    c->setGeometry(geometry);
    c->setModel(new QStringListModel(c));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

// Both sexes' names of `origin`, read in one pass and sorted by the floor.
std::pair<QStringList, QStringList> floorNames(test::FloorDb &db, const QString &origin)
{
    QStringList boys, girls;
    const auto row = [&](sqlite3_stmt *s) {
        const QString name = test::FloorDb::text(s, 0);
        if (sqlite3_column_int64(s, 1) == 1)
            boys.append(name);
        if (sqlite3_column_int64(s, 2) == 1)
            girls.append(name);
    };
    if (origin == NamesPage::AllOrigins)
        db.rows("SELECT Name, Boy, Girl FROM Baby_Name WHERE Boy = 1 OR Girl = 1", {}, row);
    else
        db.rows("SELECT Name, Boy, Girl FROM Baby_Name WHERE (Boy = 1 OR Girl = 1) AND Origin = ?", {origin}, row);
    ListOrder::sortInPlace(boys);
    ListOrder::sortInPlace(girls);
    return {boys, girls};
}

void fill(benchmark::State &state, const QString &origin, const char *name)
{
    const int names = int(state.range(0));
    test::TestEnv &env = dictionaryOf(names);
    FrmBaby w(env.platform);
    w.show();
    w.SSTab1()->setCurrentIndex(1);
    NamesPage *page = w.namesPage();
    page->t1OriginCombo->setCurrentIndex(page->t1OriginCombo->findText(origin));

    test::FloorWindow floorWindow(&w);
    QComboBox *boys = floorList(&floorWindow, page->t1BnamesCombo->geometry());
    QComboBox *girls = floorList(&floorWindow, page->t1GnamesCombo->geometry());
    // An origin's lists empty the first- and middle-name choices too.
    QComboBox *choices[] = {floorList(&floorWindow, page->t1FnameCombo->geometry()),
                            floorList(&floorWindow, page->t1MnameCombo->geometry())};
    floorWindow.show();
    test::FloorDb floorDb(env.dbPath());

    test::interleave(
        state, name, names, test::roundsFor(names), {[] {}, [page] { page->FillNameLists(); }},
        {[] {},
         [&] {
             const auto [b, g] = floorNames(floorDb, origin);
             const QStringList none;
             for (auto [list, entries] : {std::pair{boys, &b}, std::pair{girls, &g}, std::pair{choices[0], &none},
                                          std::pair{choices[1], &none}}) {
                 if (entries == &none && origin == NamesPage::AllOrigins)
                     continue;
                 static_cast<QStringListModel *>(list->model())->setStringList(*entries);
                 list->setCurrentIndex(-1);
                 list->clearEditText();
             }
         }});
    if (page->t1BnamesCombo->count() != boys->count() || page->t1GnamesCombo->count() != girls->count())
        state.SkipWithError("the lists differ from the floor's");
    state.counters["boys"] = boys->count();
    state.counters["girls"] = girls->count();
}

void BM_FillNameLists_All(benchmark::State &s) { fill(s, NamesPage::AllOrigins, "name lists, every origin"); }
void BM_FillNameLists_OneOrigin(benchmark::State &s) { fill(s, OneOrigin, "name lists, one origin"); }
BENCHMARK(BM_FillNameLists_All)->Apply(test::listSizes)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillNameLists_OneOrigin)->Apply(test::listSizes)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Opening the boys' drop-down right after a fill of every name.
void BM_ShowPopup_Boys(benchmark::State &state)
{
    test::TestEnv &env = dictionaryOf(DictionarySize);
    FrmBaby w(env.platform);
    w.show();
    w.SSTab1()->setCurrentIndex(1);
    NamesPage *page = w.namesPage();
    QComboBox *boys = page->t1BnamesCombo;
    for (auto _ : state) {
        state.PauseTiming();
        page->FillNameLists();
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
BENCHMARK(BM_ShowPopup_Boys)->Unit(benchmark::kMillisecond);

void BM_ListOrder_Sort(benchmark::State &state)
{
    QRandomGenerator g(7);
    QStringList names;
    for (int i = 0; i < DictionarySize / 2; ++i)
        names << generatedName(g);
    for (auto _ : state)
        benchmark::DoNotOptimize(ListOrder::sorted(names).constData());
}
BENCHMARK(BM_ListOrder_Sort)->Unit(benchmark::kMillisecond);

// The process's resident memory now and at its peak, in kB.
std::pair<long, long> residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    long now = 0, peak = 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            now = line.mid(6).trimmed().split(' ').first().toLong();
        if (line.startsWith("VmHWM:"))
            peak = line.mid(6).trimmed().split(' ').first().toLong();
    }
    return {now, peak};
}

// One side of the memory measurement, in a process of its own: the window
// up on its planner, then the names page's first visit (the program) or the
// same two lists made by the floor. Prints the peak and the kept growth.
int measureMemory(const QString &side, const QString &programFolder)
{
    test::TestEnv env;
    env.platform.programFolder = programFolder;
    FrmBaby w(env.platform);
    w.show();
    test::FloorWindow floorWindow(&w);
    QComboBox *boys = floorList(&floorWindow, QRect(24, 24, 137, 24));
    QComboBox *girls = floorList(&floorWindow, QRect(24, 72, 137, 24));
    floorWindow.show();
    QCoreApplication::processEvents();
    // The peak starts from here (Linux: 5 resets the high-water mark).
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1)
        return 1;
    reset.close();
    const long before = residentKb().first;
    if (side == u"program") {
        w.SSTab1()->setCurrentIndex(1);
    } else {
        test::FloorDb floorDb(w.db().path());
        const auto [b, g] = floorNames(floorDb, NamesPage::AllOrigins);
        static_cast<QStringListModel *>(boys->model())->setStringList(b);
        static_cast<QStringListModel *>(girls->model())->setStringList(g);
    }
    QCoreApplication::processEvents();
    const auto [now, peak] = residentKb();
    std::printf("%ld %ld %ld\n", before, peak - before, now - before);
    return 0;
}

void BM_NamesPageMemory(benchmark::State &state)
{
    const QString folder = dictionaryOf(DictionarySize).programFolder();
    std::map<QString, std::vector<double>> peak, kept;
    for (auto _ : state) {
        for (const QString side : {QStringLiteral("program"), QStringLiteral("floor")}) {
            QProcess p;
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert(QStringLiteral("NURVANE_BENCH_MEMORY"), side);
            e.insert(QStringLiteral("NURVANE_BENCH_FOLDER"), folder);
            p.setProcessEnvironment(e);
            p.start(QCoreApplication::applicationFilePath(), {});
            p.waitForFinished(60000);
            const QList<QByteArray> kb = p.readAllStandardOutput().trimmed().split(' ');
            if (p.exitCode() != 0 || kb.size() != 3) {
                std::fprintf(stderr, "%s\n", p.readAllStandardError().constData());
                state.SkipWithError("a measuring process failed");
                return;
            }
            peak[side].push_back(kb.at(1).toDouble() / 1024);
            kept[side].push_back(kb.at(2).toDouble() / 1024);
        }
    }
    for (const QString side : {QStringLiteral("program"), QStringLiteral("floor")}) {
        state.counters[(side + QStringLiteral("_peak_MB")).toStdString()] = test::medianOf(peak[side]);
        state.counters[(side + QStringLiteral("_kept_MB")).toStdString()] = test::medianOf(kept[side]);
    }
    std::printf("names page, %d names, %zu processes each: peak growth program %.1f MB (min %.1f), floor %.1f MB "
                "(min %.1f); kept program %.1f MB, floor %.1f MB\n",
                DictionarySize, peak["program"].size(), test::medianOf(peak["program"]),
                test::minimumOf(peak["program"]), test::medianOf(peak["floor"]), test::minimumOf(peak["floor"]),
                test::medianOf(kept["program"]), test::medianOf(kept["floor"]));
}
BENCHMARK(BM_NamesPageMemory)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("NURVANE_BENCH_MEMORY"))
        return measureMemory(qEnvironmentVariable("NURVANE_BENCH_MEMORY"), qEnvironmentVariable("NURVANE_BENCH_FOLDER"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    test::printInterleaved();
    benchmark::Shutdown();
    return 0;
}

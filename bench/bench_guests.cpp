// The guests page: filling the guest list from 1,000, 10,000 and 100,000
// guests, and at 10,000 guests the address list printed to PDF beside a
// floor that draws the same lines with QPainter into a PDF.
#include "app/frmbaby.h"
#include "ui/listorder.h"
#include "ui/sstab.h"
#include "data/plannerdb.h"
#include "platform/qtprinter.h"
#include "shower/showerpage.h"
#include "support/barepdf.h"
#include "support/benchlist.h"
#include "support/ratioreporter.h"
#include "support/testenv.h"

#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <benchmark/benchmark.h>
#include <memory>

using namespace nurvane;

namespace {

// The address list is printed at this many guests.
constexpr int Guests = 10000;

QString generatedName(QRandomGenerator &g, bool capital)
{
    static const char *const heads[] = {"Ab", "Ba", "Co", "De", "El", "Fa", "Gr", "Ha", "Jo", "Ke", "La", "Mo",
                                        "Ni", "Ol", "Pe", "Ro", "Sa", "Th", "Va", "Wi", "Yo", "Ze", "Mc", "St"};
    static const char *const more[] = {"an", "ber", "ton", "ley", "son", "mer", "ri", "ck", "ell", "ing", "er",
                                       "wood", "ford", "is", "ov", "ez"};
    QString s = QString::fromLatin1(heads[g.bounded(int(std::size(heads)))]);
    for (int i = 0, n = 1 + g.bounded(3); i < n; ++i)
        s += QString::fromLatin1(more[g.bounded(int(std::size(more)))]);
    if (!capital)
        s[0] = s[0].toLower();
    if (g.bounded(40) == 0)
        s += QStringLiteral("é");
    return s;
}

// Stored in no order, some names in lower case, a few with blanks.
void fillGuests(const QString &path, int guests)
{
    PlannerDb db(path);
    db.open();
    PlannerDb::Transaction t(db);
    QSqlQuery insert(db.database());
    insert.prepare(QStringLiteral("INSERT INTO Shower (Lname, FName, Address, City, State, PostalCode, Phone, "
                                  "Announcement, Gift) VALUES (?, ?, ?, 'Springfield', 'IL', ?, ?, ?, 'a gift')"));
    QRandomGenerator g(2001);
    for (int i = 0; i < guests; ++i) {
        QString last = generatedName(g, g.bounded(10) != 0);
        if (g.bounded(20) == 0)
            last = QStringLiteral("Van ") + last;
        insert.addBindValue(last);
        insert.addBindValue(generatedName(g, true));
        insert.addBindValue(QStringLiteral("%1 Maple Avenue").arg(g.bounded(9999)));
        insert.addBindValue(QString::number(60000 + g.bounded(9999)));
        insert.addBindValue(QStringLiteral("555-%1").arg(g.bounded(10000), 4, 10, QLatin1Char('0')));
        insert.addBindValue(g.bounded(2));
        insert.exec();
    }
    t.commit();
}

test::TestEnv &plannerWith(int rows) { return test::plannerOf(rows, fillGuests); }

// In turn with the floor: the same rows read straight through SQLite's C
// interface, sorted the same way, into the same kind of list with the same
// keys.
void BM_FillGuestList(benchmark::State &state)
{
    const int rows = int(state.range(0));
    test::TestEnv &planner = plannerWith(rows);
    FrmBaby w(planner.platform);
    w.show();
    w.SSTab1()->setCurrentIndex(3);
    ShowerPage *page = w.showerPage();
    QListWidget *list = page->t4GuestsLst;

    test::FloorWindow floorWindow(&w);
    QListWidget *floorList = floorWindow.listLike(list);
    floorWindow.show();
    test::FloorDb floorDb(planner.dbPath());

    test::interleave(
        state, "guest list", rows, test::roundsFor(rows),
        {[list] { const QSignalBlocker quiet(list); list->clear(); }, [page] { page->FillGuestList(); }},
        {[floorList] { floorList->clear(); },
         [&] {
             QStringList texts;
             QList<qint64> keys;
             floorDb.rows("Select rowid, LName, FName From Shower", {}, [&](sqlite3_stmt *s) {
                 keys.append(sqlite3_column_int64(s, 0));
                 texts.append(test::FloorDb::text(s, 1) + u' ' + test::FloorDb::text(s, 2));
             });
             QStringList sorted;
             QVariantList sortedKeys;
             sorted.reserve(texts.size());
             sortedKeys.reserve(texts.size());
             for (qsizetype i : ListOrder::order(texts)) {
                 sorted.append(texts.at(i));
                 sortedKeys.append(keys.at(i));
             }
             test::fillKeyedList(floorList, sorted, sortedKeys);
         }});
    if (list->count() != rows || floorList->count() != rows)
        state.SkipWithError("wrong line count");
}
BENCHMARK(BM_FillGuestList)->Apply(test::listSizes)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

QString pdfPath() { return plannerWith(Guests).dir.filePath(QStringLiteral("addresses.pdf")); }

// The same rows in the same order, drawn line by line as the printer draws
// them: the same fonts, columns and page breaks, without the text-device
// layer in between.
void BM_FloorAddressPdf(benchmark::State &state)
{
    test::onFloorConnection(state, plannerWith(Guests).dbPath(), [&](QSqlDatabase &db) {
        for (auto _ : state) {
            QList<AddressEntry> read;
            QStringList keys;
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(QStringLiteral(
                "Select Lname, Fname, Address, City, State, PostalCode, Phone From Shower Order by Lname, Fname"));
            while (q.next()) {
                read.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                             q.value(4).toString(), q.value(5).toString(), q.value(6).toString()});
                keys.append(read.last().lastName + QChar(1) + read.last().firstName);
            }
            const QList<qsizetype> order = ListOrder::order(keys);

            test::BarePdf pdf(pdfPath());
            const auto setFont = [&](double points, bool bold) { pdf.setFont(points, bold); };
            const auto line = [&](const QList<std::pair<int, QString>> &items) { pdf.line(items); };
            const auto heading = [&] {
                line({});
                line({});
                setFont(12, true);
                line({{0, QStringLiteral("Address List")}});
                setFont(10, true);
                line({});
                line({});
                line({{0, QStringLiteral("Name")}, {30, QStringLiteral("Address")}, {64, QStringLiteral("Phone")}});
                setFont(10, false);
            };
            setFont(PrinterDefaultPointSize, false);
            heading();
            int onPage = 0;
            for (qsizetype i : order) {
                const AddressEntry &g = read.at(i);
                if (onPage == GuestsPerPage) {
                    onPage = 0;
                    pdf.newPage();
                    heading();
                }
                line({});
                line({{0, g.lastName + u' ' + g.firstName}, {30, g.address}});
                line({{30, g.city + QStringLiteral(", ") + g.state + u' ' + g.postalCode}, {64, g.phone}});
                ++onPage;
            }
            pdf.end();
        }
    });
    state.counters["bytes"] = double(QFile(pdfPath()).size());
}
BENCHMARK(BM_FloorAddressPdf)->Unit(benchmark::kMillisecond);

void BM_PrintAddressList(benchmark::State &state)
{
    test::TestEnv local;
    // The same planner file, printed through the page to a PDF.
    local.platform.programFolder = plannerWith(Guests).programFolder();
    local.platform.printer = [] { return makePdfPrinter(pdfPath()); };
    FrmBaby w(local.platform);
    w.SSTab1()->setCurrentIndex(3);
    for (auto _ : state)
        w.showerPage()->PrintAddressList();
    if (!local.dialogs.messages.isEmpty())
        state.SkipWithError(qPrintable(local.dialogs.lastText()));
    state.counters["bytes"] = double(QFile(pdfPath()).size());
}
BENCHMARK(BM_PrintAddressList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return test::runListBenchmarks(argc, argv, [](test::RatioReporter &reporter) {
        reporter.ratio("BM_PrintAddressList", "BM_FloorAddressPdf", 1.5);
    });
}

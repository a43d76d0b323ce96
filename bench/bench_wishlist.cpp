// The wish-list page at scale: filling the item list from 1,000, 10,000 and
// 100,000 wish-list items, and from as many items of one category among three
// times as many Baby_Items rows; printing the 10,000-item wish list to PDF
// beside a floor that draws the same lines with QPainter into a PDF.
#include "app/frmbaby.h"
#include "ui/listorder.h"
#include "ui/sstab.h"
#include "data/plannerdb.h"
#include "platform/numbers.h"
#include "platform/qtprinter.h"
#include "support/barepdf.h"
#include "support/benchlist.h"
#include "support/ratioreporter.h"
#include "support/testenv.h"
#include "wishlist/wishlistpage.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>

using namespace nurvane;

namespace {

// Printing is measured at this many wish items.
constexpr int Items = 10000;
const QString Category = QStringLiteral("Baby Clothes");
const QStringList Categories = {Category, QStringLiteral("Baby Misc."), QStringLiteral("Maternity Clothes")};
const QString PrintQuery =
    QStringLiteral("Select Item, Category, Have_Item, Item_Cost from Wish_List Order By Item");

QString pdfFile()
{
    static QTemporaryDir folder;
    return folder.filePath(QStringLiteral("list.pdf"));
}

// Names stored in a scattered order, so the query has to use the list's order.
QString itemName(int i, int items)
{
    static const char *const kinds[] = {"Blanket", "Bottle", "Bib", "Sleeper", "Socks", "Hat", "Onesie", "Towel"};
    const int n = int((i * 7919LL) % items);
    return QStringLiteral("%1 %2").arg(QLatin1String(kinds[n % 8])).arg(n, 6, 10, QLatin1Char('0'));
}

// `items` wish items, and as many items in each of three categories.
void fillDatabase(const QString &path, int items)
{
    PlannerDb db(path);
    db.open();
    PlannerDb::Transaction t(db);
    QSqlQuery wish(db.database());
    wish.prepare(QStringLiteral("INSERT INTO Wish_List (Item, Have_Item, Necessity, Category, Item_Cost) "
                                "VALUES (?, ?, ?, ?, ?)"));
    QSqlQuery item(db.database());
    item.prepare(QStringLiteral("INSERT INTO Baby_Items (Item, Category, Number_Needed, On_Hand) VALUES (?, ?, ?, ?)"));
    for (int i = 0; i < items; ++i) {
        wish.addBindValue(itemName(i, items));
        wish.addBindValue(i % 3 == 0 ? 1 : 0);
        wish.addBindValue(i % 2);
        wish.addBindValue(QStringLiteral("Nursery"));
        wish.addBindValue(QString::number(i % 50) + QStringLiteral(".5"));
        wish.exec();
        for (const QString &c : Categories) {
            item.addBindValue(itemName(i, items));
            item.addBindValue(c);
            item.addBindValue(QStringLiteral("3"));
            item.addBindValue(QStringLiteral("1"));
            item.exec();
        }
    }
    t.commit();
}

test::TestEnv &plannerWith(int rows) { return test::plannerOf(rows, fillDatabase); }

// In turn with the floor: the same query read straight through SQLite's C
// interface, each line with its row id, into the same kind of list.
void fillList(benchmark::State &state, const QString &list, const char *name, const char *sql,
              std::initializer_list<QString> binds)
{
    const int rows = int(state.range(0));
    test::TestEnv &env = plannerWith(rows);
    FrmBaby w(env.platform);
    w.show();
    w.SSTab1()->setCurrentIndex(4);
    WishListPage *page = w.wishListPage();
    page->t5SelectlistCombo->setCurrentIndex(page->t5SelectlistCombo->findText(list));
    QListWidget *items = page->t5WishItemsLst;

    test::FloorWindow floorWindow(&w);
    QListWidget *floorList = floorWindow.listLike(items);
    floorWindow.show();
    test::FloorDb floorDb(env.dbPath());

    test::interleave(
        state, name, rows, test::roundsFor(rows),
        {[items] { const QSignalBlocker quiet(items); items->clear(); }, [page] { page->FillItemList(); }},
        {[floorList] { floorList->clear(); },
         [&] {
             QStringList lines;
             QVariantList keys;
             floorDb.rows(sql, binds, [&](sqlite3_stmt *s) {
                 keys.append(sqlite3_column_int64(s, 0));
                 lines.append(test::FloorDb::text(s, 1));
             });
             // The lists' own order, as the page sorts them.
             QStringList sorted;
             QVariantList sortedKeys;
             for (qsizetype i : ListOrder::order(lines)) {
                 sorted.append(lines.at(i));
                 sortedKeys.append(keys.at(i));
             }
             test::fillKeyedList(floorList, sorted, sortedKeys);
         }});
    if (items->count() != rows || floorList->count() != rows)
        state.SkipWithError("wrong line count");
}

void BM_FillItemListWish(benchmark::State &state)
{
    fillList(state, WishListPage::WishList, "wish list", "Select rowid, Item From Wish_List Order by Item", {});
}
BENCHMARK(BM_FillItemListWish)->Apply(test::listSizes)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FillItemListCategory(benchmark::State &state)
{
    fillList(state, Category, "one category's list, among three times as many items",
             "Select rowid, Item From Baby_Items Where Category = ? Order by Item", {Category});
}
BENCHMARK(BM_FillItemListCategory)->Apply(test::listSizes)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor of printing: the same rows drawn as the same lines, at the same
// columns, with page breaks, into a PDF.
void BM_FloorPrintWishList(benchmark::State &state)
{
    test::onFloorConnection(state, plannerWith(Items).dbPath(), [&](QSqlDatabase &db) {
        for (auto _ : state) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(PrintQuery);
            test::BarePdf pdf(pdfFile());
            const auto line = [&](const QList<std::pair<int, QString>> &items) { pdf.line(items); };
            pdf.setFont(PrinterDefaultPointSize, false);
            line({});
            pdf.setFont(12, true);
            line({{0, QStringLiteral("Wish List")}});
            line({});
            line({});
            line({{0, QStringLiteral("Item")}, {25, QStringLiteral("Category")}, {45, QStringLiteral("Have Item")},
                  {57, QStringLiteral("Cost")}});
            pdf.setFont(12, false);
            line({});
            line({});
            QList<QStringList> read;
            QStringList items;
            while (q.next()) {
                read.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
                items.append(read.last().first());
            }
            int rows = 0;
            for (qsizetype i : ListOrder::order(items)) {
                const QStringList &r = read.at(i);
                line({{0, r[0]}, {25, r[1]}, {45, r[2].toInt() ? QStringLiteral("Yes") : QStringLiteral("No")},
                      {57, costText(r[3])}});
                ++rows;
            }
            pdf.end();
            if (rows != Items)
                state.SkipWithError("wrong row count");
        }
    });
}
BENCHMARK(BM_FloorPrintWishList)->Unit(benchmark::kMillisecond);

void BM_PrintWishList(benchmark::State &state)
{
    test::TestEnv *env = &plannerWith(Items);
    env->platform.printer = [] { return makePdfPrinter(pdfFile()); };
    FrmBaby w(env->platform);
    w.SSTab1()->setCurrentIndex(4);
    WishListPage *page = w.wishListPage();
    for (auto _ : state) {
        env->dialogs.answers = {QStringLiteral("2")};
        page->PrintLists();
    }
    if (!env->dialogs.messages.isEmpty())
        state.SkipWithError("the printout failed");
}
BENCHMARK(BM_PrintWishList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return test::runListBenchmarks(argc, argv, [](test::RatioReporter &reporter) {
        reporter.ratio("BM_PrintWishList", "BM_FloorPrintWishList", 1.5);
    });
}

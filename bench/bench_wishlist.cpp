// The wish-list page at scale: filling the item list from 10,000 wish-list
// items, and from 10,000 items of one category among 30,000 Baby_Items rows,
// beside the floor of the same query read straight from SQLite; printing the
// 10,000-item wish list to PDF beside a floor that draws the same lines with
// QPainter into a PDF.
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

#include <benchmark/benchmark.h>

using namespace nurvane;

namespace {

constexpr int Items = 10000;
const QString Category = QStringLiteral("Baby Clothes");
const QStringList Categories = {Category, QStringLiteral("Baby Misc."), QStringLiteral("Maternity Clothes")};
const QString WishQuery = QStringLiteral("Select rowid, Item From Wish_List Order by Item");
const QString CategoryQuery = QStringLiteral("Select rowid, Item From Baby_Items Where Category = ? Order by Item");
const QString PrintQuery =
    QStringLiteral("Select Item, Category, Have_Item, Item_Cost from Wish_List Order By Item");

test::TestEnv *env = nullptr;
QString pdfPath;

// Names stored in a scattered order, so the query has to sort them.
QString itemName(int i)
{
    static const char *const kinds[] = {"Blanket", "Bottle", "Bib", "Sleeper", "Socks", "Hat", "Onesie", "Towel"};
    const int n = int((i * 7919LL) % Items);
    return QStringLiteral("%1 %2").arg(QLatin1String(kinds[n % 8])).arg(n, 5, 10, QLatin1Char('0'));
}

void fillDatabase()
{
    PlannerDb db(env->dbPath());
    db.open();
    PlannerDb::Transaction t(db);
    QSqlQuery wish(db.database());
    wish.prepare(QStringLiteral("INSERT INTO Wish_List (Item, Have_Item, Necessity, Category, Item_Cost) "
                                "VALUES (?, ?, ?, ?, ?)"));
    QSqlQuery item(db.database());
    item.prepare(QStringLiteral("INSERT INTO Baby_Items (Item, Category, Number_Needed, On_Hand) VALUES (?, ?, ?, ?)"));
    for (int i = 0; i < Items; ++i) {
        wish.addBindValue(itemName(i));
        wish.addBindValue(i % 3 == 0 ? 1 : 0);
        wish.addBindValue(i % 2);
        wish.addBindValue(QStringLiteral("Nursery"));
        wish.addBindValue(QString::number(i % 50) + QStringLiteral(".5"));
        wish.exec();
        for (const QString &c : Categories) {
            item.addBindValue(itemName(i));
            item.addBindValue(c);
            item.addBindValue(QStringLiteral("3"));
            item.addBindValue(QStringLiteral("1"));
            item.exec();
        }
    }
    t.commit();
}

// The floor: the same query read straight from SQLite, each row's line and
// row id kept, in the lists' order.
void readFloor(benchmark::State &state, const QString &sql, const QVariantList &binds)
{
    test::onFloorConnection(state, env->dbPath(), [&](QSqlDatabase &db) {
        for (auto _ : state) {
            QStringList lines;
            QVariantList rows;
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.prepare(sql);
            for (const QVariant &b : binds)
                q.addBindValue(b);
            q.exec();
            while (q.next()) {
                rows.append(q.value(0));
                lines.append(q.value(1).toString());
            }
            QVariantList ordered;
            ordered.reserve(rows.size());
            for (qsizetype i : ListOrder::order(lines))
                ordered.append(rows.at(i));
            if (lines.size() != Items)
                state.SkipWithError("wrong row count");
            benchmark::DoNotOptimize(lines);
            benchmark::DoNotOptimize(ordered);
        }
    });
}

void BM_FloorWishQuery(benchmark::State &state) { readFloor(state, WishQuery, {}); }
BENCHMARK(BM_FloorWishQuery)->Unit(benchmark::kMillisecond);
void BM_FloorCategoryQuery(benchmark::State &state) { readFloor(state, CategoryQuery, {Category}); }
BENCHMARK(BM_FloorCategoryQuery)->Unit(benchmark::kMillisecond);

void fillList(benchmark::State &state, const QString &list)
{
    FrmBaby w(env->platform);
    w.show();
    w.SSTab1()->setCurrentIndex(4);
    QCoreApplication::processEvents();
    WishListPage *page = w.wishListPage();
    page->t5SelectlistCombo->setCurrentIndex(page->t5SelectlistCombo->findText(list));
    test::timeListFill(state, page->t5WishItemsLst, [page] { page->FillItemList(); }, Items);
}

void BM_FillItemListWish(benchmark::State &state) { fillList(state, WishListPage::WishList); }
BENCHMARK(BM_FillItemListWish)->Unit(benchmark::kMillisecond);
void BM_FillItemListCategory(benchmark::State &state) { fillList(state, Category); }
BENCHMARK(BM_FillItemListCategory)->Unit(benchmark::kMillisecond);

// The floor of printing: the same rows drawn as the same lines, at the same
// columns, with page breaks, into a PDF.
void BM_FloorPrintWishList(benchmark::State &state)
{
    test::onFloorConnection(state, env->dbPath(), [&](QSqlDatabase &db) {
        for (auto _ : state) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(PrintQuery);
            test::BarePdf pdf(pdfPath);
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
    env->platform.printer = [] { return makePdfPrinter(pdfPath); };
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    test::TestEnv testEnv;
    env = &testEnv;
    pdfPath = testEnv.dir.filePath(QStringLiteral("list.pdf"));
    fillDatabase();
    benchmark::Initialize(&argc, argv);
    test::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("BM_FillItemListWish", "BM_FloorWishQuery");
    reporter.ratio("BM_FillItemListCategory", "BM_FloorCategoryQuery");
    reporter.ratio("BM_PrintWishList", "BM_FloorPrintWishList", 1.5);
    benchmark::Shutdown();
    return 0;
}

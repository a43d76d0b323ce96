// The guests page at 10,000 guests: filling the guest list beside the floor
// (the same rows read straight from SQLite and sorted the same way), and
// the address list printed to PDF beside a floor that draws the same lines
// with QPainter into a PDF.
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

using namespace nurvane;

namespace {

constexpr int Guests = 10000;

test::TestEnv *env = nullptr;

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
void fillDatabase()
{
    PlannerDb db(env->dbPath());
    db.open();
    PlannerDb::Transaction t(db);
    QRandomGenerator g(2001);
    for (int i = 0; i < Guests; ++i) {
        QString last = generatedName(g, g.bounded(10) != 0);
        if (g.bounded(20) == 0)
            last = QStringLiteral("Van ") + last;
        db.addRow(QStringLiteral("Shower"),
                  {{QStringLiteral("Lname"), last},
                   {QStringLiteral("FName"), generatedName(g, true)},
                   {QStringLiteral("Address"), QStringLiteral("%1 Maple Avenue").arg(g.bounded(9999))},
                   {QStringLiteral("City"), QStringLiteral("Springfield")},
                   {QStringLiteral("State"), QStringLiteral("IL")},
                   {QStringLiteral("PostalCode"), QString::number(60000 + g.bounded(9999))},
                   {QStringLiteral("Phone"), QStringLiteral("555-%1").arg(g.bounded(10000), 4, 10, QLatin1Char('0'))},
                   {QStringLiteral("Announcement"), g.bounded(2) == 0},
                   {QStringLiteral("Gift"), QStringLiteral("a gift")}});
    }
    t.commit();
}

void BM_FloorGuestList(benchmark::State &state)
{
    test::onFloorConnection(state, env->dbPath(), [&](QSqlDatabase &db) {
        for (auto _ : state) {
            QStringList texts;
            QVariantList rows;
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(QStringLiteral("Select rowid, LName, FName From Shower"));
            while (q.next()) {
                rows.append(q.value(0));
                texts.append(q.value(1).toString() + u' ' + q.value(2).toString());
            }
            QStringList sorted;
            sorted.reserve(texts.size());
            for (qsizetype i : ListOrder::order(texts))
                sorted.append(texts.at(i));
            if (sorted.size() != Guests)
                state.SkipWithError("wrong row count");
            benchmark::DoNotOptimize(sorted.constData());
            benchmark::DoNotOptimize(rows.constData());
        }
    });
}
BENCHMARK(BM_FloorGuestList)->Unit(benchmark::kMillisecond);

void BM_FillGuestList(benchmark::State &state)
{
    FrmBaby w(env->platform);
    w.show();
    w.SSTab1()->setCurrentIndex(3);
    QCoreApplication::processEvents();
    ShowerPage *page = w.showerPage();
    test::timeListFill(state, page->t4GuestsLst, [page] { page->FillGuestList(); }, Guests);
}
BENCHMARK(BM_FillGuestList)->Unit(benchmark::kMillisecond);

QString pdfPath() { return env->dir.filePath(QStringLiteral("addresses.pdf")); }

// The same rows in the same order, drawn line by line as the printer draws
// them: the same fonts, columns and page breaks, without the text-device
// layer in between.
void BM_FloorAddressPdf(benchmark::State &state)
{
    test::onFloorConnection(state, env->dbPath(), [&](QSqlDatabase &db) {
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
    local.platform.programFolder = env->programFolder();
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    test::TestEnv testEnv;
    env = &testEnv;
    fillDatabase();
    benchmark::Initialize(&argc, argv);
    test::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("BM_FillGuestList", "BM_FloorGuestList");
    reporter.ratio("BM_PrintAddressList", "BM_FloorAddressPdf", 1.5);
    benchmark::Shutdown();
    return 0;
}

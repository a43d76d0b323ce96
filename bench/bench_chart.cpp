// Drawing the weight-gain chart from 1,000 stored appointments, beside the
// floor: the same points handed straight to the same chart and rendered.
// One appointment a day is the most the planner holds (the date is the key),
// so the chart's 42 weeks hold 295 of them; the others lie before the last
// period or after week 42 and are read, counted and left out.
#include "app/frmbaby.h"
#include "chart/gainrules.h"
#include "chart/weightchartwindow.h"
#include "data/plannerdb.h"
#include "general/generalpage.h"
#include "support/ratioreporter.h"
#include "support/testenv.h"

#include <QApplication>
#include <QLineEdit>
#include <QLineSeries>
#include <QScatterSeries>

#include <benchmark/benchmark.h>

using namespace nurvane;

namespace {

constexpr int Appointments = 1000;
const QDate LastPeriod(2025, 1, 1);
constexpr int FirstDay = -300;  // days from the last period

test::TestEnv *env = nullptr;

// Stored in a scattered order, with weights that go up and down.
void fillDatabase()
{
    PlannerDb db(env->dbPath());
    db.open();
    PlannerDb::Transaction t(db);
    for (int i = 0; i < Appointments; ++i) {
        const int day = FirstDay + int((i * 7919LL) % Appointments);
        db.addRow(QStringLiteral("Appointments"),
                  {{QStringLiteral("Appointment_Date"), LastPeriod.addDays(day).toString(Qt::ISODate)},
                   {QStringLiteral("Appointment_Time"), QStringLiteral("10:00")},
                   {QStringLiteral("Weight"), QStringLiteral("%1 lbs").arg(128 + day / 10.0 + (day % 3))}});
    }
    t.commit();
}

// The program with page 0 filled and the chart open.
struct Program {
    FrmBaby w{env->platform};
    WeightChartWindow *chart = nullptr;
    Program()
    {
        w.generalPage()->t0LastPeriod->setText(QStringLiteral("1/1/2025"));
        w.generalPage()->t0NormalWeight->setText(QStringLiteral("128"));
        w.show();
        w.showWeightChart();
        chart = w.weightChart();
        QCoreApplication::processEvents();
    }
    // Up to the picture on the screen: what the user waits for.
    void render()
    {
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(chart->chartView->grab());
    }
};

void checkPoints(benchmark::State &state, const WeightChartWindow *chart)
{
    if (chart->gainLine->count() != 295)
        state.SkipWithError("wrong point count");
}

void BM_FloorSamePointsRendered(benchmark::State &state)
{
    Program p;
    QList<QPointF> points;
    for (const GainPoint &g : p.chart->content().plotted.points)
        points.append({g.week, g.gain});
    for (auto _ : state) {
        p.chart->gainLine->replace(points);
        p.chart->gainMarkers->replace(points);
        p.render();
    }
    checkPoints(state, p.chart);
}
BENCHMARK(BM_FloorSamePointsRendered)->Unit(benchmark::kMillisecond);

void BM_DrawChart(benchmark::State &state)
{
    Program p;
    for (auto _ : state) {
        p.chart->refresh();
        p.render();
    }
    checkPoints(state, p.chart);
}
BENCHMARK(BM_DrawChart)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    test::TestEnv e;
    env = &e;
    fillDatabase();
    benchmark::Initialize(&argc, argv);
    test::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("BM_DrawChart", "BM_FloorSamePointsRendered", 1.5);
    benchmark::Shutdown();
    return 0;
}

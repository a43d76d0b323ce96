// The weight-gain chart: its rules (weeks, gains, BMI, the recommended
// range) as tables, and the window on a real planner, driven by keys and
// clicks: what it draws, what it says is missing, the height it keeps, the
// picture it saves and prints.
#include "app/frmbaby.h"
#include "appointments/appointmentspage.h"
#include "chart/gainrules.h"
#include "chart/weightchartwindow.h"
#include "data/plannerdb.h"
#include "general/generalpage.h"
#include "platform/qtprinter.h"
#include "ui/sstab.h"
#include "support/pagecheck.h"
#include "support/recordingprinter.h"
#include "support/testenv.h"

#include <QAccessible>
#include <QAreaSeries>
#include <QCheckBox>
#include <QChart>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QTableWidget>
#include <QValueAxis>
#include <QtTest>

using namespace nurvane;
using namespace nurvane::test;

Q_DECLARE_METATYPE(nurvane::BodyType)

namespace {

const QDate LastPeriod(2025, 1, 1);

// An appointment `days` after the last period with the weight as typed.
struct Visit {
    int days;
    QString weight;
};

QList<QPointF> pointsOf(const QXYSeries *s) { return s->points(); }

bool near(double a, double b) { return std::abs(a - b) < 1e-9; }

bool samePoints(const QList<QPointF> &a, const QList<QPointF> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!near(a[i].x(), b[i].x()) || !near(a[i].y(), b[i].y()))
            return false;
    return true;
}

QString accessibleName(QObject *o) { return QAccessible::queryAccessibleInterface(o)->text(QAccessible::Name); }

// A program with appointments stored and page 0 filled, the chart open.
struct Fixture {
    TestEnv env;
    FrmBaby *w = nullptr;
    WeightChartWindow *c = nullptr;

    explicit Fixture(const QList<Visit> &visits = {}, const QString &normalWeight = QStringLiteral("128"),
                     const QString &lastPeriod = QStringLiteral("1/1/2025"))
    {
        env.clock.date = QDate(2025, 8, 1);
        w = &env.start();
        for (const Visit &v : visits)
            w->db().addRow(QStringLiteral("Appointments"),
                           {{QStringLiteral("Appointment_Date"), LastPeriod.addDays(v.days).toString(Qt::ISODate)},
                            {QStringLiteral("Weight"), v.weight}});
        w->generalPage()->t0LastPeriod->setText(lastPeriod);
        w->generalPage()->t0NormalWeight->setText(normalWeight);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        open();
    }
    void open()
    {
        child<QAction>(w, "mnuWeightChart")->trigger();
        c = w->weightChart();
        QVERIFY(c && c->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(c));
        c->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(c));
    }
    QList<QPointF> gains() const { return pointsOf(c->gainLine); }
    QString setting(const QString &key) const { return w->db().setting(key); }
};

} // namespace

class TestChart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The range at the weeks where it changes: 0 at week 0, 1.1 to 4.4 at
    // week 13, the total at week 40, a straight line between.
    void band_edges_data()
    {
        QTest::addColumn<BodyType>("type");
        QTest::addColumn<double>("week");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        const struct {
            const char *name;
            BodyType type;
            double low, high;
        } totals[] = {{"underweight", BodyType::Underweight, 28, 40},
                      {"normal", BodyType::Normal, 25, 35},
                      {"overweight", BodyType::Overweight, 15, 25},
                      {"obese", BodyType::Obese, 11, 20}};
        for (const auto &t : totals) {
            const auto row = [&](double week, double low, double high) {
                QTest::addRow("%s, week %g", t.name, week) << t.type << week << low << high;
            };
            row(0, 0, 0);
            row(6.5, 0.55, 2.2);
            row(13, 1.1, 4.4);
            row(20, 1.1 + (t.low - 1.1) * 7 / 27, 4.4 + (t.high - 4.4) * 7 / 27);
            row(40, t.low, t.high);
            // The same weekly rate goes on after week 40.
            row(42, t.low + (t.low - 1.1) * 2 / 27, t.high + (t.high - 4.4) * 2 / 27);
        }
    }
    void band_edges()
    {
        QFETCH(BodyType, type);
        QFETCH(double, week);
        QFETCH(double, low);
        QFETCH(double, high);
        const GainRange r = recommendedGain(type, week);
        QVERIFY2(near(r.low, low) && near(r.high, high),
                 qPrintable(QStringLiteral("%1 to %2").arg(r.low).arg(r.high)));
        QCOMPARE(recommendedGain(type, -1), (GainRange{0, 0}));
    }

    // The BMI as shown (one decimal) decides the body type, at the edges
    // exactly; heights in feet and inches and in centimetres agree.
    void bmi_and_body_type_data()
    {
        QTest::addColumn<double>("bmi");
        QTest::addColumn<BodyType>("type");
        QTest::newRow("18.4") << 18.4 << BodyType::Underweight;
        QTest::newRow("18.5") << 18.5 << BodyType::Normal;
        QTest::newRow("24.9") << 24.9 << BodyType::Normal;
        QTest::newRow("25") << 25.0 << BodyType::Overweight;
        QTest::newRow("29.9") << 29.9 << BodyType::Overweight;
        QTest::newRow("30") << 30.0 << BodyType::Obese;
    }
    void bmi_and_body_type()
    {
        QFETCH(double, bmi);
        QFETCH(BodyType, type);
        QCOMPARE(bodyTypeForBmi(bmi), type);
        // The weight that gives exactly this BMI at 160 cm comes back as it.
        const double pounds = bmi * 1.6 * 1.6 / 0.45359237;
        QCOMPARE(bodyMassIndex(pounds, 160), bmi);
        QCOMPARE(bodyTypeForBmi(*bodyMassIndex(pounds, 160)), type);
    }
    void heights_in_both_units()
    {
        struct Case {
            double feet, inches, centimetres, pounds, bmi;
            BodyType type;
        };
        const Case cases[] = {
            {5, 6, 167.64, 140, 22.6, BodyType::Normal},
            {5, 0, 152.4, 150, 29.3, BodyType::Overweight},
            {6, 0, 182.88, 120, 16.3, BodyType::Underweight},
            {0, 64, 162.56, 175, 30.0, BodyType::Obese},
        };
        for (const Case &k : cases) {
            const std::optional<double> cm = centimetresFrom(k.feet, k.inches);
            QVERIFY(cm && near(*cm, k.centimetres));
            QCOMPARE(bodyMassIndex(k.pounds, *cm), k.bmi);
            QCOMPARE(bodyMassIndex(k.pounds, k.centimetres), k.bmi);
            QCOMPARE(bodyTypeForBmi(k.bmi), k.type);
            const FeetInches back = feetInchesFrom(k.centimetres);
            QCOMPARE(back.feet * 12 + back.inches, k.feet * 12 + k.inches);
        }
        // A BMI of 24.96 shows as 25.0 and counts as overweight.
        const double pounds = 24.96 * 1.7 * 1.7 / 0.45359237;
        QCOMPARE(bodyMassIndex(pounds, 170), 25.0);
        QVERIFY(!centimetresFrom(0, 0));
        // Heights typed in the wrong field give no BMI.
        for (const auto &[cm, usable] : {std::pair{89.9, false}, {90.0, true}, {250.0, true}, {250.1, false}})
            QCOMPARE(plausibleHeight(cm), usable);
        ChartInput in;
        in.normalWeightText = QStringLiteral("140");
        in.heightCentimetres = *centimetresFrom(66, 0);  // inches typed as feet
        in.chosenType = BodyType::Overweight;
        const ChartContent wrong = describeChart(in);
        QVERIFY(wrong.heightUnusable && !wrong.bmi);
        QCOMPARE(wrong.bodyType, BodyType::Overweight);
        QVERIFY(!bodyMassIndex(140, 0));
        QVERIFY(!bodyMassIndex(0, 160));
    }

    // Weights read by the leading-number rule; what reads as no weight at
    // all is no point.
    void weights_by_the_leading_number_rule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("weight");  // 0: no weight
        QTest::newRow("plain") << "135" << 135.0;
        QTest::newRow("with unit") << "135 lbs" << 135.0;
        QTest::newRow("blanks inside") << " 1 3 5" << 135.0;
        QTest::newRow("decimal") << "135.5" << 135.5;
        QTest::newRow("tab and line feed") << "\t14\n2" << 142.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("words") << "not weighed" << 0.0;
        QTest::newRow("zero") << "0" << 0.0;
        QTest::newRow("negative") << "-5" << 0.0;
    }
    void weights_by_the_leading_number_rule()
    {
        QFETCH(QString, text);
        QFETCH(double, weight);
        QCOMPARE(readWeight(text).value_or(0), weight);
    }

    // Weeks are days divided by 7; days 0 to 294 (week 42) are drawn, the
    // others counted; unreadable weights are counted, empty ones are not.
    void points_from_appointments()
    {
        const QList<StoredWeight> stored = {
            {LastPeriod.addDays(300), "170"}, {LastPeriod.addDays(-1), "127"},  {LastPeriod, "128"},
            {LastPeriod.addDays(10), "129.5"}, {LastPeriod.addDays(17), ""},    {LastPeriod.addDays(24), "heavy"},
            {LastPeriod.addDays(294), "160 lb"}, {LastPeriod.addDays(295), "161"}, {LastPeriod.addDays(91), "125"},
        };
        const GainPoints g = gainPoints(stored, LastPeriod, 128);
        QCOMPARE(g.outside, 3);
        QCOMPARE(g.unreadable, 1);
        QCOMPARE(g.points.size(), 4);
        const struct {
            int days;
            double week, weight, gain;
        } expected[] = {{0, 0, 128, 0}, {10, 10.0 / 7, 129.5, 1.5}, {91, 13, 125, -3}, {294, 42, 160, 32}};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(g.points[i].date, LastPeriod.addDays(expected[i].days));
            QVERIFY(near(g.points[i].week, expected[i].week));
            QCOMPARE(g.points[i].weight, expected[i].weight);
            QCOMPARE(g.points[i].gain, expected[i].gain);
        }
    }

    // What keeps points off the chart is said, one sentence each.
    void what_is_missing_is_said_data()
    {
        QTest::addColumn<QString>("lastPeriod");
        QTest::addColumn<QString>("normalWeight");
        QTest::addColumn<QStringList>("weights");  // at days 7, 14, ...
        QTest::addColumn<QStringList>("problems");  // the start of each
        QTest::addColumn<int>("points");
        const QStringList two = {"130", "132"};
        QTest::newRow("all there") << "1/1/2025" << "128" << two << QStringList{} << 2;
        QTest::newRow("no last period") << "" << "128" << two
                                        << QStringList{"There is no date of last period"} << 0;
        QTest::newRow("unreadable last period") << "soon" << "128" << two
                                                << QStringList{"\"soon\" in \"Date of Last Period:\" is not a date"}
                                                << 0;
        QTest::newRow("no normal weight") << "1/1/2025" << "" << two
                                          << QStringList{"There is no normal weight"} << 0;
        QTest::newRow("normal weight not a number") << "1/1/2025" << "about average" << two
                                                    << QStringList{"There is no normal weight"} << 0;
        QTest::newRow("nothing at all") << "" << "" << QStringList{}
                                        << QStringList{"There is no date of last period", "There is no normal weight",
                                                       "No appointment has a weight yet."}
                                        << 0;
        QTest::newRow("no weights") << "1/1/2025" << "128" << QStringList{"", "", "?"}
                                    << QStringList{"No appointment has a weight yet.",
                                                   "1 appointment has a weight that is not a number"}
                                    << 0;
        QStringList late = two;
        for (int i = 2; i < 43; ++i)
            late << "140";  // days 21 to 301: all but the last drawn
        QTest::newRow("one outside") << "1/1/2025" << "128" << late
                                     << QStringList{"1 appointment is outside weeks 0 to 42 and is not shown."} << 42;
        late << "141";
        QTest::newRow("two outside") << "1/1/2025" << "128" << late
                                     << QStringList{"2 appointments are outside weeks 0 to 42 and are not shown."}
                                     << 42;
    }
    void what_is_missing_is_said()
    {
        QFETCH(QString, lastPeriod);
        QFETCH(QString, normalWeight);
        QFETCH(QStringList, weights);
        QFETCH(QStringList, problems);
        QFETCH(int, points);
        ChartInput in;
        in.lastPeriodText = lastPeriod;
        in.normalWeightText = normalWeight;
        in.pivotYear = 2025;
        for (int i = 0; i < weights.size(); ++i)
            in.appointments.append({LastPeriod.addDays(7 * (i + 1)), weights[i]});
        const ChartContent c = describeChart(in);
        QCOMPARE(c.problems.size(), problems.size());
        for (int i = 0; i < problems.size(); ++i)
            QVERIFY2(c.problems[i].startsWith(problems[i]), qPrintable(c.problems[i]));
        QCOMPARE(int(c.plotted.points.size()), points);
    }

    // Opened from "&Tools" on a planner with appointments: one point per
    // readable weight between weeks 0 and 42, the band of the body type,
    // and what is left out said in the window, not in a message box.
    void window_draws_the_appointments()
    {
        Fixture f({{14, "130"}, {35, "135 lbs"}, {-3, "120"}, {300, "160"}, {70, ""}, {77, "n/a"}, {91, "140.5"}});
        QAction *item = f.w->findChild<QMenu *>(QStringLiteral("ToolsMnu"))->actions().value(0);
        QCOMPARE(item->text(), QStringLiteral("&Weight Gain Chart..."));
        QVERIFY(!f.c->isModal());
        QCOMPARE(f.c->windowTitle(), QStringLiteral("Weight Gain Chart"));
        const QList<QPointF> expected = {{2, 2}, {5, 7}, {13, 12.5}};
        QVERIFY(samePoints(f.gains(), expected));
        QVERIFY(samePoints(pointsOf(f.c->gainMarkers), expected));
        QVERIFY(samePoints(pointsOf(f.c->bandLower), {{0, 0}, {13, 1.1}, {40, 25}, {42, 25 + 23.9 * 2 / 27}}));
        QVERIFY(samePoints(pointsOf(f.c->bandUpper), {{0, 0}, {13, 4.4}, {40, 35}, {42, 35 + 30.6 * 2 / 27}}));
        QCOMPARE(f.c->band->name(), QStringLiteral("Recommended for normal weight: 25 to 35 lb by week 40"));
        QVERIFY(f.c->problems->isVisible());
        QCOMPARE(f.c->problems->text(),
                 QStringLiteral("2 appointments are outside weeks 0 to 42 and are not shown.\n"
                                "1 appointment has a weight that is not a number and is not shown."));
        QVERIFY(f.c->guideline->text().startsWith(QStringLiteral("This is only a general guideline.")));
        QVERIFY(f.env.dialogs.messages.isEmpty());
        // The y axis shows the whole band and every point.
        QVERIFY(f.c->gainAxis->min() <= 0 && f.c->gainAxis->max() >= 37);
        // Resizable, and the menu item brings the same window back.
        f.c->resize(900, 700);
        QCOMPARE(f.c->size(), QSize(900, 700));
        f.open();
        QCOMPARE(f.w->weightChart(), f.c);
    }

    void window_says_what_is_missing()
    {
        Fixture f({}, QString(), QString());
        QCOMPARE(f.gains().size(), 0);
        QVERIFY(f.c->problems->isVisible());
        const QStringList lines = f.c->problems->text().split(u'\n');
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].startsWith(QStringLiteral("There is no date of last period")));
        QVERIFY(lines[1].startsWith(QStringLiteral("There is no normal weight")));
        QVERIFY(lines[2].startsWith(QStringLiteral("No appointment has a weight yet.")));
        // The band is still there to read.
        QCOMPARE(pointsOf(f.c->bandUpper).size(), 4);
        QVERIFY(f.env.dialogs.messages.isEmpty());
    }

    // Saving or deleting an appointment and saving the general information
    // redraw an open chart; a closed one is drawn afresh when it opens.
    void follows_changes_to_the_planner()
    {
        Fixture f({{14, "130"}});
        QCOMPARE(f.gains().size(), 1);
        f.w->SSTab1()->setCurrentIndex(2);
        AppointmentsPage *p = f.w->appointmentsPage();
        QTest::mouseClick(p->t2cNewRecord, Qt::LeftButton);
        QTest::keyClicks(p->t2AppointmentDate, QStringLiteral("1/29/2025"));
        focusByTab(p->t2CurrentWeight);
        QTest::keyClicks(p->t2CurrentWeight, QStringLiteral("133"));
        QTest::mouseClick(p->t2cUpdateAppointment, Qt::LeftButton);
        QTRY_VERIFY(samePoints(f.gains(), {{2, 2}, {4, 5}}));

        QVERIFY(clickLine(p->t2AppointmentLst, 0));
        QTest::mouseClick(p->t2DeleteAppointment, Qt::LeftButton);
        QTRY_VERIFY(samePoints(f.gains(), {{4, 5}}));

        f.w->SSTab1()->setCurrentIndex(0);
        GeneralPage *g = f.w->generalPage();
        g->t0NormalWeight->setText(QStringLiteral("130"));
        QTest::mouseClick(g->ct0UpdateInfo, Qt::LeftButton);
        QTRY_VERIFY(samePoints(f.gains(), {{4, 3}}));

        f.c->close();
        g->t0LastPeriod->setText(QStringLiteral("1/8/2025"));
        f.open();
        QVERIFY(samePoints(f.gains(), {{3, 3}}));
        QVERIFY(f.env.dialogs.messages.isEmpty());
    }

    // The height typed is kept in the planner and gives the BMI and the
    // body type; without one the body type is chosen and kept.
    void height_and_body_type_are_kept()
    {
        auto f = std::make_unique<Fixture>(QList<Visit>{{14, "142"}}, QStringLiteral("140"));
        WeightChartWindow *c = f->c;
        QVERIFY(c->bodyType->isEnabled());
        focusByTab(c->heightFeet);
        QTest::keyClicks(c->heightFeet, QStringLiteral("5"));
        QTest::keyClick(c->heightFeet, Qt::Key_Tab);
        QTest::keyClicks(c->heightInches, QStringLiteral("6"));
        QCOMPARE(accessibleName(c->bmiValue), QStringLiteral("BMI: 22.6 (normal weight)"));
        QVERIFY(!c->bodyType->isEnabled());
        QTest::keyClick(c->heightInches, Qt::Key_Tab);
        QCOMPARE(f->setting(WeightChartWindow::HeightKey).toDouble(), 167.64);
        QCOMPARE(f->setting(WeightChartWindow::HeightUnitKey), QStringLiteral("in"));

        // The same height in centimetres, kept in that unit.
        QTest::keyClick(c->heightUnit, Qt::Key_Down);
        QVERIFY(c->heightCentimetres->isVisible() && !c->heightFeet->isVisible());
        QCOMPARE(c->heightCentimetres->text(), QStringLiteral("167.6"));
        QCOMPARE(f->setting(WeightChartWindow::HeightUnitKey), QStringLiteral("cm"));
        focusByTab(c->heightCentimetres);
        QTest::keyClicks(c->heightCentimetres, QStringLiteral("150"));  // replaces the selected text
        QCOMPARE(accessibleName(c->bmiValue), QStringLiteral("BMI: 28.2 (overweight)"));
        QCOMPARE(c->band->name(), QStringLiteral("Recommended for overweight: 15 to 25 lb by week 40"));
        c->close();
        QCOMPARE(f->setting(WeightChartWindow::HeightKey).toDouble(), 150.0);

        // A new run shows it again.
        f->w = &f->env.start();
        f->w->generalPage()->t0NormalWeight->setText(QStringLiteral("140"));
        f->w->show();
        f->open();
        c = f->c;
        QCOMPARE(c->heightUnit->currentText(), QStringLiteral("Centimetres"));
        QCOMPARE(c->heightCentimetres->text(), QStringLiteral("150"));
        QCOMPARE(c->bodyType->currentIndex(), int(BodyType::Overweight));

        // No height: the body type comes from the drop-down, and stays.
        focusByTab(c->heightCentimetres);
        QTest::keyClick(c->heightCentimetres, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(c->heightCentimetres, Qt::Key_Delete);
        QVERIFY(c->bodyType->isEnabled());
        QCOMPARE(accessibleName(c->bmiValue).left(5), QStringLiteral("BMI: "));
        QTest::keyClick(c->heightCentimetres, Qt::Key_Tab);
        QTest::keyClick(c->heightUnit, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), c->bodyType);
        QTest::keyClick(c->bodyType, Qt::Key_End);
        QCOMPARE(c->bodyType->currentText(), QStringLiteral("Obese (BMI 30 or more)"));
        QCOMPARE(accessibleName(c->bodyType), QStringLiteral("Body type:"));
        QCOMPARE(c->band->name(), QStringLiteral("Recommended for obese: 11 to 20 lb by week 40"));
        QCOMPARE(f->setting(WeightChartWindow::BodyTypeKey), QStringLiteral("Obese"));
        QCOMPARE(f->setting(WeightChartWindow::HeightKey), QString());
        QVERIFY(f->env.dialogs.messages.isEmpty());
    }

    // The points by keyboard: the chart takes the focus, the arrow keys go
    // from point to point, and the table holds the same numbers.
    void points_by_keyboard_and_as_a_table()
    {
        Fixture f({{14, "130"}, {35, "135"}, {91, "140.5"}});
        WeightChartWindow *c = f.c;
        focusByTab(c->bodyType);
        QTest::keyClick(c->bodyType, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), c->chartView);
        // The latest appointment first.
        QCOMPARE(c->currentPoint(), 2);
        const QString latest = QStringLiteral("4/2/2025, week 13.0: weight 140.5 lb, gain 12.5 lb");
        QCOMPARE(c->pointInfo->text(), latest);
        QCOMPARE(QAccessible::queryAccessibleInterface(c->chartView)->text(QAccessible::Description), latest);
        QVERIFY(samePoints(pointsOf(c->currentMarker), {{13, 12.5}}));
        QTest::keyClick(c->chartView, Qt::Key_Left);
        QCOMPARE(c->pointInfo->text(), QStringLiteral("2/5/2025, week 5.0: weight 135 lb, gain 7 lb"));
        QTest::keyClick(c->chartView, Qt::Key_Home);
        QTest::keyClick(c->chartView, Qt::Key_Left);
        QCOMPARE(c->currentPoint(), 0);
        QTest::keyClick(c->chartView, Qt::Key_End);
        QCOMPARE(c->currentPoint(), 2);

        // "Show as Table" by its mnemonic.
        QTest::keyClick(c->chartView, Qt::Key_T, Qt::AltModifier);
        QTRY_VERIFY(c->showTable->isChecked());
        QVERIFY(c->table->isVisible() && !c->chartView->isVisible());
        QCOMPARE(c->table->rowCount(), 3);
        const QStringList row0 = {"1/15/2025", "2.0", "130", "2", "0.2 to 0.7"};
        for (int col = 0; col < 5; ++col)
            QCOMPARE(c->table->item(0, col)->text(), row0[col]);
        QCOMPARE(c->table->currentRow(), 2);
        focusByTab(c->table);
        QTest::keyClick(c->table, Qt::Key_Up);
        QCOMPARE(c->currentPoint(), 1);
        QCOMPARE(accessibleName(c->table), QStringLiteral("Weight gain table"));
        QTest::keyClick(c->table, Qt::Key_T, Qt::AltModifier);
        QTRY_VERIFY(c->chartView->isVisible());
        QVERIFY(samePoints(pointsOf(c->currentMarker), {{5, 7}}));
    }

    // The mouse on a marker tells the same as the keyboard.
    void hovering_a_point_shows_it()
    {
        Fixture f({{14, "130"}, {35, "135"}});
        WeightChartWindow *c = f.c;
        QTRY_VERIFY(c->chart->plotArea().width() > 0);
        const QPointF inScene = c->chart->mapToScene(c->chart->mapToPosition({5, 7}, c->gainMarkers));
        const QPoint at = c->chartView->mapFromScene(inScene);
        QTest::mouseMove(c->windowHandle(), c->chartView->viewport()->mapTo(c, at - QPoint(40, 40)));
        QTest::mouseMove(c->windowHandle(), c->chartView->viewport()->mapTo(c, at));
        QTRY_COMPARE(c->currentPoint(), 1);
        QCOMPARE(c->pointInfo->text(), QStringLiteral("2/5/2025, week 5.0: weight 135 lb, gain 7 lb"));
    }

    // Every control is named for a screen reader; every mnemonic is its own.
    void controls_are_named()
    {
        Fixture f({{14, "130"}});
        QStringList keys;
        for (QWidget *wdg : f.c->findChildren<QWidget *>()) {
            if (!wdg->isVisible() || wdg->focusPolicy() == Qt::NoFocus || !wdg->isWidgetType()
                || qobject_cast<QWidget *>(wdg->parent()) != f.c)
                continue;
            QVERIFY2(!accessibleName(wdg).isEmpty(), qPrintable(wdg->objectName()));
        }
        for (QLabel *l : f.c->findChildren<QLabel *>())
            if (l->buddy())
                keys << l->text();
        for (QAbstractButton *b : f.c->findChildren<QAbstractButton *>())
            keys << b->text();
        QStringList letters;
        for (const QString &k : keys) {
            const qsizetype amp = k.indexOf(u'&');
            if (amp >= 0)
                letters << k.mid(amp + 1, 1).toLower();
        }
        QCOMPARE(letters.size(), 7);
        QCOMPARE(QSet<QString>(letters.begin(), letters.end()).size(), letters.size());
        QCOMPARE(accessibleName(f.c->heightFeet), QStringLiteral("Height: feet"));
        QCOMPARE(accessibleName(f.c->heightUnit), QStringLiteral("Units:"));
        QCOMPARE(accessibleName(f.c->chartView), QStringLiteral("Weight gain chart"));
        QCOMPARE(QAccessible::queryAccessibleInterface(f.c->chartView)->role(), QAccessible::Chart);
        QCOMPARE(QAccessible::queryAccessibleInterface(f.c->showTable)->role(), QAccessible::CheckBox);
        QCOMPARE(accessibleName(f.c->showTable), QStringLiteral("Show as Table"));
        // "Height:" leads to the height field; Escape closes the window.
        QTest::keyClick(f.c, Qt::Key_H, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), f.c->heightFeet);
        QTest::keyClick(f.c->heightFeet, Qt::Key_Escape);
        QVERIFY(!f.c->isVisible());
        // Enter on a focused button presses it, as Space does.
        f.w->showWeightChart();
        f.c->closeButton->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.c->closeButton, Qt::Key_Return);
        QVERIFY(!f.c->isVisible());
    }

    // "Save Image..." writes a PNG of the window's size where the user
    // chose, suggested in Documents; a failure is told and leaves nothing.
    void saves_a_picture()
    {
        Fixture f({{14, "130"}, {35, "135"}});
        const QString path = QDir(f.env.documentsFolder()).filePath(QStringLiteral("my chart"));
        f.env.dialogs.fileAnswers = {path};
        QTest::mouseClick(f.c->saveImage, Qt::LeftButton);
        QCOMPARE(f.env.dialogs.fileRequests.size(), 1);
        QCOMPARE(f.env.dialogs.fileRequests[0].suggested,
                 QDir(f.env.documentsFolder()).filePath(QStringLiteral("Weight Gain Chart.png")));
        QImage saved(path + QStringLiteral(".png"), "PNG");
        QVERIFY(!saved.isNull());
        QCOMPARE(saved.size(), f.c->size() * f.c->devicePixelRatioF());
        // The band's green and the line's dark red are in it.
        bool green = false, red = false;
        for (int y = 0; y < saved.height(); y += 2)
            for (int x = 0; x < saved.width(); x += 2) {
                const QColor px = saved.pixelColor(x, y);
                green = green || (px.green() > px.red() + 30 && px.green() > px.blue() + 20);
                red = red || (px.red() > 100 && px.green() < 30 && px.blue() < 30);
            }
        QVERIFY(green && red);
        QCOMPARE(QDir(f.env.documentsFolder()).entryList(QDir::Files), QStringList{"my chart.png"});
        QVERIFY(f.env.dialogs.messages.isEmpty());

        // An existing file is replaced only when the user agrees.
        f.env.dialogs.fileAnswers = {path + QStringLiteral(".png")};
        f.env.dialogs.questionAnswers = {true};
        QFile::resize(path + QStringLiteral(".png"), 10);
        QTest::mouseClick(f.c->saveImage, Qt::LeftButton);
        QCOMPARE(f.env.dialogs.questions.size(), 1);
        QVERIFY(!QImage(path + QStringLiteral(".png"), "PNG").isNull());

        const QString nowhere = f.env.documentsFolder() + QStringLiteral("/gone/chart.png");
        f.env.dialogs.fileAnswers = {nowhere};
        QTest::mouseClick(f.c->saveImage, Qt::LeftButton);
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        QCOMPARE(f.env.dialogs.messages[0].icon, MsgIcon::Stop);
        QVERIFY(f.env.dialogs.messages[0].text.startsWith(
            QStringLiteral("The chart could not be saved as \"%1\"").arg(QDir::toNativeSeparators(nowhere))));
        QVERIFY(!QFileInfo::exists(QFileInfo(nowhere).path()));

        // Cancelled: nothing happens.
        QTest::mouseClick(f.c->saveImage, Qt::LeftButton);
        QCOMPARE(f.env.dialogs.messages.size(), 1);
    }

    // "Print..." sends the chart as one picture; without a printer the user
    // is told as for every printout, and through the real painter the
    // picture lands in the document.
    void prints_the_chart()
    {
        Fixture f({{14, "130"}, {35, "135"}});
        PrinterRecorder printers;
        printers.install(f.env.platform);
        QTest::mouseClick(f.c->print, Qt::LeftButton);
        QCOMPARE(printers.jobs.size(), 1);
        QVERIFY(printers.last().ended());
        const QList<QImage> images = printers.last().images();
        QCOMPARE(images.size(), 1);
        QVERIFY(images[0].width() > images[0].height() && images[0].width() >= 2000);
        QVERIFY(f.env.dialogs.messages.isEmpty());

        printers.noPrinter = true;
        QTest::mouseClick(f.c->print, Qt::LeftButton);
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        QCOMPARE(f.env.dialogs.messages[0].text,
                 QStringLiteral("There was an error printing your weight gain chart. Check your printer and try again."));
        QCOMPARE(f.env.dialogs.messages[0].icon, MsgIcon::Stop);
        QCOMPARE(f.env.dialogs.busyDepth, 0);

        const QString pdf = f.env.dir.filePath(QStringLiteral("chart.pdf"));
        f.env.platform.printer = [pdf] { return makePdfPrinter(pdf); };
        QTest::mouseClick(f.c->print, Qt::LeftButton);
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        QProcess list;
        list.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        QVERIFY(list.waitForFinished(30000));
        const QStringList rows = QString::fromUtf8(list.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // A heading of two lines, then one row per picture: page, number,
        // type, width, height.
        QCOMPARE(rows.size(), 3);
        const QStringList cols = rows[2].simplified().split(u' ');
        QCOMPARE(cols[0], QStringLiteral("1"));
        QCOMPARE(cols[3].toInt(), images[0].width());
        QCOMPARE(cols[4].toInt(), images[0].height());
    }
};

QTEST_MAIN(TestChart)
#include "tst_chart.moc"

#include "chart/weightchartwindow.h"

#include "ui/accessibility.h"
#include "ui/entryfields.h"
#include "ui/look.h"
#include "ui/widgets.h"
#include "data/plannerdb.h"
#include "data/reported.h"
#include "platform/clock.h"
#include "platform/datetext.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/placefile.h"
#include "platform/platform.h"
#include "platform/printjob.h"
#include "platform/textprinter.h"

#include <QAccessibleWidget>
#include <QAreaSeries>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QScatterSeries>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace nurvane {

namespace {

const QString AppointmentWeights =
    QStringLiteral("Select Appointment_Date, Weight From Appointments Order by Appointment_Date");
const QString Guideline = QStringLiteral(
    "This is only a general guideline. What is normal for you may not be normal for someone else. The shaded "
    "range is the weight gain the US Institute of Medicine recommended in 2009 for your body type; what your "
    "care provider advises for you comes first.");
const QString PointHelp = QStringLiteral(
    "Point at a marker, or click the chart and use the arrow keys, to see the date, week, weight and gain of an "
    "appointment.");
const QString PrintFailed =
    QStringLiteral("There was an error printing your weight gain chart. Check your printer and try again.");
const QString UnitFeet = QStringLiteral("Feet and inches");
const QString UnitCentimetres = QStringLiteral("Centimetres");
const QString UnitKeyInches = QStringLiteral("in");
const QString UnitKeyCentimetres = QStringLiteral("cm");
// A printed chart: a landscape picture at three pixels to the logical one.
constexpr QSize PrintedLogicalSize(960, 620);
constexpr qreal PrintedScale = 3;

const QColor GainColour(128, 0, 0);
const QColor BandColour(46, 139, 87);

QString numberTextOf(double v) { return v > 0 ? QString::number(v, 'g', 12) : QString(); }

// A screen reader meets the chart as a chart, not as an empty pane; its
// description is the point the keyboard is on.
QAccessibleInterface *chartInterface(const QString &, QObject *object)
{
    if (auto *view = qobject_cast<GainChartView *>(object))
        return new QAccessibleWidget(view, QAccessible::Chart);
    return nullptr;
}

} // namespace

void GainChartView::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: emit stepRequested(-1); return;
    case Qt::Key_Right:
    case Qt::Key_Down: emit stepRequested(1); return;
    case Qt::Key_Home: emit firstRequested(); return;
    case Qt::Key_End: emit lastRequested(); return;
    default: QChartView::keyPressEvent(e);
    }
}

void GainChartView::focusInEvent(QFocusEvent *e)
{
    QChartView::focusInEvent(e);
    emit focusArrived();
}

void GainChartView::mouseMoveEvent(QMouseEvent *e)
{
    QChartView::mouseMoveEvent(e);
    emit mouseAt(e->position());
}

void GainChartView::leaveEvent(QEvent *e)
{
    QChartView::leaveEvent(e);
    emit mouseLeft();
}

WeightChartWindow::WeightChartWindow(PageContext ctx, QWidget *owner) : QWidget(owner, Qt::Window), ctx_(ctx)
{
    setObjectName(QStringLiteral("WeightChart"));
    setWindowTitle(QStringLiteral("Weight Gain Chart"));
    installAccessibility();
    static const bool chartRole = [] {
        QAccessible::installFactory(chartInterface);
        return true;
    }();
    (void)chartRole;

    // Height and body type.
    auto *heightCaption = new QLabel(QStringLiteral("&Height:"), this);
    heightFeet = new QLineEdit(this);
    heightFeet->setObjectName(QStringLiteral("HeightFeet"));
    heightFeet->setAccessibleName(QStringLiteral("Height: feet"));
    auto *feetUnit = new QLabel(QStringLiteral("ft"), this);
    heightInches = new QLineEdit(this);
    heightInches->setObjectName(QStringLiteral("HeightInches"));
    heightInches->setAccessibleName(QStringLiteral("Height: inches"));
    auto *inchesUnit = new QLabel(QStringLiteral("in"), this);
    heightCentimetres = new QLineEdit(this);
    heightCentimetres->setObjectName(QStringLiteral("HeightCentimetres"));
    heightCentimetres->setAccessibleName(QStringLiteral("Height: centimetres"));
    auto *cmUnit = new QLabel(QStringLiteral("cm"), this);
    for (QLineEdit *e : {heightFeet, heightInches, heightCentimetres}) {
        e->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000000")));
        attachSelectAll(e);
    }
    auto *unitCaption = new QLabel(QStringLiteral("&Units:"), this);
    heightUnit = new QComboBox(this);
    heightUnit->setObjectName(QStringLiteral("HeightUnit"));
    heightUnit->addItems({UnitFeet, UnitCentimetres});
    heightUnit->setAccessibleName(QStringLiteral("Units:"));
    unitCaption->setBuddy(heightUnit);
    auto *bodyCaption = new QLabel(QStringLiteral("&Body type:"), this);
    bodyType = new QComboBox(this);
    bodyType->setObjectName(QStringLiteral("BodyType"));
    for (BodyType t : BodyTypes)
        bodyType->addItem(bodyTypeChoice(t));
    bodyType->setAccessibleName(QStringLiteral("Body type:"));
    bodyCaption->setBuddy(bodyType);

    auto *bmiCaption = new QLabel(QStringLiteral("BMI:"), this);
    bmiValue = new QLabel(this);
    bmiValue->setObjectName(QStringLiteral("BmiValue"));
    bmiValue->setTextInteractionFlags(Qt::TextSelectableByMouse);
    announceAsValue(bmiValue, bmiCaption);

    problems = new QLabel(this);
    problems->setObjectName(QStringLiteral("ChartProblems"));
    problems->setWordWrap(true);
    problems->setTextFormat(Qt::PlainText);
    QPalette warn = problems->palette();
    warn.setColor(QPalette::WindowText, GainColour);
    problems->setPalette(warn);

    // The chart.
    chart = new QChart();
    chart->setTitle(QStringLiteral("Weight Gain Chart"));
    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(font().pointSizeF() * 1.4);
    chart->setTitleFont(titleFont);
    chart->setAnimationOptions(QChart::NoAnimation);
    // The chart fills its part of the window, as a picture does.
    chart->setBackgroundRoundness(0);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setFont(font());

    bandLower = new QLineSeries(chart);
    bandUpper = new QLineSeries(chart);
    band = new QAreaSeries(bandUpper, bandLower);
    QColor fill = BandColour;
    fill.setAlpha(70);
    band->setBrush(fill);
    band->setPen(QPen(BandColour, 1));
    gainLine = new QLineSeries();
    gainLine->setName(QStringLiteral("Your weight gain"));
    gainLine->setPen(QPen(GainColour, 2));
    gainMarkers = new QScatterSeries();
    gainMarkers->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    gainMarkers->setMarkerSize(9);
    gainMarkers->setColor(GainColour);
    gainMarkers->setBorderColor(Qt::white);
    currentMarker = new QScatterSeries();
    currentMarker->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    currentMarker->setMarkerSize(15);
    currentMarker->setColor(QColor(255, 170, 0));
    currentMarker->setBorderColor(Qt::black);
    for (QAbstractSeries *s : std::initializer_list<QAbstractSeries *>{band, gainLine, gainMarkers, currentMarker})
        chart->addSeries(s);

    weekAxis = new QValueAxis();
    weekAxis->setTitleText(QStringLiteral("Week of pregnancy"));
    weekAxis->setRange(ChartFirstWeek, ChartLastWeek);
    weekAxis->setTickType(QValueAxis::TicksDynamic);
    weekAxis->setTickAnchor(0);
    weekAxis->setTickInterval(6);
    weekAxis->setMinorTickCount(5);
    weekAxis->setLabelFormat(QStringLiteral("%d"));
    gainAxis = new QValueAxis();
    gainAxis->setTitleText(QStringLiteral("Pounds gained"));
    gainAxis->setLabelFormat(QStringLiteral("%g"));
    gainAxis->setTickType(QValueAxis::TicksDynamic);
    gainAxis->setTickAnchor(0);
    for (QValueAxis *a : {weekAxis, gainAxis}) {
        a->setLabelsFont(font());
        a->setTitleFont(font());
    }
    chart->addAxis(weekAxis, Qt::AlignBottom);
    chart->addAxis(gainAxis, Qt::AlignLeft);
    for (QAbstractSeries *s : chart->series()) {
        s->attachAxis(weekAxis);
        s->attachAxis(gainAxis);
    }
    for (QAbstractSeries *s : std::initializer_list<QAbstractSeries *>{gainMarkers, currentMarker})
        for (QLegendMarker *m : chart->legend()->markers(s))
            m->setVisible(false);

    chartView = new GainChartView(chart, this);
    chartView->setObjectName(QStringLiteral("ChartView"));
    chartView->setRenderHint(QPainter::Antialiasing);
    chartView->setFocusPolicy(Qt::StrongFocus);
    chartView->setMinimumSize(320, 220);
    chartView->setAccessibleName(QStringLiteral("Weight gain chart"));

    table = new QTableWidget(0, 5, this);
    table->setObjectName(QStringLiteral("ChartTable"));
    table->setAccessibleName(QStringLiteral("Weight gain table"));
    table->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Week"), QStringLiteral("Weight (lb)"),
                                      QStringLiteral("Gain (lb)"), QStringLiteral("Recommended gain (lb)")});
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setTabKeyNavigation(false);

    auto *stack = new QStackedWidget(this);
    stack->addWidget(chartView);
    stack->addWidget(table);

    pointInfo = new QLabel(PointHelp, this);
    pointInfo->setObjectName(QStringLiteral("PointInfo"));
    pointInfo->setWordWrap(true);
    guideline = new QLabel(Guideline, this);
    guideline->setObjectName(QStringLiteral("Guideline"));
    guideline->setWordWrap(true);

    showTable = new QCheckBox(QStringLiteral("Show as &Table"), this);
    showTable->setObjectName(QStringLiteral("ShowTable"));
    saveImage = new QPushButton(QStringLiteral("Save &Image..."), this);
    saveImage->setObjectName(QStringLiteral("SaveImage"));
    print = new QPushButton(QStringLiteral("&Print..."), this);
    print->setObjectName(QStringLiteral("PrintChart"));
    closeButton = new QPushButton(QStringLiteral("&Close"), this);
    closeButton->setObjectName(QStringLiteral("CloseChart"));
    for (QPushButton *b : {saveImage, print, closeButton})
        pressOnEnter(b);

    auto *heightRow = new QHBoxLayout();
    heightRow->addWidget(heightCaption);
    heightRow->addWidget(heightFeet);
    heightRow->addWidget(feetUnit);
    heightRow->addWidget(heightInches);
    heightRow->addWidget(inchesUnit);
    heightRow->addWidget(heightCentimetres);
    heightRow->addWidget(cmUnit);
    heightRow->addSpacing(12);
    heightRow->addWidget(unitCaption);
    heightRow->addWidget(heightUnit);
    heightRow->addSpacing(12);
    heightRow->addWidget(bodyCaption);
    heightRow->addWidget(bodyType);
    heightRow->addStretch(1);
    auto *bmiRow = new QHBoxLayout();
    bmiRow->addWidget(bmiCaption);
    bmiRow->addWidget(bmiValue, 1);
    auto *buttons = new QHBoxLayout();
    buttons->addWidget(showTable);
    buttons->addStretch(1);
    buttons->addWidget(saveImage);
    buttons->addWidget(print);
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(heightRow);
    layout->addLayout(bmiRow);
    layout->addWidget(problems);
    layout->addWidget(stack, 1);
    layout->addWidget(pointInfo);
    layout->addWidget(guideline);
    layout->addLayout(buttons);

    QWidget *order[] = {heightFeet, heightInches, heightCentimetres, heightUnit, bodyType, chartView,
                        table,      showTable,    saveImage,         print,      closeButton};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    // The feet field, or the centimetres one, is what "Height:" leads to.
    const auto unitWidgets = [this, feetUnit, inchesUnit, cmUnit, heightCaption](HeightUnit unit) {
        const bool feet = unit == HeightUnit::FeetInches;
        for (QWidget *w : std::initializer_list<QWidget *>{heightFeet, feetUnit, heightInches, inchesUnit})
            w->setVisible(feet);
        heightCentimetres->setVisible(!feet);
        cmUnit->setVisible(!feet);
        heightCaption->setBuddy(feet ? heightFeet : heightCentimetres);
    };
    connect(heightUnit, &QComboBox::currentIndexChanged, this,
            [unitWidgets](int index) { unitWidgets(index == 1 ? HeightUnit::Centimetres : HeightUnit::FeetInches); });
    unitWidgets(HeightUnit::FeetInches);

    for (QLineEdit *e : {heightFeet, heightInches, heightCentimetres}) {
        connect(e, &QLineEdit::textEdited, this, &WeightChartWindow::redraw);
        connect(e, &QLineEdit::editingFinished, this, &WeightChartWindow::storeSettings);
    }
    connect(heightUnit, &QComboBox::activated, this, &WeightChartWindow::unitChosen);
    connect(bodyType, &QComboBox::activated, this, [this](int index) {
        chosenType_ = BodyTypes[std::clamp(index, 0, int(std::size(BodyTypes)) - 1)];
        storeSettings();
        redraw();
    });
    chartView->setMouseTracking(true);
    connect(chartView, &GainChartView::mouseAt, this, &WeightChartWindow::pointAt);
    connect(chartView, &GainChartView::mouseLeft, this, [] { QToolTip::hideText(); });
    connect(chartView, &GainChartView::stepRequested, this, [this](int step) {
        const int count = int(content_.plotted.points.size());
        if (count > 0)
            setCurrentPoint(std::clamp(current_ < 0 ? count - 1 : current_ + step, 0, count - 1));
    });
    connect(chartView, &GainChartView::firstRequested, this, [this] {
        if (!content_.plotted.points.isEmpty())
            setCurrentPoint(0);
    });
    connect(chartView, &GainChartView::lastRequested, this,
            [this] { setCurrentPoint(int(content_.plotted.points.size()) - 1); });
    connect(chartView, &GainChartView::focusArrived, this, [this] {
        if (current_ < 0)
            setCurrentPoint(int(content_.plotted.points.size()) - 1);
    });
    connect(table, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0)
            setCurrentPoint(row);
    });
    connect(showTable, &QCheckBox::toggled, this, [this, stack](bool on) {
        if (on)
            fillTable();
        stack->setCurrentIndex(on ? 1 : 0);
    });
    connect(saveImage, &QPushButton::clicked, this, &WeightChartWindow::SaveImage);
    connect(print, &QPushButton::clicked, this, &WeightChartWindow::PrintChart);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    loadSettings();
    resize(760, 600);
}

void WeightChartWindow::loadSettings()
{
    runReported(ctx_.dialogs(), [this] {
        const QString height = ctx_.db.setting(HeightKey);
        const QString unit = ctx_.db.setting(HeightUnitKey);
        const QString body = ctx_.db.setting(BodyTypeKey);
        stored_ = {height, unit, body};
        chosenType_ = bodyTypeFromKey(body);
        unit_ = unit.compare(UnitKeyCentimetres, Qt::CaseInsensitive) == 0 ? HeightUnit::Centimetres
                                                                           : HeightUnit::FeetInches;
        const double cm = leadingNumber(height);
        showUnit(unit_);
        if (cm > 0 && std::isfinite(cm)) {
            if (unit_ == HeightUnit::Centimetres) {
                heightCentimetres->setText(decimalText(cm));
            } else {
                const FeetInches fi = feetInchesFrom(cm);
                heightFeet->setText(decimalText(fi.feet));
                heightInches->setText(decimalText(fi.inches));
            }
        }
    });
    const QSignalBlocker quiet(bodyType);
    bodyType->setCurrentIndex(int(chosenType_));
}

void WeightChartWindow::showUnit(HeightUnit unit)
{
    unit_ = unit;
    heightUnit->setCurrentIndex(unit == HeightUnit::Centimetres ? 1 : 0);
}

std::optional<double> WeightChartWindow::typedHeight() const
{
    if (unit_ == HeightUnit::Centimetres) {
        const double cm = leadingNumber(heightCentimetres->text());
        return cm > 0 && std::isfinite(cm) ? std::optional<double>(cm) : std::nullopt;
    }
    return centimetresFrom(leadingNumber(heightFeet->text()), leadingNumber(heightInches->text()));
}

void WeightChartWindow::unitChosen()
{
    const std::optional<double> cm = typedHeight();
    const HeightUnit unit = heightUnit->currentIndex() == 1 ? HeightUnit::Centimetres : HeightUnit::FeetInches;
    if (unit == unit_)
        return;
    unit_ = unit;
    // The height typed stays, in the other unit.
    if (unit == HeightUnit::Centimetres) {
        heightCentimetres->setText(cm ? decimalText(*cm) : QString());
    } else {
        const FeetInches fi = cm ? feetInchesFrom(*cm) : FeetInches{};
        heightFeet->setText(cm ? decimalText(fi.feet) : QString());
        heightInches->setText(cm ? decimalText(fi.inches) : QString());
    }
    storeSettings();
    redraw();
}

void WeightChartWindow::storeSettings()
{
    const std::optional<double> cm = typedHeight();
    const QStringList wanted = {cm ? numberTextOf(*cm) : QString(),
                                unit_ == HeightUnit::Centimetres ? UnitKeyCentimetres : UnitKeyInches,
                                bodyTypeKey(chosenType_)};
    if (wanted == stored_)
        return;
    // Asked once: a planner that cannot be written is not asked again for
    // the same values at every change of focus.
    stored_ = wanted;
    runReported(ctx_.dialogs(), [&] {
        PlannerDb::Transaction t(ctx_.db);
        ctx_.db.setSetting(HeightKey, wanted[0]);
        ctx_.db.setSetting(HeightUnitKey, wanted[1]);
        ctx_.db.setSetting(BodyTypeKey, wanted[2]);
        t.commit();
    });
}

void WeightChartWindow::refresh()
{
    refreshPending_ = false;
    readAppointments();
    redraw();
}

void WeightChartWindow::plannerChanged()
{
    // The change's own work (a page refilling its list) finishes first, and
    // several changes in a row are drawn once.
    if (!isVisible() || refreshPending_)
        return;
    refreshPending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (refreshPending_ && isVisible())
            refresh();
        refreshPending_ = false;
    });
}

void WeightChartWindow::readAppointments()
{
    QList<StoredWeight> read;
    const bool ok = runReported(ctx_.dialogs(), [&] {
        PlannerDb::Transaction t(ctx_.db);
        ctx_.db.forEachRow(AppointmentWeights, {}, [&](const QSqlQuery &q) {
            read.append({dateFromIso(q.value(0).toString()), q.value(1).toString()});
        });
        t.commit();
    });
    // A failed read keeps what was drawn; the failure has been told.
    if (ok)
        appointments_ = std::move(read);
}

void WeightChartWindow::redraw()
{
    ChartInput in;
    in.lastPeriodText = ctx_.lastPeriodText ? ctx_.lastPeriodText() : QString();
    in.normalWeightText = ctx_.normalWeightText ? ctx_.normalWeightText() : QString();
    in.appointments = appointments_;
    in.heightCentimetres = typedHeight();
    in.chosenType = chosenType_;
    if (ctx_.platform.clock)
        in.pivotYear = ctx_.platform.clock->today().year();
    content_ = describeChart(in);
    const QList<GainPoint> &points = content_.plotted.points;

    {
        const QSignalBlocker quiet(bodyType);
        bodyType->setCurrentIndex(int(content_.bodyType));
    }
    // With a BMI the body type follows from it.
    bodyType->setEnabled(!content_.bmi);
    if (content_.bmi)
        bmiValue->setText(QStringLiteral("%1 (%2)").arg(QLocale().toString(*content_.bmi, 'f', 1),
                                                     bodyTypeName(content_.bodyType)));
    else if (content_.heightUnusable)
        bmiValue->setText(QStringLiteral("please check the height: a height between 3 and 8 feet (90 and 250 cm) "
                                         "is needed"));
    else if (in.heightCentimetres)
        bmiValue->setText(QStringLiteral("needs the normal weight on the General Information page"));
    else
        bmiValue->setText(QStringLiteral("type your height to work it out, or choose your body type"));
    problems->setText(content_.problems.join(u'\n'));
    problems->setVisible(!content_.problems.isEmpty());

    const GainRange total = totalGainRange(content_.bodyType);
    band->setName(QStringLiteral("Recommended for %1: %2 to %3 lb by week 40")
                      .arg(bodyTypeName(content_.bodyType), decimalText(total.low), decimalText(total.high)));
    QList<QPointF> lower, upper;
    for (double week : bandWeeks()) {
        const GainRange r = recommendedGain(content_.bodyType, week);
        lower.append({week, r.low});
        upper.append({week, r.high});
    }
    bandLower->replace(lower);
    bandUpper->replace(upper);

    QList<QPointF> xy;
    xy.reserve(points.size());
    double lowest = 0, highest = upper.last().y();
    for (const GainPoint &p : points) {
        xy.append({p.week, p.gain});
        lowest = std::min(lowest, p.gain);
        highest = std::max(highest, p.gain);
    }
    gainLine->replace(xy);
    gainMarkers->replace(xy);
    // A round step giving about six lines, whatever the weights typed.
    const double span = std::max(highest - lowest, 1.0);
    const double magnitude = std::pow(10, std::floor(std::log10(span / 6)));
    double step = magnitude;
    for (double m : {2.0, 5.0, 10.0})
        if (span / step > 6)
            step = magnitude * m;
    gainAxis->setTickInterval(step);
    gainAxis->setRange(std::floor(lowest / step) * step, std::ceil(highest / step) * step);

    tableFilled_ = false;
    if (showTable->isChecked())
        fillTable();
    setCurrentPoint(current_ < int(points.size()) ? current_ : -1);
}

void WeightChartWindow::fillTable()
{
    if (tableFilled_)
        return;
    tableFilled_ = true;
    const QList<GainPoint> &points = content_.plotted.points;
    const QSignalBlocker quiet(table);
    table->clearContents();
    table->setRowCount(int(points.size()));
    for (int row = 0; row < points.size(); ++row) {
        const GainPoint &p = points[row];
        const GainRange r = recommendedGain(content_.bodyType, p.week);
        const QString cells[] = {shortDateText(p.date), weekText(p.week), decimalText(p.weight), decimalText(p.gain),
                                 QStringLiteral("%1 to %2").arg(decimalText(r.low), decimalText(r.high))};
        for (int col = 0; col < int(std::size(cells)); ++col)
            table->setItem(row, col, new QTableWidgetItem(cells[col]));
    }
    if (current_ >= 0)
        table->setCurrentCell(current_, 0);
}

QString WeightChartWindow::pointText(int index) const
{
    if (index < 0 || index >= content_.plotted.points.size())
        return {};
    const GainPoint &p = content_.plotted.points[index];
    return QStringLiteral("%1, week %2: weight %3 lb, gain %4 lb")
        .arg(shortDateText(p.date), weekText(p.week), decimalText(p.weight), decimalText(p.gain));
}

void WeightChartWindow::setCurrentPoint(int index)
{
    if (index < 0 || index >= content_.plotted.points.size()) {
        current_ = -1;
        currentMarker->clear();
        pointInfo->setText(PointHelp);
        chartView->setAccessibleDescription(QString());
        return;
    }
    current_ = index;
    const GainPoint &p = content_.plotted.points[index];
    currentMarker->replace(QList<QPointF>{{p.week, p.gain}});
    const QString text = pointText(index);
    pointInfo->setText(text);
    chartView->setAccessibleDescription(text);
    if (tableFilled_ && table->currentRow() != index) {
        const QSignalBlocker quiet(table);
        table->setCurrentCell(index, 0);
    }
}

void WeightChartWindow::pointAt(const QPointF &at)
{
    // Near enough: within a marker and a half.
    const qreal reach = gainMarkers->markerSize() * 1.5;
    const QList<GainPoint> &points = content_.plotted.points;
    int nearest = -1;
    qreal best = reach;
    for (int i = 0; i < points.size(); ++i) {
        const QPointF shown = chartView->mapFromScene(
            chart->mapToScene(chart->mapToPosition(QPointF(points[i].week, points[i].gain), gainMarkers)));
        const qreal d = QLineF(shown, at).length();
        if (d <= best) {
            nearest = i;
            best = d;
        }
    }
    if (nearest < 0) {
        QToolTip::hideText();
        return;
    }
    setCurrentPoint(nearest);
    QToolTip::showText(chartView->mapToGlobal(at.toPoint()), pointText(nearest), chartView);
}

QImage WeightChartWindow::chartImage(QSize logical, qreal scale) const
{
    QImage image((QSizeF(logical) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // Laid out at the picture's size for the moment it is drawn, so text and
    // lines are as sharp as the picture allows.
    const QRectF shown = chart->geometry();
    const QRectF drawn(shown.topLeft(), QSizeF(logical));
    chart->setGeometry(drawn);
    if (chart->layout())
        chart->layout()->activate();
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        chart->scene()->render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())), drawn);
    }
    chart->setGeometry(shown);
    if (chart->layout())
        chart->layout()->activate();
    return image;
}

void WeightChartWindow::SaveImage()
{
    Dialogs &dialogs = ctx_.dialogs();
    const QString suggested = QDir(ctx_.platform.documentsFolder).filePath(QStringLiteral("Weight Gain Chart.png"));
    const QString path = askFileToWrite(dialogs, QStringLiteral("Save Image"), suggested,
                                        QStringLiteral("PNG images (*.png)"), QStringLiteral(".png"));
    if (path.isEmpty())
        return;
    const QImage image = chartImage(size(), devicePixelRatioF());
    // Built beside the target and put in place in one step, so an old file
    // of that name stays whole until the new one is complete.
    const QString temporary = uniqueNameBeside(path);
    QString why;
    bool saved = false;
    {
        QImageWriter writer(temporary, "png");
        saved = writer.write(image);
        if (!saved)
            why = writer.errorString();
    }
    if (saved)
        saved = placeReplacing(temporary, path, &why);
    if (saved)
        return;
    QFile::remove(temporary);
    dialogs.message(QStringLiteral("The chart could not be saved as \"%1\" (%2). Please choose another folder "
                                   "or name and try again.")
                        .arg(QDir::toNativeSeparators(path), why),
                    MsgIcon::Stop);
}

void WeightChartWindow::PrintChart()
{
    const QImage image = chartImage(PrintedLogicalSize, PrintedScale);
    runPrintJob(
        ctx_.platform, [&image](TextPrinter &printer) { printer.printImage(image); }, PrintFailed, MsgIcon::Stop);
}

void WeightChartWindow::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!centred_) {
        centred_ = true;
        // Small screens and large scale factors get a window that fits.
        if (const QScreen *s = screen()) {
            const QRect room = s->availableGeometry();
            resize(std::min(width(), room.width() * 9 / 10), std::min(height(), room.height() * 9 / 10));
        }
        centreOnScreen(this);
    }
    refresh();
}

void WeightChartWindow::hideEvent(QHideEvent *e)
{
    storeSettings();
    QWidget::hideEvent(e);
}

} // namespace nurvane

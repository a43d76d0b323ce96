#pragma once
#include "chart/gainrules.h"
#include "ui/pagecontext.h"

#include <QChartView>
#include <QWidget>

class QAreaSeries;
class QChart;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPushButton;
class QScatterSeries;
class QStackedWidget;
class QTableWidget;
class QValueAxis;

namespace nurvane {

// The chart as a keyboard and a mouse reach it: the arrow keys, Home and
// End step through the points; the mouse tells where it is.
class GainChartView : public QChartView {
    Q_OBJECT
public:
    using QChartView::QChartView;
signals:
    // The mouse moved to `at`, in the view's coordinates.
    void mouseAt(const QPointF &at);
    void mouseLeft();
    // -1 / +1 one point back or on; Home and End ask for the first or last.
    void stepRequested(int step);
    void firstRequested();
    void lastRequested();
    void focusArrived();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;
};

// "Weight Gain Chart": the weight gained at each appointment against the
// range recommended for the body type, week by week since the last period.
// A window of its own beside the main window, never blocking it.
class WeightChartWindow : public QWidget {
    Q_OBJECT
public:
    // Setting keys in the planner.
    static inline const QString HeightKey = QStringLiteral("Height");
    static inline const QString HeightUnitKey = QStringLiteral("Height_Unit");
    static inline const QString BodyTypeKey = QStringLiteral("Body_Type");

    explicit WeightChartWindow(PageContext ctx, QWidget *owner = nullptr);

    // Reads the appointments and the General Information page again and
    // draws; run when the window is shown.
    void refresh();
    // A change to the planner was stored: drawn again once the change's own
    // work is done, if the window is open.
    void plannerChanged();
    // The chart drawn at `logical` size, `scale` pixels to the logical one.
    QImage chartImage(QSize logical, qreal scale) const;
    // "Save Image..." and "Print...".
    void SaveImage();
    void PrintChart();

    const ChartContent &content() const { return content_; }
    // The point the keyboard or the mouse is on; -1 for none.
    int currentPoint() const { return current_; }
    void setCurrentPoint(int index);
    // What the reader is told of a point: date, week, weight and gain.
    QString pointText(int index) const;

    QLineEdit *heightFeet, *heightInches, *heightCentimetres;
    QComboBox *heightUnit, *bodyType;
    QLabel *bmiValue, *problems, *pointInfo, *guideline;
    GainChartView *chartView;
    QTableWidget *table;
    QCheckBox *showTable;
    QPushButton *saveImage, *print, *closeButton;
    QChart *chart;
    QAreaSeries *band;
    QLineSeries *bandLower, *bandUpper, *gainLine;
    QScatterSeries *gainMarkers, *currentMarker;
    QValueAxis *weekAxis, *gainAxis;

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    void readAppointments();
    // Draws from what was read and what is typed in the window.
    void redraw();
    void fillTable();
    std::optional<double> typedHeight() const;
    void showUnit(HeightUnit unit);
    void unitChosen();
    void loadSettings();
    void storeSettings();
    // The point under the mouse, if one is near enough, becomes the current one.
    void pointAt(const QPointF &at);

    PageContext ctx_;
    QList<StoredWeight> appointments_;
    ChartContent content_;
    BodyType chosenType_ = BodyType::Normal;
    HeightUnit unit_ = HeightUnit::FeetInches;
    // What the planner holds (or was last asked to hold) for the three keys.
    QStringList stored_;
    int current_ = -1;
    bool refreshPending_ = false;
    bool tableFilled_ = false;
    bool centred_ = false;
};

} // namespace nurvane

#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace nurvane {

// The rules behind the weight-gain chart: weeks, gains, the body type and
// the recommended range (the US Institute of Medicine's guideline of 2009).

constexpr double ChartFirstWeek = 0;
constexpr double ChartLastWeek = 42;
constexpr double FirstTrimesterEnd = 13;
constexpr double TermWeek = 40;

enum class BodyType { Underweight, Normal, Overweight, Obese };
inline constexpr BodyType BodyTypes[] = {BodyType::Underweight, BodyType::Normal, BodyType::Overweight,
                                         BodyType::Obese};

// Pounds, lowest and highest.
struct GainRange {
    double low = 0;
    double high = 0;
    bool operator==(const GainRange &) const = default;
};

// The total recommended by the end of week 40.
GainRange totalGainRange(BodyType type);
// By the end of week 13, whatever the body type.
constexpr GainRange FirstTrimesterGain{1.1, 4.4};
// The range at `week`: from 0 at week 0 straight to the first-trimester
// figures at week 13, then straight to the total at week 40; past week 40 the
// same weekly rate goes on.
GainRange recommendedGain(BodyType type, double week);
// The weeks at which the range changes its slope, and the chart's end.
QList<double> bandWeeks();

// Weeks from the date of last period, a fraction: days divided by 7.
double weeksSince(const QDate &lastPeriod, const QDate &date);

// A weight as typed, by the leading-number rule ("135 lbs" is 135); nothing
// when it reads as no weight at all (empty, not a number, 0 or less).
std::optional<double> readWeight(const QString &text);

enum class HeightUnit { FeetInches, Centimetres };
// Centimetres from feet and inches; nothing unless the height is above 0.
std::optional<double> centimetresFrom(double feet, double inches);
// The other way, inches rounded to a tenth (5 ft 6 in from 167.64 cm).
struct FeetInches {
    double feet = 0;
    double inches = 0;
};
FeetInches feetInchesFrom(double centimetres);
// Heights a person has: about 3 to 8 feet. Outside it the height was typed
// in the wrong field or unit, and no BMI is worked out from it.
constexpr double ShortestHeight = 90, TallestHeight = 250;
bool plausibleHeight(double centimetres);

// Body mass index from pounds and centimetres, rounded to one decimal as it
// is shown; the body type is told from that same figure, so what the user
// reads and the range drawn always agree. Nothing unless both are above 0.
std::optional<double> bodyMassIndex(double pounds, double centimetres);
BodyType bodyTypeForBmi(double bmi);
// "underweight", "normal weight", "overweight", "obese".
QString bodyTypeName(BodyType type);
// The drop-down's entry: "Normal weight (BMI 18.5 to 24.9)".
QString bodyTypeChoice(BodyType type);
// The stored form of a body type, and back (Normal for anything else).
QString bodyTypeKey(BodyType type);
BodyType bodyTypeFromKey(const QString &key);

// One stored appointment as the chart reads it.
struct StoredWeight {
    QDate date;
    QString weight;
};

struct GainPoint {
    QDate date;
    double week = 0;
    double weight = 0;
    double gain = 0;
};

struct GainPoints {
    QList<GainPoint> points;  // in date order
    int outside = 0;          // readable weights before week 0 or after week 42
    int unreadable = 0;       // weight texts that are not a weight
};

// The points of the appointments with a readable weight, as the gain over
// `normalWeight`, placed by weeks since `lastPeriod`.
GainPoints gainPoints(const QList<StoredWeight> &appointments, const QDate &lastPeriod, double normalWeight);

// "2 appointments are outside weeks 0 to 42 and are not shown."
QString outsideText(int count);
QString unreadableText(int count);

// Everything the chart window shows, from what the General Information page
// shows, the stored appointments and the height typed in the window.
struct ChartInput {
    QString lastPeriodText;
    QString normalWeightText;
    QList<StoredWeight> appointments;
    std::optional<double> heightCentimetres;
    // Used when there is no BMI.
    BodyType chosenType = BodyType::Normal;
    // Two-digit years of the last period are placed near it.
    int pivotYear = QDate::currentDate().year();
};

struct ChartContent {
    BodyType bodyType = BodyType::Normal;
    std::optional<double> bmi;
    // A height was typed but is no height a person has.
    bool heightUnusable = false;
    GainPoints plotted;
    // What keeps points off the chart, in plain words, one sentence each.
    QStringList problems;
};

ChartContent describeChart(const ChartInput &input);

// Numbers as the chart shows them, in the regional form: a week with one
// decimal; pounds and heights with one decimal only when it is not 0.
QString weekText(double week);
QString decimalText(double value);

} // namespace nurvane

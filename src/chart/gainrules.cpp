#include "chart/gainrules.h"

#include "platform/datetext.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace nurvane {

namespace {

constexpr double KilogramsPerPound = 0.45359237;
constexpr double CentimetresPerInch = 2.54;

double along(double from, double to, double fraction) { return from + (to - from) * fraction; }

} // namespace

GainRange totalGainRange(BodyType type)
{
    switch (type) {
    case BodyType::Underweight: return {28, 40};
    case BodyType::Normal: return {25, 35};
    case BodyType::Overweight: return {15, 25};
    case BodyType::Obese: return {11, 20};
    }
    return {25, 35};
}

GainRange recommendedGain(BodyType type, double week)
{
    if (week <= ChartFirstWeek)
        return {0, 0};
    if (week <= FirstTrimesterEnd) {
        const double f = week / FirstTrimesterEnd;
        return {along(0, FirstTrimesterGain.low, f), along(0, FirstTrimesterGain.high, f)};
    }
    const GainRange total = totalGainRange(type);
    const double f = (week - FirstTrimesterEnd) / (TermWeek - FirstTrimesterEnd);
    return {along(FirstTrimesterGain.low, total.low, f), along(FirstTrimesterGain.high, total.high, f)};
}

QList<double> bandWeeks() { return {ChartFirstWeek, FirstTrimesterEnd, TermWeek, ChartLastWeek}; }

double weeksSince(const QDate &lastPeriod, const QDate &date) { return double(lastPeriod.daysTo(date)) / 7.0; }

std::optional<double> readWeight(const QString &text)
{
    const double w = leadingNumber(text);
    if (!std::isfinite(w) || w <= 0)
        return std::nullopt;
    return w;
}

std::optional<double> centimetresFrom(double feet, double inches)
{
    const double cm = (feet * 12 + inches) * CentimetresPerInch;
    if (!std::isfinite(cm) || cm <= 0)
        return std::nullopt;
    return cm;
}

FeetInches feetInchesFrom(double centimetres)
{
    const double total = std::round(centimetres / CentimetresPerInch * 10) / 10;
    const double feet = std::floor(total / 12);
    return {feet, std::round((total - feet * 12) * 10) / 10};
}

bool plausibleHeight(double centimetres) { return centimetres >= ShortestHeight && centimetres <= TallestHeight; }

std::optional<double> bodyMassIndex(double pounds, double centimetres)
{
    if (!(pounds > 0) || !(centimetres > 0))
        return std::nullopt;
    const double metres = centimetres / 100;
    const double bmi = pounds * KilogramsPerPound / (metres * metres);
    if (!std::isfinite(bmi))
        return std::nullopt;
    return std::round(bmi * 10) / 10;
}

BodyType bodyTypeForBmi(double bmi)
{
    if (bmi < 18.5)
        return BodyType::Underweight;
    if (bmi < 25)
        return BodyType::Normal;
    if (bmi < 30)
        return BodyType::Overweight;
    return BodyType::Obese;
}

QString bodyTypeName(BodyType type)
{
    switch (type) {
    case BodyType::Underweight: return QStringLiteral("underweight");
    case BodyType::Normal: return QStringLiteral("normal weight");
    case BodyType::Overweight: return QStringLiteral("overweight");
    case BodyType::Obese: return QStringLiteral("obese");
    }
    return {};
}

QString bodyTypeChoice(BodyType type)
{
    switch (type) {
    case BodyType::Underweight: return QStringLiteral("Underweight (BMI below 18.5)");
    case BodyType::Normal: return QStringLiteral("Normal weight (BMI 18.5 to 24.9)");
    case BodyType::Overweight: return QStringLiteral("Overweight (BMI 25 to 29.9)");
    case BodyType::Obese: return QStringLiteral("Obese (BMI 30 or more)");
    }
    return {};
}

QString bodyTypeKey(BodyType type)
{
    switch (type) {
    case BodyType::Underweight: return QStringLiteral("Underweight");
    case BodyType::Normal: return QStringLiteral("Normal");
    case BodyType::Overweight: return QStringLiteral("Overweight");
    case BodyType::Obese: return QStringLiteral("Obese");
    }
    return {};
}

BodyType bodyTypeFromKey(const QString &key)
{
    for (BodyType t : BodyTypes)
        if (key.compare(bodyTypeKey(t), Qt::CaseInsensitive) == 0)
            return t;
    return BodyType::Normal;
}

GainPoints gainPoints(const QList<StoredWeight> &appointments, const QDate &lastPeriod, double normalWeight)
{
    GainPoints out;
    out.points.reserve(appointments.size());
    for (const StoredWeight &a : appointments) {
        const std::optional<double> weight = readWeight(a.weight);
        if (!weight) {
            if (!a.weight.trimmed().isEmpty())
                ++out.unreadable;
            continue;
        }
        // Whole days: week 42 ends on day 294.
        const qint64 days = lastPeriod.daysTo(a.date);
        if (!a.date.isValid() || days < 0 || days > qint64(ChartLastWeek) * 7) {
            ++out.outside;
            continue;
        }
        out.points.append({a.date, weeksSince(lastPeriod, a.date), *weight, *weight - normalWeight});
    }
    std::stable_sort(out.points.begin(), out.points.end(),
                     [](const GainPoint &a, const GainPoint &b) { return a.date < b.date; });
    return out;
}

QString outsideText(int count)
{
    return count == 1 ? QStringLiteral("1 appointment is outside weeks 0 to 42 and is not shown.")
                      : QStringLiteral("%1 appointments are outside weeks 0 to 42 and are not shown.").arg(count);
}

QString unreadableText(int count)
{
    return count == 1
               ? QStringLiteral("1 appointment has a weight that is not a number and is not shown.")
               : QStringLiteral("%1 appointments have weights that are not numbers and are not shown.").arg(count);
}

ChartContent describeChart(const ChartInput &input)
{
    ChartContent c;
    const std::optional<double> normal = readWeight(input.normalWeightText);
    c.heightUnusable = input.heightCentimetres && !plausibleHeight(*input.heightCentimetres);
    if (normal && input.heightCentimetres && !c.heightUnusable)
        c.bmi = bodyMassIndex(*normal, *input.heightCentimetres);
    c.bodyType = c.bmi ? bodyTypeForBmi(*c.bmi) : input.chosenType;

    std::optional<QDate> lastPeriod;
    if (input.lastPeriodText.trimmed().isEmpty())
        c.problems << QStringLiteral(
            "There is no date of last period on the General Information page, so the weeks of your appointments "
            "cannot be worked out. Type it into \"Date of Last Period:\" and click \"Update Information\".");
    else if (!(lastPeriod = parseDate(input.lastPeriodText, input.pivotYear)))
        c.problems << QStringLiteral("\"%1\" in \"Date of Last Period:\" is not a date that Nurvane can read, so the "
                                     "weeks of your appointments cannot be worked out.")
                          .arg(quotedForMessage(input.lastPeriodText));
    if (!normal)
        c.problems << QStringLiteral(
            "There is no normal weight on the General Information page, so the weight gained cannot be worked "
            "out. Type your weight before pregnancy into \"Normal Weight:\" and click \"Update Information\".");

    // Counted even when the points cannot be placed: what is missing there
    // is told too.
    GainPoints placed = gainPoints(input.appointments, lastPeriod.value_or(QDate()), normal.value_or(0));
    const bool anyWeight = std::any_of(input.appointments.cbegin(), input.appointments.cend(),
                                       [](const StoredWeight &a) { return readWeight(a.weight).has_value(); });
    if (!anyWeight)
        c.problems << QStringLiteral(
            "No appointment has a weight yet. The weights typed on the Prenatal Appointments page are shown here.");
    if (lastPeriod && normal) {
        c.plotted = std::move(placed);
        if (c.plotted.outside > 0)
            c.problems << outsideText(c.plotted.outside);
    } else {
        c.plotted.unreadable = placed.unreadable;
    }
    if (c.plotted.unreadable > 0)
        c.problems << unreadableText(c.plotted.unreadable);
    return c;
}

QString weekText(double week) { return QLocale().toString(week, 'f', 1); }

QString decimalText(double value)
{
    // Plus 0.0 also turns a rounded -0.0 into 0.
    const double tenths = std::round(value * 10) / 10 + 0.0;
    return QLocale().toString(tenths, 'f', tenths == std::round(tenths) ? 0 : 1);
}

} // namespace nurvane

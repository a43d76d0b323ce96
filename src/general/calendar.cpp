#include "general/calendar.h"

#include <QStringList>
#include <limits>

namespace nurvane {

namespace {
QDate sundayOf(const QDate &d)
{
    return d.addDays(-(d.dayOfWeek() % 7)); // dayOfWeek: Monday 1 .. Sunday 7
}
bool fits16(qint64 v)
{
    return v >= std::numeric_limits<qint16>::min() && v <= std::numeric_limits<qint16>::max();
}
} // namespace

int calendarWeek(const QDate &lastPeriod, const QDate &today)
{
    return int(sundayOf(lastPeriod).daysTo(sundayOf(today)) / 7) + 1;
}

QString trimesterFor(int week)
{
    if (week < 13)
        return QStringLiteral("1");
    if (week <= 28)
        return QStringLiteral("2");
    return QStringLiteral("3");
}

QString monthTextFor(int days)
{
    static const QStringList months = {
        QStringLiteral("Month 1 you may experience fatigue, nausea, and breast changes."),
        QStringLiteral("Month 2 additional changes may include constipation, food cravings, faintness or dizziness, and more frequent urination."),
        QStringLiteral("Month 3 additional changes may include increased breast size and tenderness, weight gain of 2-4 pounds, and flatulence."),
        QStringLiteral("Month 4 you may experience a ceasing of nausea, continued breast enlargement, varicose veins, increased appitite, weight gain of 3-4 pounds, and a slight swelling of the ankles."),
        QStringLiteral("Month 5 you may experience fetal movement, abdominal and backaches, increased heart rate, and weight gain of 3-4 pounds."),
        QStringLiteral("Month 6 you may experience leg cramps, increased fetal activity, weight gain of 3-4 pounds, and hemorrhoids."),
        QStringLiteral("Month 7 you may experience some shortness of breath, insomnia, contractions, and weight gain of 3-4 pounds."),
        QStringLiteral("Month 8 you may experience increased constipation, fetal activity, shortness of breath, contractions, and weight gain of 3-5 pounds."),
        QStringLiteral("Month 9 you may experience an increase in backaches, leg cramps, increased appitite, increased urination frequency, contractions, and weight gain of 0-3 pounds."),
    };
    // 31-day months counted from the last period; a negative count is month 1.
    const int month = days < 31 ? 0 : std::min(days / 31, 8);
    return months[month];
}

QString PregnancyCalendar::trimester() const { return trimesterFor(week); }
QString PregnancyCalendar::monthText() const { return monthTextFor(days); }

std::optional<PregnancyCalendar> computeCalendar(const QDate &lastPeriod, const QDate &today)
{
    if (!lastPeriod.isValid() || !today.isValid())
        return std::nullopt;
    const qint64 days = lastPeriod.daysTo(today);
    const qint64 weeks = sundayOf(lastPeriod).daysTo(sundayOf(today)) / 7 + 1;
    if (!fits16(days) || !fits16(weeks))
        return std::nullopt;
    PregnancyCalendar c;
    c.dueDate = lastPeriod.addDays(PregnancyDays);
    c.week = int(weeks);
    c.days = int(days);
    return c;
}

} // namespace nurvane

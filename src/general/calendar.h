#pragma once
#include <QDate>
#include <QString>
#include <optional>

namespace nurvane {

constexpr int PregnancyDays = 280;

struct PregnancyCalendar {
    QDate dueDate;
    int week = 0;  // W: calendar weeks (Sunday to Saturday) from L's week, plus 1
    int days = 0;  // N: days from L to today
    // Week, trimester and month text are shown only when W > 0.
    bool weekShown() const { return week > 0; }
    QString trimester() const;
    QString monthText() const;
};

// W as the calendar counts it.
int calendarWeek(const QDate &lastPeriod, const QDate &today);
QString trimesterFor(int week);
QString monthTextFor(int days);

// Nothing when the week or day count leaves the 16-bit range.
std::optional<PregnancyCalendar> computeCalendar(const QDate &lastPeriod, const QDate &today);

} // namespace nurvane

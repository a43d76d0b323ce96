#pragma once
#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>
#include <optional>

namespace nurvane {

// Dates and times shown to the user, following the regional settings
// (QLocale()). List lines are split at their first blank, so a date text
// never holds one.

// The locale's short date form with a four-digit year; "yyyy-MM-dd" when the
// locale's form contains a blank.
QString shortDateFormat(const QLocale &locale = QLocale());
QString shortDateText(const QDate &date);
// dd-MMM-yy, as the notes list shows dates.
QString mediumDateText(const QDate &date);
// The locale's time form, always with seconds.
QString timeText(const QTime &time);

// A typed date in the regional form (two- or four-digit year), the medium
// form, or ISO. A two-digit year is placed within 50 years of pivotYear.
std::optional<QDate> parseDate(const QString &text, int pivotYear = QDate::currentDate().year());
std::optional<QTime> parseTime(const QString &text);

// Storage forms: ISO text, so that ORDER BY sorts chronologically.
inline QString isoDate(const QDate &d) { return d.toString(Qt::ISODate); }
inline QString isoTime(const QTime &t) { return t.toString(QStringLiteral("HH:mm:ss")); }
// The stored forms read back; an invalid value when the text is not one.
QDate dateFromIso(const QString &iso);
QTime timeFromIso(const QString &iso);

} // namespace nurvane

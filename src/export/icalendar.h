#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

namespace nurvane {

// iCalendar (RFC 5545) text, written the way calendar programs read it back.

// A TEXT value: backslash, semicolon and comma escaped, every line break
// (CR LF, LF or CR) as "\n". Other control characters have no written form
// in a TEXT value and are left out; a tab stays.
QString icalText(const QString &text);

// Appends one content line, already in UTF-8, folded so that no line is
// longer than 75 octets (a continuation starts with one blank) and never
// inside a character, each line ended by CR LF.
void appendContentLine(QByteArray &out, QByteArrayView line);
// The same for the line "name:value", without putting it together first.
void appendContentLine(QByteArray &out, QByteArrayView name, QByteArrayView value);

// DATE and DATE-TIME values: 20010110, and 20010110T103000 in floating
// local time (the calendar shows it at that hour wherever it is opened).
void appendIcalDate(QByteArray &out, const QDate &date);
void appendIcalLocalDateTime(QByteArray &out, const QDateTime &dateTime);

struct CalendarEvent {
    QString uid;
    QDate date;
    // Invalid for an all-day event.
    QTime time;
    QString summary;
    QString description;
};

// A whole calendar: one VEVENT per event. A timed event starts at its date
// and time in floating local time (no time zone) and lasts one hour; an
// all-day event covers its date. `stamp` is when the file was made.
QByteArray icalendar(const QList<CalendarEvent> &events, const QDateTime &stamp);

} // namespace nurvane

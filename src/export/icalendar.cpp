#include "export/icalendar.h"

namespace nurvane {

namespace {

constexpr qsizetype LineOctets = 75;
const QByteArray Crlf = QByteArrayLiteral("\r\n");

QByteArray dateValue(const QDate &d)
{
    return d.toString(QStringLiteral("yyyyMMdd")).toLatin1();
}

// Floating time: the calendar shows it at that hour wherever it is opened.
QByteArray localDateTimeValue(const QDateTime &dt)
{
    return dt.toString(QStringLiteral("yyyyMMdd'T'HHmmss")).toLatin1();
}

void property(QByteArray &out, const char *name, const QByteArray &value)
{
    QByteArray line(name);
    line += ':';
    line += value;
    appendContentLine(out, line);
}

void textProperty(QByteArray &out, const char *name, const QString &text)
{
    property(out, name, icalText(text).toUtf8());
}

} // namespace

QString icalText(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16 + 4);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        switch (c) {
        case u'\\': out += QLatin1StringView("\\\\"); break;
        case u';': out += QLatin1StringView("\\;"); break;
        case u',': out += QLatin1StringView("\\,"); break;
        case u'\r':
            if (i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            out += QLatin1StringView("\\n");
            break;
        case u'\n': out += QLatin1StringView("\\n"); break;
        case u'\t': out += QChar(c); break;
        default:
            if (c >= 0x20 && c != 0x7f)
                out += QChar(c);
            break;
        }
    }
    return out;
}

void appendContentLine(QByteArray &out, QByteArrayView line)
{
    qsizetype start = 0;
    qsizetype room = LineOctets;
    while (line.size() - start > room) {
        qsizetype cut = start + room;
        // Back off to the first octet of a UTF-8 sequence.
        while (cut > start && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        out += line.sliced(start, cut - start);
        out += "\r\n ";
        start = cut;
        room = LineOctets - 1;
    }
    out += line.sliced(start);
    out += Crlf;
}

QByteArray icalendar(const QList<CalendarEvent> &events, const QDateTime &stamp)
{
    QByteArray out;
    out.reserve(256 + events.size() * 320);
    property(out, "BEGIN", "VCALENDAR");
    property(out, "VERSION", "2.0");
    property(out, "PRODID", "-//Nurvane//Nurvane Planner//EN");
    property(out, "CALSCALE", "GREGORIAN");
    const QByteArray dtstamp = stamp.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
    for (const CalendarEvent &e : events) {
        property(out, "BEGIN", "VEVENT");
        textProperty(out, "UID", e.uid);
        property(out, "DTSTAMP", dtstamp);
        if (e.time.isValid()) {
            // Reckoned without any zone, so no daylight-saving change moves
            // the end.
            const QDateTime start(e.date, e.time, Qt::UTC);
            property(out, "DTSTART", localDateTimeValue(start));
            property(out, "DTEND", localDateTimeValue(start.addSecs(3600)));
        } else {
            property(out, "DTSTART;VALUE=DATE", dateValue(e.date));
            property(out, "DTEND;VALUE=DATE", dateValue(e.date.addDays(1)));
        }
        textProperty(out, "SUMMARY", e.summary);
        if (!e.description.isEmpty())
            textProperty(out, "DESCRIPTION", e.description);
        property(out, "END", "VEVENT");
    }
    property(out, "END", "VCALENDAR");
    return out;
}

} // namespace nurvane

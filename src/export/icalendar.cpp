#include "export/icalendar.h"

namespace nurvane {

namespace {

constexpr qsizetype LineOctets = 75;
const QByteArray Crlf = QByteArrayLiteral("\r\n");

// `rest` of a line whose first `used` octets are already out.
void appendFolded(QByteArray &out, qsizetype used, QByteArrayView rest)
{
    qsizetype start = 0;
    qsizetype room = LineOctets - used;
    while (rest.size() - start > room) {
        qsizetype cut = start + room;
        // Back off to the first octet of a UTF-8 sequence; a character that
        // does not fit after the name starts the next line.
        while (cut > start && (static_cast<unsigned char>(rest[cut]) & 0xC0) == 0x80)
            --cut;
        out += rest.sliced(start, cut - start);
        out += "\r\n ";
        start = cut;
        room = LineOctets - 1;
    }
    out += rest.sliced(start);
    out += Crlf;
}

void appendNumber(QByteArray &out, int value, int digits)
{
    if (value < 0 || value >= (digits == 4 ? 10000 : 100)) {
        out += QByteArray::number(value);
        return;
    }
    char text[4];
    for (int i = digits - 1; i >= 0; --i, value /= 10)
        text[i] = char('0' + value % 10);
    out.append(text, digits);
}

void property(QByteArray &out, const char *name, QByteArrayView value)
{
    appendContentLine(out, name, value);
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
    const QChar *const begin = text.constData();
    const qsizetype n = text.size();
    qsizetype plain = 0;  // start of the run not yet copied
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = begin[i].unicode();
        if (c >= 0x20 && c != u'\\' && c != u';' && c != u',' && c != 0x7f)
            continue;
        if (c == u'\t')
            continue;
        out.append(begin + plain, i - plain);
        plain = i + 1;
        switch (c) {
        case u'\\': out += QLatin1StringView("\\\\"); break;
        case u';': out += QLatin1StringView("\\;"); break;
        case u',': out += QLatin1StringView("\\,"); break;
        case u'\r':
            if (i + 1 < n && begin[i + 1] == u'\n')
                plain = ++i + 1;
            out += QLatin1StringView("\\n");
            break;
        case u'\n': out += QLatin1StringView("\\n"); break;
        default: break;  // a control character with no written form
        }
    }
    out.append(begin + plain, n - plain);
    return out;
}

void appendIcalDate(QByteArray &out, const QDate &d)
{
    appendNumber(out, d.year(), 4);
    appendNumber(out, d.month(), 2);
    appendNumber(out, d.day(), 2);
}

void appendIcalLocalDateTime(QByteArray &out, const QDateTime &dt)
{
    appendIcalDate(out, dt.date());
    out += 'T';
    const QTime t = dt.time();
    appendNumber(out, t.hour(), 2);
    appendNumber(out, t.minute(), 2);
    appendNumber(out, t.second(), 2);
}

void appendContentLine(QByteArray &out, QByteArrayView line)
{
    appendFolded(out, 0, line);
}

void appendContentLine(QByteArray &out, QByteArrayView name, QByteArrayView value)
{
    out += name;
    out += ':';
    appendFolded(out, name.size() + 1, value);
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
            out += "DTSTART:";
            appendIcalLocalDateTime(out, start);
            out += "\r\nDTEND:";
            appendIcalLocalDateTime(out, start.addSecs(3600));
        } else {
            out += "DTSTART;VALUE=DATE:";
            appendIcalDate(out, e.date);
            out += "\r\nDTEND;VALUE=DATE:";
            appendIcalDate(out, e.date.addDays(1));
        }
        out += Crlf;
        textProperty(out, "SUMMARY", e.summary);
        if (!e.description.isEmpty())
            textProperty(out, "DESCRIPTION", e.description);
        property(out, "END", "VEVENT");
    }
    property(out, "END", "VCALENDAR");
    return out;
}

} // namespace nurvane

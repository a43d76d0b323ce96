#include "timers/timerrules.h"

#include <algorithm>

namespace nurvane {

namespace {

qint64 secondsBetween(const QDateTime &from, const QDateTime &to)
{
    return std::max<qint64>(0, from.secsTo(to));
}

QString plural(qint64 n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1StringView(n == 1 ? one : many));
}

} // namespace

QDateTime wholeSecond(const QDateTime &moment)
{
    const QDateTime utc = moment.toUTC();
    return utc.addMSecs(-utc.time().msec());
}

QString storedUtc(const QDateTime &moment)
{
    return wholeSecond(moment).toString(Qt::ISODate);
}

QDateTime utcFromStored(const QString &text)
{
    // Exactly the stored form, read by hand: the general parser is slow over
    // long lists and accepts forms that were never stored.
    if (text.size() != 20 || text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':'
        || text[16] != u':' || text[19] != u'Z') {
        // Written by another tool: any ISO form, read as UTC unless it says
        // otherwise.
        QDateTime other = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
        if (other.isValid() && other.timeSpec() == Qt::LocalTime)
            other.setTimeSpec(Qt::UTC);
        return other.isValid() ? wholeSecond(other) : QDateTime();
    }
    bool fine = true;
    const auto number = [&](int from, int length) {
        int n = 0;
        for (int i = from; i < from + length; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                fine = false;
            n = n * 10 + (c - u'0');
        }
        return n;
    };
    const QDate d(number(0, 4), number(5, 2), number(8, 2));
    const QTime t(number(11, 2), number(14, 2), number(17, 2));
    if (!fine || !d.isValid() || !t.isValid())
        return {};
    return QDateTime(d, t, Qt::UTC);
}

QString clockText(qint64 seconds)
{
    seconds = std::max<qint64>(0, seconds);
    const qint64 h = seconds / 3600, m = (seconds / 60) % 60, s = seconds % 60;
    if (h > 0)
        return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QChar(u'0')).arg(s, 2, 10, QChar(u'0'));
    return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QChar(u'0'));
}

QString durationWords(qint64 seconds)
{
    seconds = std::max<qint64>(0, seconds);
    const qint64 h = seconds / 3600, m = (seconds / 60) % 60, s = seconds % 60;
    if (h > 0)
        return m > 0 ? QStringLiteral("%1 h %2 min").arg(h).arg(m) : QStringLiteral("%1 h").arg(h);
    if (m > 0)
        return s > 0 ? QStringLiteral("%1 min %2 s").arg(m).arg(s) : QStringLiteral("%1 min").arg(m);
    return QStringLiteral("%1 s").arg(s);
}

qint64 Contraction::seconds() const
{
    return running() ? 0 : secondsBetween(start, end);
}

qint64 KickSession::seconds() const
{
    return running() ? 0 : secondsBetween(start, end);
}

qint64 minutesTaken(qint64 seconds)
{
    return (std::max<qint64>(0, seconds) + 30) / 60;
}

bool callPatternHeld(const QList<Contraction> &newestFirst, const QDateTime &now)
{
    if (newestFirst.isEmpty())
        return false;
    const QDateTime &newest = newestFirst.first().start;
    // The pattern must still be going on: the next contraction is not overdue.
    if (newest.secsTo(now) > ApartAtMostSeconds)
        return false;
    for (qsizetype i = 0; i < newestFirst.size(); ++i) {
        const Contraction &c = newestFirst[i];
        if (c.running() ? i != 0 : c.seconds() < LastingAtLeastSeconds)
            return false;
        if (c.start.secsTo(newest) >= HeldForSeconds)
            return true;
        if (i + 1 == newestFirst.size() || newestFirst[i + 1].start.secsTo(c.start) > ApartAtMostSeconds)
            return false;
    }
    return false;
}

HourSummary lastHour(const QList<Contraction> &newestFirst, const QDateTime &now)
{
    HourSummary s;
    const QDateTime from = now.addSecs(-SummarySeconds);
    qint64 total = 0;
    QDateTime oldestStart;
    for (const Contraction &c : newestFirst) {
        if (c.start < from)
            break;
        ++s.count;
        oldestStart = c.start;
        if (!c.running()) {
            ++s.ended;
            total += c.seconds();
        }
    }
    if (s.ended > 0)
        s.averageSeconds = (total + s.ended / 2) / s.ended;
    if (s.count > 1) {
        const qint64 span = secondsBetween(oldestStart, newestFirst.first().start);
        s.averageApartSeconds = (span + (s.count - 1) / 2) / (s.count - 1);
    }
    return s;
}

QString summaryText(const HourSummary &s)
{
    if (s.count == 0)
        return QStringLiteral("In the last hour: no contractions.");
    QString text = QStringLiteral("In the last hour: ") + plural(s.count, "contraction", "contractions");
    if (s.ended > 0)
        text += QStringLiteral(", lasting %1%2")
                    .arg(durationWords(s.averageSeconds), s.ended > 1 ? QStringLiteral(" on average") : QString());
    if (s.count > 1)
        text += QStringLiteral(", %1 apart%2")
                    .arg(durationWords(s.averageApartSeconds), s.count > 2 ? QStringLiteral(" on average") : QString());
    return text + u'.';
}

QDateTime nextStamp(const QDateTime &wallNow, qint64 monotonicNow, const QDateTime &latestStored,
                    const std::optional<Stamp> &lastInRun)
{
    QDateTime stamp = wholeSecond(wallNow);
    if (lastInRun && lastInRun->utc.isValid()) {
        const qint64 passed = std::max<qint64>(0, monotonicNow - lastInRun->monotonicMs);
        stamp = std::max(stamp, wholeSecond(lastInRun->utc.addMSecs(passed)));
    }
    if (latestStored.isValid())
        stamp = std::max(stamp, wholeSecond(latestStored));
    return stamp;
}

RunningSpan RunningSpan::startedNow(qint64 id, const QDateTime &start, qint64 monotonicNow)
{
    RunningSpan r;
    r.id_ = id;
    r.start_ = start;
    r.anchorMs_ = monotonicNow;
    return r;
}

RunningSpan RunningSpan::resumed(qint64 id, const QDateTime &start, const QDateTime &wallNow, qint64 monotonicNow)
{
    RunningSpan r = startedNow(id, start, monotonicNow);
    r.offsetMs_ = std::max<qint64>(0, start.msecsTo(wallNow));
    return r;
}

qint64 RunningSpan::elapsedMs(qint64 monotonicNow) const
{
    return std::max<qint64>(0, offsetMs_ + monotonicNow - anchorMs_);
}

QDateTime RunningSpan::endAt(qint64 monotonicNow) const
{
    return start_.addSecs(elapsedMs(monotonicNow) / 1000);
}

} // namespace nurvane

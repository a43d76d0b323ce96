#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace nurvane {

// A moment as it is stored: UTC, whole seconds, "2001-01-10T09:00:00Z".
QString storedUtc(const QDateTime &moment);
// The stored form read back; an invalid QDateTime for a text that is not one.
QDateTime utcFromStored(const QString &text);
// A moment cut to its whole second, in UTC.
QDateTime wholeSecond(const QDateTime &moment);

// A length of time on a stopwatch face: "0:07", "12:34", "1:02:03" (hours
// appear from an hour on). Nothing below zero is shown.
QString clockText(qint64 seconds);
// The same in words, as a sentence reads it: "45 s", "1 min 2 s", "1 h 5 min".
QString durationWords(qint64 seconds);

struct Contraction {
    qint64 id = 0;
    QDateTime start;
    QDateTime end; // invalid while it lasts
    bool running() const { return !end.isValid(); }
    // From start to end in whole seconds; 0 while it lasts, and never below 0.
    qint64 seconds() const;
};

// The pattern many care providers ask to be called at: contractions about 5
// minutes apart or less, lasting about a minute, for an hour. Precisely:
// going back from the newest contraction, which began no more than
// ApartAtMost ago, every start follows the one before it by at most
// ApartAtMost, every contraction that has ended lasted at least LastingAtLeast
// (only the newest may still be going on), and the first start of that run
// lies at least HeldFor before the newest start.
inline constexpr qint64 ApartAtMostSeconds = 5 * 60 + 30;
inline constexpr qint64 LastingAtLeastSeconds = 45;
inline constexpr qint64 HeldForSeconds = 60 * 60;
bool callPatternHeld(const QList<Contraction> &newestFirst, const QDateTime &now);
inline const QString CallPatternMessage = QStringLiteral(
    "Your contractions have been about 5 minutes apart, lasting about a minute, for an hour. This is when many "
    "care providers ask to be called; follow the advice you were given.");

// The contractions that began in the hour up to `now`.
struct HourSummary {
    int count = 0;
    // Those that have ended, and their average length.
    int ended = 0;
    qint64 averageSeconds = 0;
    // The average time from one start to the next.
    qint64 averageApartSeconds = 0;
};
inline constexpr qint64 SummarySeconds = 60 * 60;
HourSummary lastHour(const QList<Contraction> &newestFirst, const QDateTime &now);
QString summaryText(const HourSummary &summary);

// The moment to store for something that happens now: the wall clock, cut to
// the second, but never before `latestStored` (the latest time already in
// the table) nor before what the monotonic clock says has passed since the
// last moment this run stored. So a clock set back never files a new event
// before an older one; a clock set forward (or a machine waking from sleep,
// which the monotonic clock does not count) is believed.
struct Stamp {
    QDateTime utc;
    qint64 monotonicMs = 0;
};
QDateTime nextStamp(const QDateTime &wallNow, qint64 monotonicNow, const QDateTime &latestStored,
                    const std::optional<Stamp> &lastInRun);

// The time since a stored start. Measured on the monotonic clock from the
// moment the start is known; a start from an earlier run is timed by the
// wall clock once, when it is found, and never counts below zero.
class RunningSpan {
public:
    RunningSpan() = default;
    // Stored just now, at monotonic time `monotonicNow`.
    static RunningSpan startedNow(qint64 id, const QDateTime &start, qint64 monotonicNow);
    // Found in the table, stored by an earlier run or window.
    static RunningSpan resumed(qint64 id, const QDateTime &start, const QDateTime &wallNow, qint64 monotonicNow);
    bool isValid() const { return start_.isValid(); }
    qint64 id() const { return id_; }
    const QDateTime &start() const { return start_; }
    qint64 elapsedMs(qint64 monotonicNow) const;
    // The end to store when it stops now: never before the start.
    QDateTime endAt(qint64 monotonicNow) const;

private:
    qint64 id_ = 0;
    QDateTime start_;
    qint64 anchorMs_ = 0;
    qint64 offsetMs_ = 0;
};

struct KickSession {
    qint64 id = 0;
    QDateTime start;
    QDateTime end; // invalid while it lasts
    int movements = 0;
    bool running() const { return !end.isValid(); }
    qint64 seconds() const;
};
// A session ends by itself at this many movements.
inline constexpr int MovementsPerSession = 10;
// Minutes taken, as the sessions list shows them: rounded to the nearest.
qint64 minutesTaken(qint64 seconds);

} // namespace nurvane

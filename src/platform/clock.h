#pragma once
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>

namespace nurvane {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
    // The wall clock, for times that are stored or shown.
    virtual QDateTime nowUtc() const = 0;
    // Milliseconds on a clock that never jumps (system clock or daylight-
    // saving changes), for durations measured while the program runs.
    virtual qint64 monotonicMs() const = 0;
};

class SystemClock : public Clock {
public:
    SystemClock() { started_.start(); }
    QDate today() const override { return QDate::currentDate(); }
    QDateTime nowUtc() const override { return QDateTime::currentDateTimeUtc(); }
    qint64 monotonicMs() const override { return started_.elapsed(); }
private:
    QElapsedTimer started_;
};

} // namespace nurvane

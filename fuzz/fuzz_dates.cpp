// Dates and times as typed, and the texts the program shows for them: any
// text is read without a crash, and every shown text reads back as the day
// or time it names.
#include "fuzz/fuzzcheck.h"
#include "platform/datetext.h"

#include <QLocale>

#include <cstring>

namespace {
const QLocale Locales[] = {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany),
                           QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale(QLocale::Japanese, QLocale::Japan)};
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    using namespace nurvane;
    if (size < 5)
        return 0;
    static int current = -1;
    if (current != data[0] % 4)
        QLocale::setDefault(Locales[current = data[0] % 4]);
    quint32 bits;
    std::memcpy(&bits, data + 1, 4);
    const QString text = fuzzText(data + 5, size - 5);

    // A day between the years 1000 and 9999 and a time of day, from the
    // input's first bytes.
    const qint64 first = QDate(1000, 1, 1).toJulianDay();
    const qint64 span = QDate(9999, 12, 31).toJulianDay() - first + 1;
    const QDate day = QDate::fromJulianDay(first + qint64(bits % quint32(span)));
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(bits % 86'400u) * 1000);

    FUZZ_CHECK(parseDate(isoDate(day)) == day, isoDate(day));
    FUZZ_CHECK(dateFromIso(isoDate(day)) == day, isoDate(day));
    FUZZ_CHECK(parseDate(shortDateText(day)) == day, shortDateText(day));
    FUZZ_CHECK(!shortDateText(day).contains(u' '), shortDateText(day));
    // Two-digit years read within the window around the pivot year.
    FUZZ_CHECK(parseDate(mediumDateText(day), day.year()) == day, mediumDateText(day));
    FUZZ_CHECK(parseTime(timeText(time)) == time, timeText(time));
    FUZZ_CHECK(timeFromIso(isoTime(time)) == time, isoTime(time));

    for (int pivot : {1950, 2001, day.year()}) {
        if (const auto d = parseDate(text, pivot)) {
            FUZZ_CHECK(d->isValid(), text);
            // What was read is stored as ISO text and shown again as the same day.
            FUZZ_CHECK(dateFromIso(isoDate(*d)) == *d || d->year() < 1 || d->year() > 9999, text);
        }
    }
    if (const auto t = parseTime(text)) {
        FUZZ_CHECK(t->isValid(), text);
        FUZZ_CHECK(timeFromIso(isoTime(*t)) == QTime(t->hour(), t->minute(), t->second()), text);
    }
    (void)dateFromIso(text);
    (void)timeFromIso(text);
    return 0;
}

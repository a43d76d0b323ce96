#include "data/listtexts.h"

#include "platform/datetext.h"

#include <algorithm>

namespace nurvane {

ListTexts::ListTexts() : shortForm_(shortDateFormat(locale_)) {}

QString ListTexts::date(const QVariant &stored) const
{
    return stored.isNull() ? QString() : date(stored.toString());
}

QString ListTexts::date(const QString &iso) const
{
    if (iso.isNull())
        return QString();
    const QDate d = dateFromIso(iso);
    return d.isValid() ? locale_.toString(d, shortForm_) : iso;
}

QString ListTexts::mediumDate(const QVariant &stored) const
{
    return stored.isNull() ? QString() : mediumDate(stored.toString());
}

QString ListTexts::mediumDate(const QString &iso) const
{
    const QDate d = dateFromIso(iso);
    return d.isValid() ? mediumDate(d) : iso;
}

QString ListTexts::mediumDate(const QDate &day) const
{
    int year = 0, month = 0, date = 0;
    day.getDate(&year, &month, &date);
    if (year < 0)
        return mediumDateText(day);
    // "dd-MMM-yy" put together from its parts, each formatted once.
    QString &dd = days_[date], &mmm = months_[month], &yy = years_[year % 100];
    if (dd.isNull())
        dd = locale_.toString(QDate(2001, 1, date), QStringLiteral("dd"));
    if (mmm.isNull())
        mmm = locale_.toString(QDate(2001, month, 1), QStringLiteral("MMM"));
    if (yy.isNull())
        yy = locale_.toString(QDate(2000 + year % 100, 1, 1), QStringLiteral("yy"));
    QString text(dd.size() + mmm.size() + yy.size() + 2, Qt::Uninitialized);
    QChar *at = text.data();
    const auto put = [&at](QStringView part) { at = std::copy(part.begin(), part.end(), at); };
    put(dd);
    *at++ = u'-';
    put(mmm);
    *at++ = u'-';
    put(yy);
    return text;
}

QDate ListTexts::storedDay(QByteArrayView iso)
{
    const auto digits = [&](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i) {
            const char c = iso.at(i);
            if (c < '0' || c > '9')
                return -1;
            n = n * 10 + (c - '0');
        }
        return n;
    };
    if (iso.size() != 10 || iso.at(4) != '-' || iso.at(7) != '-')
        return QDate();
    const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
    return year < 0 || month < 0 || day < 0 || !QDate::isValid(year, month, day) ? QDate() : QDate(year, month, day);
}

QString ListTexts::time(const QVariant &stored)
{
    return stored.isNull() ? QString() : time(stored.toString());
}

QString ListTexts::time(const QString &iso)
{
    if (iso.isNull())
        return QString();
    auto it = times_.constFind(iso);
    if (it == times_.constEnd()) {
        const QTime t = timeFromIso(iso);
        it = times_.insert(iso, t.isValid() ? timeText(t) : iso);
    }
    return *it;
}

} // namespace nurvane

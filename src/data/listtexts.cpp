#include "data/listtexts.h"

#include "platform/datetext.h"

namespace nurvane {

ListTexts::ListTexts() : shortForm_(shortDateFormat(locale_)) {}

QString ListTexts::date(const QVariant &stored) const
{
    if (stored.isNull())
        return QString();
    const QString iso = stored.toString();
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
    if (!d.isValid())
        return iso;
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    if (year < 0)
        return mediumDateText(d);
    // "dd-MMM-yy" put together from its parts, each formatted once.
    const auto part = [&](QString &cached, const QDate &sample, const QString &format) -> const QString & {
        if (cached.isNull())
            cached = locale_.toString(sample, format);
        return cached;
    };
    const QString &dd = part(days_[day], QDate(2001, 1, day), QStringLiteral("dd"));
    const QString &mmm = part(months_[month], QDate(2001, month, 1), QStringLiteral("MMM"));
    const QString &yy = part(years_[year % 100], QDate(2000 + year % 100, 1, 1), QStringLiteral("yy"));
    QString text;
    text.reserve(dd.size() + mmm.size() + yy.size() + 2);
    text.append(dd).append(u'-').append(mmm).append(u'-').append(yy);
    return text;
}

QString ListTexts::time(const QVariant &stored)
{
    if (stored.isNull())
        return QString();
    const QString iso = stored.toString();
    auto it = times_.constFind(iso);
    if (it == times_.constEnd()) {
        const QTime t = timeFromIso(iso);
        it = times_.insert(iso, t.isValid() ? timeText(t) : iso);
    }
    return *it;
}

} // namespace nurvane

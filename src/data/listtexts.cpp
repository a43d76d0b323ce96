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
    if (stored.isNull())
        return QString();
    const QString iso = stored.toString();
    const QDate d = dateFromIso(iso);
    return d.isValid() ? mediumDateText(d) : iso;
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

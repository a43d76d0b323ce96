#include "platform/datetext.h"

#include <QRegularExpression>
#include <QStringList>

namespace nurvane {

namespace {

QString withYearDigits(QString format, const QString &year)
{
    static const QRegularExpression years(QStringLiteral("y+"));
    return format.replace(years, year);
}

// Single-letter day and month fields also read two-digit input, so the
// relaxed form accepts both "1/5" and "01/05".
QString relaxed(QString format)
{
    format.replace(QStringLiteral("dd"), QStringLiteral("d"));
    format.replace(QStringLiteral("MM"), QStringLiteral("M"));
    return format;
}

int windowedYear(int parsed, int pivotYear)
{
    const int lowest = pivotYear - 50;
    const int yy = ((parsed % 100) + 100) % 100;
    int year = lowest - ((lowest % 100) + 100) % 100 + yy;
    if (year < lowest)
        year += 100;
    return year;
}

} // namespace

QString shortDateFormat(const QLocale &locale)
{
    const QString f = withYearDigits(locale.dateFormat(QLocale::ShortFormat), QStringLiteral("yyyy"));
    if (f.contains(u' ') || f.isEmpty())
        return QStringLiteral("yyyy-MM-dd");
    return f;
}

QString shortDateText(const QDate &date)
{
    const QLocale locale;
    return locale.toString(date, shortDateFormat(locale));
}

QString mediumDateText(const QDate &date)
{
    return QLocale().toString(date, QStringLiteral("dd-MMM-yy"));
}

QString timeText(const QTime &time)
{
    const QLocale locale;
    QString f = locale.timeFormat(QLocale::ShortFormat);
    if (!f.contains(u's')) {
        const qsizetype m = f.lastIndexOf(u'm');
        f = m < 0 ? QStringLiteral("HH:mm:ss") : f.insert(m + 1, QStringLiteral(":ss"));
    }
    return locale.toString(time, f);
}

std::optional<QDate> parseDate(const QString &text, int pivotYear)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const QLocale locale;
    const QString shortForm = locale.dateFormat(QLocale::ShortFormat);

    const QStringList twoDigit = {
        withYearDigits(shortForm, QStringLiteral("yy")),
        relaxed(withYearDigits(shortForm, QStringLiteral("yy"))),
        QStringLiteral("d-MMM-yy"),
    };
    for (const QString &f : twoDigit) {
        const QDate d = locale.toDate(t, f);
        if (d.isValid())
            return QDate(windowedYear(d.year(), pivotYear), d.month(), d.day()).isValid()
                       ? std::optional(QDate(windowedYear(d.year(), pivotYear), d.month(), d.day()))
                       : std::nullopt;
    }
    const QStringList fourDigit = {
        withYearDigits(shortForm, QStringLiteral("yyyy")),
        relaxed(withYearDigits(shortForm, QStringLiteral("yyyy"))),
        QStringLiteral("yyyy-MM-dd"),
        QStringLiteral("yyyy-M-d"),
        QStringLiteral("d-MMM-yyyy"),
        locale.dateFormat(QLocale::LongFormat),
        locale.dateFormat(QLocale::NarrowFormat),
    };
    for (const QString &f : fourDigit) {
        const QDate d = locale.toDate(t, f);
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

std::optional<QTime> parseTime(const QString &text)
{
    QString t = text.trimmed().toUpper();
    if (t.isEmpty())
        return std::nullopt;
    // "10:30am", "10:30 a.m." and "10:30 AM" all mean the same.
    t.replace(QStringLiteral("A.M."), QStringLiteral("AM")).replace(QStringLiteral("P.M."), QStringLiteral("PM"));
    static const QRegularExpression beforeMarker(QStringLiteral("\\s*(AM|PM)$"));
    t.replace(beforeMarker, QStringLiteral(" \\1"));

    const QLocale locale;
    const QStringList forms = {
        QStringLiteral("h:mm:ss AP"), QStringLiteral("h:mm AP"), QStringLiteral("h AP"),
        QStringLiteral("H:mm:ss"), QStringLiteral("H:mm"),
        locale.timeFormat(QLocale::ShortFormat), locale.timeFormat(QLocale::LongFormat),
    };
    for (const QString &f : forms) {
        QTime time = QLocale::c().toTime(t, f);
        if (!time.isValid())
            time = locale.toTime(t, f);
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

} // namespace nurvane

#include "platform/datetext.h"

#include <QRegularExpression>
#include <QStringList>
#include <utility>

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

// `text` read with `format` (whose year is "yy") has the shape of a date:
// the text with its two digits of year replaced by the year the window puts
// them in, and the format to read that with. Nothing when the text does not
// have that shape.
std::optional<std::pair<QString, QString>> withWindowedYear(const QString &text, const QString &format, int pivotYear)
{
    QString pattern = QStringLiteral("^");
    qsizetype yearAt = -1;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            // A quoted literal; two quotes stand for one.
            const qsizetype close = format.indexOf(u'\'', i + 1);
            const QString literal = close < 0 ? format.mid(i + 1) : format.mid(i + 1, close - i - 1);
            pattern += literal.isEmpty() ? QStringLiteral("'") : QRegularExpression::escape(literal);
            i = close < 0 ? format.size() : close + 1;
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        if (c == u'y' && run == 2) {
            yearAt = i;
            pattern += QStringLiteral("(\\d{2})");
        } else if ((c == u'd' || c == u'M') && run <= 2) {
            pattern += QStringLiteral("\\d{1,2}");
        } else if (c == u'd' || c == u'M') {
            pattern += QStringLiteral(".+?");  // a day or month name
        } else {
            pattern += QRegularExpression::escape(format.mid(i, run));
        }
        i += run;
    }
    if (yearAt < 0)
        return std::nullopt;
    // Digits of any script, as the regional form may write them.
    const QRegularExpressionMatch m =
        QRegularExpression(pattern + u'$',
                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption)
            .match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QString yy = m.captured(1);
    QString year = QString::number(windowedYear(yy.at(0).digitValue() * 10 + yy.at(1).digitValue(), pivotYear));
    // Written back in the digits the text uses.
    const char16_t zero = char16_t(yy.at(0).unicode() - yy.at(0).digitValue());
    for (QChar &c : year)
        c = QChar(char16_t(zero + c.digitValue()));
    QString widened = text;
    widened.replace(m.capturedStart(1), 2, year);
    QString fullFormat = format;
    fullFormat.replace(yearAt, 2, QStringLiteral("yyyy"));
    return std::pair(widened, fullFormat);
}

QString computeShortDateFormat(const QLocale &locale)
{
    const QString f = withYearDigits(locale.dateFormat(QLocale::ShortFormat), QStringLiteral("yyyy"));
    if (f.contains(u' ') || f.isEmpty())
        return QStringLiteral("yyyy-MM-dd");
    return f;
}

QString computeTimeFormat(const QLocale &locale)
{
    QString f = locale.timeFormat(QLocale::ShortFormat);
    if (!f.contains(u's')) {
        const qsizetype m = f.lastIndexOf(u'm');
        f = m < 0 ? QStringLiteral("HH:mm:ss") : f.insert(m + 1, QStringLiteral(":ss"));
    }
    return f;
}

// Long lists turn thousands of dates into text; the regional forms are
// worked out once for each locale in use.
struct Forms {
    QLocale locale;
    QString shortDate;
    QString time;
};

const Forms &formsFor(const QLocale &locale)
{
    thread_local Forms cached{QLocale::c(), computeShortDateFormat(QLocale::c()), computeTimeFormat(QLocale::c())};
    if (!(cached.locale == locale))
        cached = {locale, computeShortDateFormat(locale), computeTimeFormat(locale)};
    return cached;
}

} // namespace

QString shortDateFormat(const QLocale &locale)
{
    return formsFor(locale).shortDate;
}

QString shortDateText(const QDate &date)
{
    const Forms &f = formsFor(QLocale());
    return f.locale.toString(date, f.shortDate);
}

QString mediumDateText(const QDate &date)
{
    return QLocale().toString(date, QStringLiteral("dd-MMM-yy"));
}

QString timeText(const QTime &time)
{
    const Forms &f = formsFor(QLocale());
    return f.locale.toString(time, f.time);
}

QDate dateFromIso(const QString &iso)
{
    // "yyyy-MM-dd" read by hand: the general parser is slow over long lists.
    const auto number = [&](int from, int length) {
        int n = 0;
        for (int i = from; i < from + length; ++i) {
            if (iso[i] < u'0' || iso[i] > u'9')
                return -1;
            n = n * 10 + (iso[i].unicode() - u'0');
        }
        return n;
    };
    if (iso.size() != 10 || iso[4] != u'-' || iso[7] != u'-')
        return QDate::fromString(iso, Qt::ISODate);
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    return year < 0 || month < 0 || day < 0 ? QDate() : QDate(year, month, day);
}

QTime timeFromIso(const QString &iso)
{
    return QTime::fromString(iso, Qt::ISODate);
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
        // The century comes first: read with 19yy, "29-Feb-00" would be
        // refused although its year is 2000.
        const auto widened = withWindowedYear(t, f, pivotYear);
        if (!widened)
            continue;
        const QDate d = locale.toDate(widened->first, widened->second);
        if (d.isValid())
            return d;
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

#include "platform/numbers.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace nurvane {

double leadingNumber(const QString &text)
{
    QString s;
    s.reserve(text.size());
    for (const QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n')
            s += c;

    const auto isDigit = [&](qsizetype i) { return i < s.size() && s[i] >= u'0' && s[i] <= u'9'; };
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    while (isDigit(i)) { ++i; ++digits; }
    if (i < s.size() && s[i] == u'.') {
        ++i;
        while (isDigit(i)) { ++i; ++digits; }
    }
    if (digits == 0)
        return 0.0;
    qsizetype end = i;
    // An exponent counts only when digits follow it.
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
            ++j;
        if (isDigit(j)) {
            while (isDigit(j))
                ++j;
            end = j;
        }
    }
    QString number = s.left(end);
    for (QChar &c : number)
        if (c == u'd' || c == u'D')
            c = u'e';
    bool ok = false;
    const double v = QLocale::c().toDouble(number, &ok);
    if (ok)
        return v;
    // Only an exponent too large for a double gets here.
    return number.startsWith(u'-') ? -std::numeric_limits<double>::infinity()
                                   : std::numeric_limits<double>::infinity();
}

std::optional<std::int16_t> roundToInt16(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double r = std::nearbyint(value); // default rounding: half to even
    if (r < std::numeric_limits<std::int16_t>::min() || r > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(r);
}

QString numberText(long long value)
{
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

std::optional<double> costNumber(const QString &text)
{
    const QString t = text.trimmed();
    // The number parsers also take the words for the special values, which
    // hold no digit.
    if (std::none_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    bool ok = false;
    double v = QLocale().toDouble(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString costText(const QString &text)
{
    const std::optional<double> v = costNumber(text);
    if (!v || std::abs(*v) > MaxCost)
        return text;
    QLocale here;
    here.setNumberOptions(QLocale::OmitGroupSeparator);
    // A tiny negative cost rounds to nothing, never to "-0.00", which would
    // then read as another cost at the next save.
    const QString shown = here.toString(*v, 'f', 2);
    return here.toDouble(shown) == 0 ? here.toString(0.0, 'f', 2) : shown;
}

} // namespace nurvane

#include "ui/listorder.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <vector>

namespace nurvane {

namespace {

// Without accents, in folded case; letters then compare in alphabetical
// order and blanks and punctuation before letters, as the collator has them.
QString folded(const QString &s)
{
    const bool ascii = std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        return s.toLower();
    const QString decomposed = s.normalized(QString::NormalizationForm_D);
    QString bare;
    bare.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (!c.isMark())
            bare.append(c);
    return bare.toCaseFolded();
}

struct Entry {
    quint64 head = 0;  // code units 0-3 of the folded text, zero-padded
    quint64 next = 0;  // code units 4-7
    qsizetype index = 0;
};

quint64 packed(const QString &key, qsizetype from)
{
    quint64 v = 0;
    for (qsizetype i = from; i < from + 4; ++i)
        v = (v << 16) | (i < key.size() ? key.at(i).unicode() : 0u);
    return v;
}

} // namespace

QList<qsizetype> ListOrder::order(const QStringList &texts)
{
    QStringList keys;
    keys.reserve(texts.size());
    std::vector<Entry> entries;
    entries.reserve(size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        keys.append(folded(texts.at(i)));
        entries.push_back({packed(keys.last(), 0), packed(keys.last(), 4), i});
    }
    QCollator collator{QLocale()};
    const QStringList &k = keys;
    std::sort(entries.begin(), entries.end(), [&](const Entry &a, const Entry &b) {
        if (a.head != b.head)
            return a.head < b.head;
        if (a.next != b.next)
            return a.next < b.next;
        if (const int c = k.at(a.index).compare(k.at(b.index)))
            return c < 0;
        const QString &ta = texts.at(a.index), &tb = texts.at(b.index);
        if (ta != tb)
            if (const int c = collator.compare(ta, tb))
                return c < 0;
        return a.index < b.index;
    });
    QList<qsizetype> positions;
    positions.reserve(texts.size());
    for (const Entry &e : entries)
        positions.append(e.index);
    return positions;
}

QStringList ListOrder::sorted(const QStringList &texts)
{
    QStringList out;
    out.reserve(texts.size());
    for (qsizetype i : order(texts))
        out.append(texts.at(i));
    return out;
}

} // namespace nurvane

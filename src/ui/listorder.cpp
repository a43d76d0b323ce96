#include "ui/listorder.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <vector>

namespace nurvane {

namespace {

bool isAscii(const QString &s)
{
    return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// Without accents, in folded case; letters then compare in alphabetical
// order and blanks and punctuation before letters, as the collator has them.
// An ASCII text is only lowered (see FoldedView).
QString folded(const QString &s)
{
    const QString decomposed = s.normalized(QString::NormalizationForm_D);
    QString bare;
    bare.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (!c.isMark())
            bare.append(c);
    return bare.toCaseFolded();
}

char16_t asciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; }

// A text in its folded form: ASCII texts, most of any list, are folded as
// they are compared, so no folded copy of them is ever made.
struct FoldedView {
    QStringView text;
    bool ascii;
    char16_t at(qsizetype i) const { return ascii ? asciiLower(text[i].unicode()) : text[i].unicode(); }
};

int compareFolded(const FoldedView &a, const FoldedView &b)
{
    const qsizetype n = std::min(a.text.size(), b.text.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a.at(i), y = b.at(i);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.text.size() == b.text.size() ? 0 : a.text.size() < b.text.size() ? -1 : 1;
}

struct Entry {
    quint64 head = 0;  // code units 0-3 of the folded text, zero-padded
    quint64 next = 0;  // code units 4-7
    // 32 bits each, so that an entry of a 100,000-name list takes 24 bytes.
    qint32 index = 0;
    qint32 folded = -1;  // its folded copy among the keys; none for ASCII
};

quint64 packed(const FoldedView &key, qsizetype from)
{
    quint64 v = 0;
    for (qsizetype i = from; i < from + 4; ++i)
        v = (v << 16) | (i < key.text.size() ? key.at(i) : 0u);
    return v;
}

// The texts' entries in list order.
std::vector<Entry> inOrder(const QStringList &texts)
{
    QStringList keys;
    std::vector<Entry> entries;
    entries.reserve(size_t(texts.size()));
    const auto view = [&](const Entry &e) {
        return e.folded < 0 ? FoldedView{texts.at(e.index), true} : FoldedView{keys.at(e.folded), false};
    };
    for (qsizetype i = 0; i < texts.size(); ++i) {
        Entry e;
        e.index = qint32(i);
        if (!isAscii(texts.at(i))) {
            e.folded = qint32(keys.size());
            keys.append(folded(texts.at(i)));
        }
        const FoldedView key = view(e);
        e.head = packed(key, 0);
        e.next = packed(key, 4);
        entries.push_back(e);
    }
    QCollator collator{QLocale()};
    std::sort(entries.begin(), entries.end(), [&](const Entry &a, const Entry &b) {
        if (a.head != b.head)
            return a.head < b.head;
        if (a.next != b.next)
            return a.next < b.next;
        if (const int c = compareFolded(view(a), view(b)))
            return c < 0;
        const QString &ta = texts.at(a.index), &tb = texts.at(b.index);
        if (ta != tb)
            if (const int c = collator.compare(ta, tb))
                return c < 0;
        return a.index < b.index;
    });
    return entries;
}

} // namespace

QList<qsizetype> ListOrder::order(const QStringList &texts)
{
    QList<qsizetype> positions;
    positions.reserve(texts.size());
    for (const Entry &e : inOrder(texts))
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

void ListOrder::sortInPlace(QStringList &texts)
{
    std::vector<Entry> entries = inOrder(texts);
    // Each cycle of the permutation is walked once; a text is moved, never
    // copied. A walked entry is marked by its index turned negative.
    for (qsizetype start = 0; start < texts.size(); ++start) {
        if (entries[size_t(start)].index < 0)
            continue;
        QString first = std::move(texts[start]);
        qsizetype at = start;
        for (qsizetype from = entries[size_t(at)].index; from != start; from = entries[size_t(at)].index) {
            texts[at] = std::move(texts[from]);
            entries[size_t(at)].index = -1;
            at = from;
        }
        texts[at] = std::move(first);
        entries[size_t(at)].index = -1;
    }
}

} // namespace nurvane

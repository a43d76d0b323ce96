#pragma once
#include <QList>
#include <QStringList>

namespace nurvane {

// The order of the page's sorted lists: alphabetical, with accents and letter
// case deciding only between names that are otherwise the same, and equal
// texts keeping the order they came in. Sorting 100,000 names must stay well
// under a second, so most comparisons are settled on a folded prefix held
// next to the index instead of going through the collator.
class ListOrder {
public:
    // The positions of `texts` in list order.
    static QList<qsizetype> order(const QStringList &texts);
    static QStringList sorted(const QStringList &texts);
    // `items` in list order of the text `textOf` gives each.
    template <class T, class TextOf>
    static QList<T> arranged(const QList<T> &items, TextOf textOf)
    {
        QStringList texts;
        texts.reserve(items.size());
        for (const T &item : items)
            texts.append(textOf(item));
        QList<T> out;
        out.reserve(items.size());
        for (qsizetype i : order(texts))
            out.append(items.at(i));
        return out;
    }
    // The same order, the texts moved within their own list: a long list
    // is never held twice.
    static void sortInPlace(QStringList &texts);
};

} // namespace nurvane

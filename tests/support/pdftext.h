#pragma once
#include <QList>
#include <QString>

namespace nurvane::test {

// A printed PDF read back with poppler's tools.

// The text of one page (0: every page), laid out as printed.
QString pdfText(const QString &pdf, int page = 0);
int pdfPages(const QString &pdf);

struct Word {
    QString text;
    double x, y;
};

// Every word of a page with its top left corner, in points.
QList<Word> pdfWords(const QString &pdf, int page = 1);
// The first word with that text; x and y are -1 when there is none.
Word word(const QList<Word> &words, const QString &text);

} // namespace nurvane::test

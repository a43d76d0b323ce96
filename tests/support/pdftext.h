#pragma once
#include <QList>
#include <QPageLayout>
#include <QSizeF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace nurvane::test {

// A printed PDF read back with poppler's tools.

// The text of one page (0: every page), laid out as printed.
QString pdfText(const QString &pdf, int page = 0);
int pdfPages(const QString &pdf);
// One field of the document's information ("Title", "Creator"), as pdfinfo
// shows it; empty when there is none.
QString pdfInfo(const QString &pdf, const QString &field);
// The first page's size in points.
QSizeF pdfPageSize(const QString &pdf);

struct Word {
    QString text;
    double x, y;
    double bottom = -1;
};

// Every word of a page with its top left corner, in points.
QList<Word> pdfWords(const QString &pdf, int page = 1);
// The first word with that text; x and y are -1 when there is none.
Word word(const QList<Word> &words, const QString &text);
// How far down the page its lowest word reaches, in points.
double lowestWordBottom(const QString &pdf, int page);

// The numbers that the lines matching `pattern` carry in its first
// capture, top to bottom.
QList<int> numbersIn(const QStringList &lines, const QRegularExpression &pattern);

// A printer's page as it reports it: the paper upright, the same margin on
// every side, in points.
inline QPageLayout printerPage(QPageSize::PageSizeId paper, double margin)
{
    return QPageLayout(QPageSize(paper), QPageLayout::Portrait, QMarginsF(margin, margin, margin, margin),
                       QPageLayout::Point);
}

} // namespace nurvane::test

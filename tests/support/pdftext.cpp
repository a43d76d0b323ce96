#include "support/pdftext.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace nurvane::test {

QString pdfText(const QString &pdf, int page)
{
    QStringList args;
    if (page > 0)
        args << "-f" << QString::number(page) << "-l" << QString::number(page);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args << "-layout" << pdf << "-");
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        qWarning("pdftotext failed: %s", p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfInfo(const QString &pdf, const QString &field)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    const QRegularExpression re(QStringLiteral("^%1:[ \\t]*(.*)$").arg(QRegularExpression::escape(field)),
                                QRegularExpression::MultilineOption);
    const auto m = re.match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

int pdfPages(const QString &pdf)
{
    bool ok = false;
    const int pages = pdfInfo(pdf, QStringLiteral("Pages")).toInt(&ok);
    return ok ? pages : -1;
}

QSizeF pdfPageSize(const QString &pdf)
{
    // "612 x 792 pts (letter)"
    const auto m = QRegularExpression(QStringLiteral("^([\\d.]+) x ([\\d.]+) pts"))
                       .match(pdfInfo(pdf, QStringLiteral("Page size")));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

QList<Word> pdfWords(const QString &pdf, int page)
{
    QProcess p;
    const QString n = QString::number(page);
    p.start(QStringLiteral("pdftotext"), {"-bbox", "-f", n, "-l", n, pdf, "-"});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QList<Word> words;
    static const QRegularExpression re(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (const auto &m : re.globalMatch(html))
        words.append({m.captured(4), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble()});
    return words;
}

Word word(const QList<Word> &words, const QString &text)
{
    for (const Word &w : words)
        if (w.text == text)
            return w;
    qWarning("no word %s", qPrintable(text));
    return {text, -1, -1};
}

double lowestWordBottom(const QString &pdf, int page)
{
    double bottom = 0;
    for (const Word &w : pdfWords(pdf, page))
        bottom = std::max(bottom, w.bottom);
    return bottom;
}

QList<int> numbersIn(const QStringList &lines, const QRegularExpression &pattern)
{
    QList<int> numbers;
    for (const QString &l : lines)
        if (const auto m = pattern.match(l); m.hasMatch())
            numbers << m.captured(1).toInt();
    return numbers;
}

} // namespace nurvane::test

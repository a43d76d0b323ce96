#include "support/barepdf.h"

#include <QFontMetricsF>
#include <QGuiApplication>

namespace nurvane::test {

BarePdf::BarePdf(const QString &path) : font_(QGuiApplication::font().family())
{
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setOutputFileName(path);
    painter_.begin(&printer_);
}

void BarePdf::setFont(double points, bool bold)
{
    font_.setPointSizeF(points);
    font_.setBold(bold);
    painter_.setFont(QFont(font_, &printer_));
}

void BarePdf::newPage()
{
    printer_.newPage();
    y_ = 0;
}

void BarePdf::line(const QList<std::pair<int, QString>> &items)
{
    const QFontMetricsF fm(painter_.font(), &printer_);
    const qreal height = fm.lineSpacing();
    if (y_ > 0 && y_ + height > printer_.height())
        newPage();
    qreal x = 0;
    for (const auto &[column, text] : items) {
        if (column >= 1) {
            const qreal at = (column - 1) * fm.averageCharWidth();
            if (x > at + 0.5)
                y_ += height;
            x = at;
        }
        if (!text.isEmpty()) {
            painter_.drawText(QPointF(x, y_ + fm.ascent()), text);
            x += fm.horizontalAdvance(text);
        }
    }
    y_ += height;
}

} // namespace nurvane::test

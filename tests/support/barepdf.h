#pragma once
#include <QFont>
#include <QList>
#include <QPainter>
#include <QPrinter>
#include <QString>
#include <utility>

namespace nurvane::test {

// A printout's floor: lines of items at print columns drawn straight into a
// PDF with QPainter, by the same column, next-line and new-page rules as the
// program's printer, without the text-device layer in between.
class BarePdf {
public:
    explicit BarePdf(const QString &path);
    void setFont(double points, bool bold);
    void line(const QList<std::pair<int, QString>> &items);
    void newPage();
    void end() { painter_.end(); }

private:
    QPrinter printer_{QPrinter::HighResolution};
    QPainter painter_;
    QFont font_;
    qreal y_ = 0;
};

} // namespace nurvane::test

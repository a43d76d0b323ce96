#include "platform/qtprinter.h"

#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <variant>
#include <vector>

namespace nurvane {

namespace {

struct FontSizeOp { double points; };
struct BoldOp { bool bold; };
struct LineOp { QList<PrintItem> items; };
struct NewPageOp {};
struct ImageOp { QImage image; };
using PrintOp = std::variant<FontSizeOp, BoldOp, LineOp, NewPageOp, ImageOp>;

// Lines go down the printable area of one QPainter; a line that would pass
// its bottom starts a new page first.
class PageWriter {
public:
    PageWriter(QPrinter &printer, QPainter &painter) : printer_(printer), painter_(painter)
    {
        font_ = QFont(QGuiApplication::font().family());
        font_.setPointSizeF(PrinterDefaultPointSize);
        applyFont();
    }

    void fontSize(double points)
    {
        font_.setPointSizeF(points);
        applyFont();
    }
    void bold(bool on)
    {
        font_.setBold(on);
        applyFont();
    }
    void line(const QList<PrintItem> &items)
    {
        const QFontMetricsF fm(painter_.font(), &printer_);
        const qreal height = fm.lineSpacing();
        makeRoom(height);
        qreal x = 0;
        for (const PrintItem &item : items) {
            if (item.column >= 1) {
                const qreal column = (item.column - 1) * fm.averageCharWidth();
                // Already past the column: the same column of the next line.
                if (x > column + 0.5) {
                    y_ += height;
                    makeRoom(height);
                }
                x = column;
            }
            if (!item.text.isEmpty()) {
                painter_.drawText(QPointF(x, y_ + fm.ascent()), item.text);
                x += fm.horizontalAdvance(item.text);
            }
        }
        y_ += height;
    }
    void image(const QImage &picture)
    {
        if (picture.isNull())
            return;
        QSizeF size(printer_.width(), qreal(printer_.width()) * picture.height() / picture.width());
        if (size.height() > printer_.height())
            size.scale(printer_.width(), printer_.height(), Qt::KeepAspectRatio);
        makeRoom(size.height());
        painter_.drawImage(QRectF(QPointF(0, y_), size), picture);
        y_ += size.height();
    }
    void newPage()
    {
        if (!printer_.newPage())
            throw PrintError("The printer refused a new page.");
        y_ = 0;
    }

private:
    void applyFont() { painter_.setFont(QFont(font_, &printer_)); }
    void makeRoom(qreal height)
    {
        if (y_ > 0 && y_ + height > printer_.height())
            newPage();
    }

    QPrinter &printer_;
    QPainter &painter_;
    QFont font_;
    qreal y_ = 0;
};

// Keeps the document until endDoc() and then draws it in one go, so that
// abort() leaves nothing in the print queue: once a QPainter has begun on a
// CUPS printer, ending it in any way sends what was drawn.
class PainterPrinter : public TextPrinter {
public:
    // An empty `pdfPath` means the default printer.
    explicit PainterPrinter(QString pdfPath) : pdfPath_(std::move(pdfPath)) {}

    void setFontSize(double points) override { keep(FontSizeOp{points}); }
    void setBold(bool bold) override { keep(BoldOp{bold}); }
    void printLine(const QList<PrintItem> &items) override { keep(LineOp{items}); }
    void newPage() override { keep(NewPageOp{}); }
    void printImage(const QImage &image) override { keep(ImageOp{image}); }

    void endDoc() override
    {
        checkUsable();
        std::vector<PrintOp> ops;
        ops.swap(ops_);
        if (ops.empty())
            return;
        std::unique_ptr<QPrinter> printer = makePrinter();
        QPainter painter;
        if (!painter.begin(printer.get()))
            throw PrintError("The printer could not start the document.");
        PageWriter writer(*printer, painter);
        try {
            for (const PrintOp &op : ops) {
                if (const auto *f = std::get_if<FontSizeOp>(&op))
                    writer.fontSize(f->points);
                else if (const auto *b = std::get_if<BoldOp>(&op))
                    writer.bold(b->bold);
                else if (const auto *l = std::get_if<LineOp>(&op))
                    writer.line(l->items);
                else if (const auto *i = std::get_if<ImageOp>(&op))
                    writer.image(i->image);
                else
                    writer.newPage();
            }
        } catch (...) {
            // Neither engine can cancel a begun document; a PDF file at least
            // does not stay behind half written.
            printer->abort();
            painter.end();
            if (!pdfPath_.isEmpty())
                QFile::remove(pdfPath_);
            throw;
        }
        if (!painter.end() || printer->printerState() == QPrinter::Error)
            throw PrintError("The printer could not finish the document.");
    }

    void abort() override { ops_.clear(); }

private:
    template <class Op>
    void keep(Op op)
    {
        checkUsable();
        ops_.emplace_back(std::move(op));
    }

    void checkUsable()
    {
        if (checked_)
            return;
        if (pdfPath_.isEmpty() && QPrinterInfo::defaultPrinter().isNull())
            throw PrintError("No default printer is set up.");
        checked_ = true;
    }

    std::unique_ptr<QPrinter> makePrinter() const
    {
        if (!pdfPath_.isEmpty()) {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdfPath_);
            return printer;
        }
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            throw PrintError("No default printer is set up.");
        auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        printer->setDocName(QStringLiteral("Nurvane"));
        return printer;
    }

    QString pdfPath_;
    std::vector<PrintOp> ops_;
    bool checked_ = false;
};

} // namespace

std::unique_ptr<TextPrinter> makeDefaultPrinter() { return std::make_unique<PainterPrinter>(QString()); }

std::unique_ptr<TextPrinter> makePdfPrinter(const QString &path)
{
    if (path.isEmpty())
        throw PrintError("A PDF file needs a name.");
    return std::make_unique<PainterPrinter>(path);
}

} // namespace nurvane

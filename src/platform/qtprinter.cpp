#include "platform/qtprinter.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QHash>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStorageInfo>
#include <algorithm>
#include <map>
#include <optional>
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

// The widths of the texts of one document, per font size and weight: a text
// is measured where it is kept, where the document asks whether it fits,
// and where it is drawn, and shaping it once is enough.
using Advances = std::map<std::pair<qreal, bool>, QHash<QString, qreal>>;

// Lines go down the printable area of the printer; a line that would pass
// its bottom starts a new page first. Without a painter the writer only
// works out where the lines fall, by the same rules and the same metrics.
class PageWriter {
public:
    PageWriter(QPrinter &printer, QPainter *painter, Advances &advances)
        : printer_(&printer), painter_(painter), advances_(&advances)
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
        const QFontMetricsF &fm = *metrics_;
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
                if (painter_)
                    painter_->drawText(QPointF(x, y_ + fm.ascent()), item.text);
                x += advance(item.text);
            }
        }
        y_ += height;
    }
    void image(const QImage &picture)
    {
        if (picture.isNull())
            return;
        QSizeF size(printer_->width(), qreal(printer_->width()) * picture.height() / picture.width());
        if (size.height() > printer_->height())
            size.scale(printer_->width(), printer_->height(), Qt::KeepAspectRatio);
        makeRoom(size.height());
        if (painter_)
            painter_->drawImage(QRectF(QPointF(0, y_), size), picture);
        y_ += size.height();
    }
    void newPage()
    {
        if (painter_ && !printer_->newPage())
            throw PrintError("The printer refused a new page.");
        ++page_;
        y_ = 0;
    }
    int page() const { return page_; }

private:
    void applyFont()
    {
        const QFont font(font_, printer_);
        if (painter_)
            painter_->setFont(font);
        metrics_.emplace(font, printer_);
        widths_ = &(*advances_)[{font_.pointSizeF(), font_.bold()}];
    }
    qreal advance(const QString &text)
    {
        const auto known = widths_->constFind(text);
        if (known != widths_->cend())
            return *known;
        const qreal width = metrics_->horizontalAdvance(text);
        widths_->insert(text, width);
        return width;
    }
    void makeRoom(qreal height)
    {
        if (y_ > 0 && y_ + height > printer_->height())
            newPage();
    }

    QPrinter *printer_;
    QPainter *painter_;
    Advances *advances_;
    QHash<QString, qreal> *widths_ = nullptr;
    QFont font_;
    std::optional<QFontMetricsF> metrics_;
    qreal y_ = 0;
    int page_ = 0;
};

void play(PageWriter &writer, const PrintOp &op)
{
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

// A printer object for the default printer on that printer's own default
// paper: made for a printer, QPrinter keeps its own first page, A4. Qt then
// widens the margins to the printer's printable area (never narrower than
// its own default margins). Null when there is no default printer.
std::unique_ptr<QPrinter> defaultPrinterOnItsPaper()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setPageSize(printoutPaper(info.defaultPageSize(), QLocale::system()));
    return printer;
}

// Keeps the document until endDoc() and then draws it in one go, so that
// abort() leaves nothing in the print queue: once a QPainter has begun on a
// CUPS printer, ending it in any way sends what was drawn. Where the lines
// fall is worked out as they come, so the document can ask what still fits.
class PainterPrinter : public TextPrinter {
public:
    // An empty `pdfPath` means the default printer.
    PainterPrinter(QString pdfPath, QPageLayout page, QString title)
        : pdfPath_(std::move(pdfPath)), page_(std::move(page)), title_(std::move(title))
    {
    }

    void setFontSize(double points) override { keep(FontSizeOp{points}); }
    void setBold(bool bold) override { keep(BoldOp{bold}); }
    void printLine(const QList<PrintItem> &items) override { keep(LineOp{items}); }
    void newPage() override { keep(NewPageOp{}); }
    void printImage(const QImage &image) override { keep(ImageOp{image}); }

    bool fitsOnPage(const QList<QList<PrintItem>> &lines) override
    {
        PageWriter probe = measured();
        for (const QList<PrintItem> &line : lines)
            probe.line(line);
        return probe.page() == measured().page();
    }

    void endDoc() override
    {
        measured();
        std::vector<PrintOp> ops;
        ops.swap(ops_);
        std::unique_ptr<QPrinter> printer = std::move(printer_);
        measure_.reset();
        Advances advances;
        advances.swap(advances_);
        if (ops.empty())
            return;
        QPainter painter;
        if (!painter.begin(printer.get()))
            throw PrintError(pdfPath_.isEmpty() ? "The printer could not start the document."
                                                : "the PDF file could not be started");
        PageWriter writer(*printer, &painter, advances);
        try {
            for (const PrintOp &op : ops)
                play(writer, op);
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
            throw PrintError(pdfPath_.isEmpty() ? "The printer could not finish the document."
                                                : "the PDF file could not be finished");
        if (!pdfPath_.isEmpty())
            checkPdfComplete();
    }

    void abort() override
    {
        ops_.clear();
        measure_.reset();
        printer_.reset();
        advances_.clear();
    }

private:
    template <class Op>
    void keep(Op op)
    {
        play(measured(), op);
        ops_.emplace_back(std::move(op));
    }

    // The measuring writer, with the printer it measures on: made with the
    // document's first call, which fails without a default printer.
    PageWriter &measured()
    {
        if (!printer_) {
            printer_ = makePrinter();
            measure_.emplace(*printer_, nullptr, advances_);
        }
        return *measure_;
    }

    std::unique_ptr<QPrinter> makePrinter() const
    {
        if (!pdfPath_.isEmpty()) {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdfPath_);
            if (page_.isValid())
                printer->setPageLayout(page_);
            printer->setDocName(title_);
            printer->setCreator(QStringLiteral("Nurvane"));
            return printer;
        }
        std::unique_ptr<QPrinter> printer = defaultPrinterOnItsPaper();
        if (!printer)
            throw PrintError("No default printer is set up.");
        printer->setDocName(QStringLiteral("Nurvane"));
        return printer;
    }

    // The PDF engine does not report a failed write: a file cut short (a
    // full disk) lacks the end-of-file mark it writes last.
    void checkPdfComplete() const
    {
        QFile file(pdfPath_);
        const bool complete = file.open(QIODevice::ReadOnly) && file.size() > 6 && file.seek(file.size() - 6)
                              && file.read(6).contains("%%EOF");
        file.close();
        if (complete)
            return;
        const QStorageInfo disk(QFileInfo(pdfPath_).absolutePath());
        const bool full = disk.isValid() && disk.bytesAvailable() < MinimumFreeBytes;
        QFile::remove(pdfPath_);
        throw PrintError(full ? "the disk is full" : "the PDF file could not be written completely");
    }
    // Less room than this after a failed write: the disk is full.
    static constexpr qint64 MinimumFreeBytes = 1 << 20;

    QString pdfPath_;
    QPageLayout page_;
    QString title_;
    std::vector<PrintOp> ops_;
    std::unique_ptr<QPrinter> printer_;
    Advances advances_;
    std::optional<PageWriter> measure_;
};

} // namespace

QPageSize printoutPaper(const QPageSize &printerPaper, const QLocale &locale)
{
    if (printerPaper.isValid())
        return printerPaper;
    // The territories whose usual paper is US Letter, as the Unicode locale
    // data lists them. QLocale's measurement system is another question:
    // Canada and Mexico measure in metric units and print on Letter.
    static constexpr QLocale::Territory Letter[] = {
        QLocale::Belize,     QLocale::Canada,    QLocale::Chile,        QLocale::Colombia,  QLocale::CostaRica,
        QLocale::ElSalvador, QLocale::Guatemala, QLocale::Mexico,       QLocale::Nicaragua, QLocale::Panama,
        QLocale::Philippines, QLocale::PuertoRico, QLocale::UnitedStates, QLocale::Venezuela,
    };
    const bool letter = std::find(std::begin(Letter), std::end(Letter), locale.territory()) != std::end(Letter);
    return QPageSize(letter ? QPageSize::Letter : QPageSize::A4);
}

QPageLayout pdfPageLayout()
{
    if (const std::unique_ptr<QPrinter> printer = defaultPrinterOnItsPaper())
        return printer->pageLayout();
    return QPageLayout(printoutPaper({}, QLocale::system()), QPageLayout::Portrait,
                       QMarginsF(PdfMarginPoints, PdfMarginPoints, PdfMarginPoints, PdfMarginPoints),
                       QPageLayout::Point);
}

std::unique_ptr<TextPrinter> makeDefaultPrinter()
{
    return std::make_unique<PainterPrinter>(QString(), QPageLayout(), QString());
}

std::unique_ptr<TextPrinter> makePdfPrinter(const QString &path, const QPageLayout &page, const QString &title)
{
    if (path.isEmpty())
        throw PrintError("A PDF file needs a name.");
    return std::make_unique<PainterPrinter>(path, page, title);
}

} // namespace nurvane

#include "support/recordingprinter.h"

#include "platform/platform.h"

#include <QtGlobal>
#include <algorithm>

namespace nurvane::test {

QString PrintedLine::text() const
{
    QString t;
    for (const PrintItem &item : items)
        t += item.text;
    return t;
}

QList<PrintedLine> PrintJob::lines() const
{
    QList<PrintedLine> out;
    double points = 0;
    bool bold = false;
    for (const PrintCall &c : calls) {
        switch (c.kind) {
        case PrintCall::FontSize: points = c.points; break;
        case PrintCall::Bold: bold = c.bold; break;
        case PrintCall::Line: out.append({points, bold, c.items}); break;
        case PrintCall::NewPage:
        case PrintCall::EndDoc:
        case PrintCall::Abort:
        case PrintCall::Image: break;
        }
    }
    return out;
}

QStringList PrintJob::texts() const
{
    QStringList out;
    for (const PrintedLine &l : lines())
        out.append(l.text());
    return out;
}

bool PrintJob::ended() const
{
    return std::any_of(calls.cbegin(), calls.cend(), [](const PrintCall &c) { return c.kind == PrintCall::EndDoc; });
}

bool PrintJob::aborted() const
{
    return std::any_of(calls.cbegin(), calls.cend(), [](const PrintCall &c) { return c.kind == PrintCall::Abort; });
}

QList<QImage> PrintJob::images() const
{
    QList<QImage> out;
    for (const PrintCall &c : calls)
        if (c.kind == PrintCall::Image)
            out.append(c.image);
    return out;
}

RecordingPrinter::RecordingPrinter(std::shared_ptr<PrintJob> job, int failAtCall)
    : job_(std::move(job)), failAtCall_(failAtCall)
{
}

void RecordingPrinter::record(PrintCall call)
{
    if (++calls_ == failAtCall_)
        throw PrintError("The recording printer was told to fail here.");
    job_->calls.append(std::move(call));
}

void RecordingPrinter::setFontSize(double points) { record({PrintCall::FontSize, points, false, {}}); }
void RecordingPrinter::setBold(bool bold) { record({PrintCall::Bold, 0, bold, {}}); }
void RecordingPrinter::printLine(const QList<PrintItem> &items) { record({PrintCall::Line, 0, false, items}); }
void RecordingPrinter::newPage() { record({PrintCall::NewPage, 0, false, {}}); }
void RecordingPrinter::printImage(const QImage &image) { record({PrintCall::Image, 0, false, {}, image}); }
void RecordingPrinter::endDoc() { record({PrintCall::EndDoc, 0, false, {}}); }
void RecordingPrinter::abort() { job_->calls.append({PrintCall::Abort, 0, false, {}}); }

std::function<std::unique_ptr<TextPrinter>()> PrinterRecorder::factory()
{
    return [this]() -> std::unique_ptr<TextPrinter> {
        if (noPrinter)
            throw PrintError("No default printer is set up.");
        jobs.append(std::make_shared<PrintJob>());
        return std::make_unique<RecordingPrinter>(jobs.last(), failAtCall);
    };
}

void PrinterRecorder::install(Platform &platform) { platform.printer = factory(); }

const PrintJob &PrinterRecorder::last() const
{
    Q_ASSERT(!jobs.isEmpty());
    return *jobs.last();
}

} // namespace nurvane::test

#include "platform/printjob.h"

#include "platform/platform.h"
#include "platform/textprinter.h"

#include <memory>

namespace nurvane {

bool runPrintJob(Platform &platform, const PrintDocument &print, const QString &failedText,
                 MsgIcon icon)
{
    Dialogs &dialogs = *platform.dialogs;
    bool printed = true;
    {
        BusyPointer busy(dialogs);
        std::unique_ptr<TextPrinter> printer;
        try {
            if (platform.printer)
                printer = platform.printer();
            if (!printer)
                throw PrintError("No default printer is set up.");
            print(*printer);
            printer->endDoc();
        } catch (const std::exception &) {
            // Printer and database failures alike (both are runtime errors).
            printed = false;
            if (printer)
                printer->abort();
        }
    }
    // Told once the job is dropped and the pointer is back to normal, so
    // nothing waits on the box.
    if (!printed)
        dialogs.message(failedText, icon);
    return printed;
}

HeadedPages::HeadedPages(TextPrinter &printer, std::function<void()> heading, int perPage)
    : printer_(printer), heading_(std::move(heading)), perPage_(perPage)
{
    heading_();
}

void HeadedPages::block(const QList<QList<PrintItem>> &lines)
{
    // A full page goes on only for a block that follows, so no page ends up
    // with the heading alone.
    if (onPage_ > 0 && ((perPage_ > 0 && onPage_ >= perPage_) || !printer_.fitsOnPage(lines))) {
        printer_.newPage();
        heading_();
        onPage_ = 0;
    }
    for (const QList<PrintItem> &line : lines)
        printer_.printLine(line);
    ++onPage_;
}

} // namespace nurvane

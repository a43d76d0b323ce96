#include "platform/printjob.h"

#include "platform/platform.h"
#include "platform/textprinter.h"

#include <memory>

namespace nurvane {

bool runPrintJob(Platform &platform, const std::function<void(TextPrinter &)> &print, const QString &failedText,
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

} // namespace nurvane

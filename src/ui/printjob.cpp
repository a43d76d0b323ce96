#include "ui/printjob.h"

#include "ui/pagecontext.h"
#include "platform/dialogs.h"
#include "platform/platform.h"
#include "platform/textprinter.h"

#include <memory>

namespace nurvane {

bool runPrintJob(const PageContext &ctx, const QString &failedText, const std::function<void(TextPrinter &)> &print)
{
    Dialogs &dialogs = ctx.dialogs();
    std::unique_ptr<TextPrinter> printer;
    bool failed = false;
    {
        BusyPointer busy(dialogs);
        try {
            if (ctx.platform.printer)
                printer = ctx.platform.printer();
            if (!printer)
                throw PrintError("no printer");
            print(*printer);
            printer->endDoc();
        } catch (const std::exception &) {
            // Printer and database failures alike (both are runtime errors).
            failed = true;
        }
        if (failed && printer)
            printer->abort();
    }
    // Told once the job is dropped and the pointer back to normal, so
    // nothing waits on the box.
    if (failed)
        dialogs.message(failedText, MsgIcon::Stop);
    return !failed;
}

} // namespace nurvane

#pragma once
#include "platform/dialogs.h"
#include "platform/textprinter.h"

#include <functional>

namespace nurvane {

struct Platform;

// What one printout writes, on whichever printer it is given.
using PrintDocument = std::function<void(TextPrinter &)>;

// One print job on a fresh printer of the platform, under the busy pointer:
// `print` writes the document, which is then sent. Any failure, of the
// printer or of the database read for it, drops what was written and is told
// with `failedText` once the pointer is back to normal. False when it failed.
bool runPrintJob(Platform &platform, const PrintDocument &print, const QString &failedText,
                 MsgIcon icon);

// Blocks of lines under a heading that every page starts with. A block that
// would not fit whole on the rest of the page starts the next one, and at
// most `perPage` blocks (0: any number) share a page. The first block under
// a heading is printed even when no page could hold it: it then runs on
// over the page break.
class HeadedPages {
public:
    // Prints the heading of the first page.
    HeadedPages(TextPrinter &printer, std::function<void()> heading, int perPage = 0);
    void block(const QList<QList<PrintItem>> &lines);

private:
    TextPrinter &printer_;
    std::function<void()> heading_;
    int perPage_;
    int onPage_ = 0;
};

} // namespace nurvane

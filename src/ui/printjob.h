#pragma once
#include <QString>
#include <functional>

namespace nurvane {

struct PageContext;
class TextPrinter;

// One print job on a fresh default printer while the busy pointer shows:
// `print` writes the document, which is then sent. Any failure of the
// printer or of the database drops the job, and `failedText` is told in a
// stop message once the pointer is back to normal. False when it failed.
bool runPrintJob(const PageContext &ctx, const QString &failedText, const std::function<void(TextPrinter &)> &print);

} // namespace nurvane

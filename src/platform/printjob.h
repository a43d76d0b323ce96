#pragma once
#include "platform/dialogs.h"

#include <functional>

namespace nurvane {

struct Platform;
class TextPrinter;

// One print job on a fresh printer of the platform, under the busy pointer:
// `print` writes the document, which is then sent. Any failure, of the
// printer or of the database read for it, drops what was written and is told
// with `failedText` once the pointer is back to normal. False when it failed.
bool runPrintJob(Platform &platform, const std::function<void(TextPrinter &)> &print, const QString &failedText,
                 MsgIcon icon);

} // namespace nurvane

#pragma once
#include "platform/printjob.h"

#include <QString>

namespace nurvane {

struct Platform;

// A printout saved as a PDF file instead of printed: the user picks the file
// (`name` + ".pdf" in the Documents folder is suggested; an existing file is
// replaced only after they agree), the printout is drawn on the same
// painter path as on paper, titled `name`, and the file is put in place
// whole or not at all. A failure is told in plain words, naming `what`
// ("Your address list"). True when the file was written.
bool exportPdf(Platform &platform, const QString &caption, const QString &name, const QString &what,
               const PrintDocument &document);

} // namespace nurvane

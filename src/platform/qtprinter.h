#pragma once
#include "platform/textprinter.h"

#include <QString>
#include <memory>

namespace nurvane {

// The system's default printer, drawn with QPainter. Without a default
// printer the first call fails with PrintError: QPrinter would otherwise
// write a PDF file nobody asked for.
std::unique_ptr<TextPrinter> makeDefaultPrinter();

// The same drawing written to a PDF file at `path`.
std::unique_ptr<TextPrinter> makePdfPrinter(const QString &path);

// The size of the font a document starts with, before a routine sets one.
constexpr double PrinterDefaultPointSize = 10;

} // namespace nurvane

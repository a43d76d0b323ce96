#pragma once
#include "platform/textprinter.h"

#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <memory>

namespace nurvane {

// The system's default printer, drawn with QPainter on that printer's own
// default paper and printable area. Without a default printer the first call
// fails with PrintError: QPrinter would otherwise write a PDF file nobody
// asked for.
std::unique_ptr<TextPrinter> makeDefaultPrinter();

// The same drawing written to a PDF file at `path`, laid out on `page`
// (without one, on QPrinter's own first page, A4 with narrow margins), with
// `title` as the document's title and Nurvane as its creator.
std::unique_ptr<TextPrinter> makePdfPrinter(const QString &path, const QPageLayout &page = {},
                                            const QString &title = {});

// The size of the font a document starts with, before a routine sets one.
constexpr double PrinterDefaultPointSize = 10;

// The paper printouts are laid out on: the default printer's own default
// paper (`printerPaper`; invalid when there is no printer), else the usual
// paper of the locale's territory: US Letter in the Americas that use it,
// A4 everywhere else.
QPageSize printoutPaper(const QPageSize &printerPaper, const QLocale &locale);

// Margins of a PDF file when no printer names its own.
constexpr double PdfMarginPoints = 36;

// The page a PDF file of a printout is laid out on: with a default printer,
// that printer's paper and margins, so the file looks like the printout;
// without one, the paper of the system locale's territory with half-inch
// margins.
QPageLayout pdfPageLayout();

} // namespace nurvane

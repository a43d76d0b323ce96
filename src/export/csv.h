#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace nurvane {

// Comma-separated values (RFC 4180) in UTF-8, for spreadsheet programs.

// Spreadsheets read UTF-8 only when the file says so at its start.
inline constexpr char Utf8Bom[] = "\xEF\xBB\xBF";

// A spreadsheet would take a cell beginning with =, +, -, @, a tab or a
// carriage return for a formula.
bool readAsFormula(const QString &text);

// One field as written: a would-be formula gets an apostrophe in front, so
// it is shown as text; a field holding a comma, a quote or a line break is
// quoted, with its quotes doubled.
QString csvField(const QString &text);

// Appends one record, its fields separated by commas and ended by CR LF.
void appendCsvRecord(QByteArray &out, const QStringList &fields);

} // namespace nurvane

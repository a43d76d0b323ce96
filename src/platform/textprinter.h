#pragma once
#include <QList>
#include <QString>
#include <memory>
#include <stdexcept>

class QImage;

namespace nurvane {

// One item of a printed line. column 0 continues right after the previous
// item; column n >= 1 starts n - 1 average character widths from the left
// edge, on the next line when the position is already past it.
struct PrintItem {
    int column = 0;
    QString text;
};

class PrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The default printer as a text device. A document begins with the first
// output and is sent by endDoc(); any call may throw PrintError.
class TextPrinter {
public:
    virtual ~TextPrinter() = default;
    virtual void setFontSize(double points) = 0;
    virtual void setBold(bool bold) = 0;
    virtual void printLine(const QList<PrintItem> &items) = 0;
    virtual void newPage() = 0;
    // A picture as wide as the printable area, below the lines before it
    // (on a new page when it does not fit).
    virtual void printImage(const QImage &) { throw PrintError("This printer cannot print pictures."); }
    // Whether `lines`, printed next in the current font, would all stay on
    // the current page: how a printout keeps a block of lines together. A
    // device with no end of page always has room.
    virtual bool fitsOnPage(const QList<QList<PrintItem>> &) { return true; }
    virtual void endDoc() = 0;
    // Drops a half-built document; never throws, so error paths can call it.
    virtual void abort() = 0;
};

} // namespace nurvane

#pragma once
#include "platform/textprinter.h"

#include <QImage>
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

namespace nurvane {
struct Platform;
}

namespace nurvane::test {

struct PrintCall {
    enum Kind { FontSize, Bold, Line, NewPage, EndDoc, Abort, Image };
    Kind kind;
    double points = 0;
    bool bold = false;
    QList<PrintItem> items;
    QImage image = {};
};

// A printed line with the font in force when it was printed; points 0 is
// the printer's own starting size.
struct PrintedLine {
    double points = 0;
    bool bold = false;
    QList<PrintItem> items;
    QString text() const;
};

// Everything one print job was asked to do.
struct PrintJob {
    QList<PrintCall> calls;
    QList<PrintedLine> lines() const;
    QStringList texts() const;
    bool ended() const;
    bool aborted() const;
    QList<QImage> images() const;
};

// A TextPrinter that records each call into its job. With failAtCall = n,
// the n-th call (1-based, abort() not counted: it never fails) throws
// PrintError instead and is not recorded.
class RecordingPrinter : public TextPrinter {
public:
    explicit RecordingPrinter(std::shared_ptr<PrintJob> job, int failAtCall = 0);
    void setFontSize(double points) override;
    void setBold(bool bold) override;
    void printLine(const QList<PrintItem> &items) override;
    void newPage() override;
    void printImage(const QImage &image) override;
    void endDoc() override;
    void abort() override;

private:
    void record(PrintCall call);
    std::shared_ptr<PrintJob> job_;
    int failAtCall_;
    int calls_ = 0;
};

// Hands out a fresh RecordingPrinter per print job and keeps every job.
class PrinterRecorder {
public:
    QList<std::shared_ptr<PrintJob>> jobs;
    // Given to each new printer; see RecordingPrinter.
    int failAtCall = 0;
    // When set, asking for a printer fails as a missing default printer does.
    bool noPrinter = false;

    std::function<std::unique_ptr<TextPrinter>()> factory();
    // Sets platform.printer to factory(); the recorder must outlive its use.
    void install(Platform &platform);
    const PrintJob &last() const;
};

} // namespace nurvane::test

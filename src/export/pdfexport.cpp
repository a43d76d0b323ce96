#include "export/pdfexport.h"

#include "data/dberror.h"
#include "export/savefile.h"
#include "platform/dialogs.h"
#include "platform/platform.h"
#include "platform/qtprinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace nurvane {

namespace {

// The printout as the bytes of a PDF file. QPrinter writes only to a named
// file, so it draws into one of its own in the system's temporary folder.
QByteArray pdfBytes(const QString &title, const PrintDocument &document)
{
    const QTemporaryDir dir;
    if (!dir.isValid())
        throw PrintError(QStringLiteral("no folder could be made for it in \"%1\"")
                             .arg(QDir::toNativeSeparators(QDir::tempPath()))
                             .toStdString());
    const QString path = dir.filePath(QStringLiteral("printout.pdf"));
    const std::unique_ptr<TextPrinter> printer = makePdfPrinter(path, pdfPageLayout(), title);
    document(*printer);
    printer->endDoc();
    QFile drawn(path);
    if (!drawn.open(QIODevice::ReadOnly))
        throw PrintError(QStringLiteral("it could not be read back from \"%1\"")
                             .arg(QDir::toNativeSeparators(path))
                             .toStdString());
    return drawn.readAll();
}

} // namespace

bool exportPdf(Platform &platform, const QString &caption, const QString &name, const QString &what,
               const PrintDocument &document)
{
    Dialogs &dialogs = *platform.dialogs;
    const QString suggested = QDir(platform.documentsFolder).filePath(name + QStringLiteral(".pdf"));
    const QString target =
        askFileToWrite(dialogs, caption, suggested, QStringLiteral("PDF files (*.pdf)"), QStringLiteral(".pdf"));
    if (target.isEmpty())
        return false;
    const bool replacing = QFileInfo(target).isFile();
    BusyPointer busy(dialogs);
    QString why;
    try {
        if (saveReplacing(target, pdfBytes(name, document), &why))
            return true;
    } catch (const DbError &e) {
        why = QStringLiteral("the planner database could not be read (%1)").arg(e.text());
    } catch (const std::exception &e) {
        why = QString::fromStdString(e.what());
    }
    busy.release();
    dialogs.message(QStringLiteral("%1 could not be exported to \"%2\": %3. %4")
                        .arg(what, QDir::toNativeSeparators(target), why,
                             replacing ? QStringLiteral("The file that was already there is unchanged.")
                                       : QStringLiteral("No file was made.")),
                    MsgIcon::Stop);
    return false;
}

} // namespace nurvane

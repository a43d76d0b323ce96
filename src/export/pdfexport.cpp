#include "export/pdfexport.h"

#include "data/dberror.h"
#include "platform/dialogs.h"
#include "platform/placefile.h"
#include "platform/platform.h"
#include "platform/qtprinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace nurvane {

namespace {

const QString PdfFilter = QStringLiteral("PDF files (*.pdf)");

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

// Writes the printout to `target` through a file beside it; empty when done,
// else why not.
QString writePdf(const QString &target, const QString &title, const PrintDocument &document)
{
    const QString folder = QFileInfo(target).absolutePath();
    const QString temp = uniqueNameBeside(target);
    // Made here first, for the system's reason when it cannot be: the PDF
    // engine only says that it failed.
    const int fd = ::open(QFile::encodeName(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return whyNotWritten(errno, folder);
    ::close(fd);
    const auto failed = [&temp](const QString &why) {
        QFile::remove(temp);
        return why;
    };
    try {
        const std::unique_ptr<TextPrinter> printer = makePdfPrinter(temp, pdfPageLayout(), title);
        document(*printer);
        printer->endDoc();
    } catch (const DbError &e) {
        return failed(QStringLiteral("The planner database could not be read: %1").arg(e.text()));
    } catch (const std::exception &e) {
        return failed(QString::fromUtf8(e.what()));
    }
    if (!syncFileToDisk(temp))
        return failed(whyNotWritten(errno, folder));
    QString why;
    errno = 0;
    if (!placeReplacing(temp, target, &why)) {
        const int error = errno;
        return failed(error ? whyNotWritten(error, folder) : why);
    }
    return {};
}

} // namespace

QString whyNotWritten(int error, const QString &folder)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return QStringLiteral("The folder \"%1\" does not exist.").arg(shown(folder));
    case EACCES:
    case EPERM: return QStringLiteral("You may not save files in the folder \"%1\".").arg(shown(folder));
    case EROFS: return QStringLiteral("The folder \"%1\" is on a disk that cannot be written to.").arg(shown(folder));
    case ENOSPC:
    case EDQUOT: return QStringLiteral("The disk is full.");
    case ENAMETOOLONG: return QStringLiteral("The file name is too long.");
    default: break;
    }
    return QStringLiteral("The system reported: %1.").arg(QString::fromLocal8Bit(std::strerror(error)));
}

bool exportPdf(Platform &platform, const QString &caption, const QString &name, const PrintDocument &document)
{
    Dialogs &dialogs = *platform.dialogs;
    const QString target = askFileToWrite(dialogs, caption, QDir(platform.documentsFolder).filePath(name + QStringLiteral(".pdf")),
                                          PdfFilter, QStringLiteral(".pdf"));
    if (target.isEmpty())
        return false;
    const bool replacing = QFileInfo::exists(target);
    QString why;
    {
        BusyPointer busy(dialogs);
        why = writePdf(target, name, document);
    }
    if (why.isEmpty())
        return true;
    QString text = QStringLiteral("The PDF file \"%1\" could not be saved. %2").arg(shown(target), why);
    if (replacing)
        text += QStringLiteral(" The file that was there before is unchanged.");
    dialogs.message(text, MsgIcon::Stop);
    return false;
}

} // namespace nurvane

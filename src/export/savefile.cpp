#include "export/savefile.h"

#include "platform/placefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nurvane {

namespace {

QString plainReason(int error, const QString &target)
{
    const QString folder = QDir::toNativeSeparators(QFileInfo(target).absolutePath());
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("the folder \"%1\" does not exist").arg(folder);
    case EACCES:
    case EPERM:
        return QStringLiteral("you are not allowed to save files in the folder \"%1\"").arg(folder);
    case EROFS:
        return QStringLiteral("the folder \"%1\" can only be read, not written to").arg(folder);
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("the disk is full");
    case ENAMETOOLONG:
        return QStringLiteral("the file name is too long");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

// Writes the whole file, with the modes of the one it replaces, and syncs
// it; the errno of the first failure, or 0 (a failed file is gone again).
int writeNewFile(const QByteArray &path, const QByteArray &bytes, const QByteArray &replaced)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    int error = 0;
    struct stat old {};
    if (::stat(replaced.constData(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    for (qsizetype done = 0; done < bytes.size() && !error;) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno != EINTR)
            error = errno;
    }
    // Space is only certain once the data is on the disk.
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error && errno != EINTR)
        error = errno;
    if (error)
        ::unlink(path.constData());
    return error;
}

} // namespace

bool saveReplacing(const QString &target, const QByteArray &bytes, QString *why)
{
    const auto failed = [&](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (QFileInfo(target).isDir())
        return failed(QStringLiteral("\"%1\" is a folder").arg(QDir::toNativeSeparators(target)));
    const QString partial = uniqueNameBeside(target);
    const QByteArray partialName = QFile::encodeName(partial);
    if (const int error = writeNewFile(partialName, bytes, QFile::encodeName(target)))
        return failed(plainReason(error, target));
    QString placing;
    if (!placeReplacing(partial, target, &placing)) {
        ::unlink(partialName.constData());
        return failed(placing);
    }
    return true;
}

} // namespace nurvane

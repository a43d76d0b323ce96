#include "platform/placefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace nurvane {

namespace {
bool unsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EPERM;
}
} // namespace

Placement placeWithoutReplacing(const QString &from, const QString &to, QString *why)
{
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    const auto failed = [&](int error) {
        if (error == EEXIST)
            return Placement::TargetExists;
        if (why)
            *why = QString::fromLocal8Bit(std::strerror(error));
        return Placement::Failed;
    };
    if (::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0)
        return Placement::Placed;
    if (!unsupported(errno))
        return failed(errno);
    // Filesystems without the no-replace rename: a hard link also refuses an
    // existing name in one step.
    if (::link(src.constData(), dst.constData()) == 0) {
        ::unlink(src.constData());
        return Placement::Placed;
    }
    if (!unsupported(errno))
        return failed(errno);
    // No hard links either (FAT, some network shares): the check and the
    // rename are two steps there, the best such a filesystem allows.
    if (QFile::exists(to))
        return Placement::TargetExists;
    if (::rename(src.constData(), dst.constData()) == 0)
        return Placement::Placed;
    return failed(errno);
}

bool syncFileToDisk(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool placeReplacing(const QString &from, const QString &to, QString *why)
{
    const auto failed = [&](int error) {
        if (why)
            *why = QString::fromLocal8Bit(std::strerror(error));
        return false;
    };
    if (!syncFileToDisk(from))
        return failed(errno);
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return failed(errno);
    const QByteArray folder = QFile::encodeName(QFileInfo(to).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // A folder that cannot be synced (some network shares) still holds
        // the complete file under its new name.
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

QString uniqueNameBeside(const QString &target)
{
    return QStringLiteral("%1.%2-%3.new")
        .arg(target)
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::system()->generate64(), 0, 36);
}

} // namespace nurvane

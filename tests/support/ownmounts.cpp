#include "support/ownmounts.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

namespace nurvane::test {

OwnMountsRun rerunWithOwnMounts(const QString &mounts, const QStringList &mountArguments, const QString &testFunction,
                                const QProcessEnvironment &extra)
{
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (::geteuid() != 0 || unshare.isEmpty())
        return {OwnMountsRun::CannotMount, QStringLiteral("mounting a folder of its own needs root and unshare")};
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(extra);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The script's arguments come first; the test program and its function
    // are what is left of them once it has mounted.
    QStringList arguments = {QStringLiteral("--mount"), QStringLiteral("sh"), QStringLiteral("-c"),
                             QStringLiteral("{ %1 ; } || exit 90; shift %2; exec \"$@\"")
                                 .arg(mounts)
                                 .arg(mountArguments.size()),
                             QStringLiteral("sh")};
    arguments << mountArguments << QCoreApplication::applicationFilePath() << testFunction;
    child.start(unshare, arguments);
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        return {OwnMountsRun::Failed, QStringLiteral("the child did not finish:\n") + QString::fromLocal8Bit(child.readAll())};
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == 90)
        return {OwnMountsRun::CannotMount, QStringLiteral("this machine does not allow mounting")};
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return {OwnMountsRun::Failed, output};
    return {OwnMountsRun::Passed, output};
}

} // namespace nurvane::test

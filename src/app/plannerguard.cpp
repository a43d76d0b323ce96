#include "app/plannerguard.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <unistd.h>

namespace nurvane {

namespace {

const QByteArray Request = QByteArrayLiteral("raise\n");
const QByteArray Answer = QByteArrayLiteral("raised\n");
// A request is one short line; anything longer is no request of ours.
constexpr qint64 LongestLine = 64;

#ifdef Q_OS_LINUX
// The kernel removes the name with the process: a program that was killed
// leaves nothing behind, and no folder's setting moves it.
constexpr bool Abstract = true;
constexpr auto ServerOptions = QLocalServer::AbstractNamespaceOption;
constexpr auto ClientOptions = QLocalSocket::AbstractNamespaceOption;
#else
constexpr bool Abstract = false;
constexpr auto ServerOptions = QLocalServer::UserAccessOption;
constexpr auto ClientOptions = QLocalSocket::NoOptions;
#endif

} // namespace

PlannerGuard::PlannerGuard(const QString &plannerPath, QObject *parent) : QObject(parent), planner_(plannerPath) {}

PlannerGuard::~PlannerGuard() = default;

QString PlannerGuard::lockPath(const QString &plannerPath)
{
    return plannerPath + QStringLiteral(".lock");
}

QString PlannerGuard::serverName(const QString &plannerPath)
{
    // The planner may not exist yet; its folder does.
    const QFileInfo planner(plannerPath);
    const QString folder = QFileInfo(planner.absolutePath()).canonicalFilePath();
    const QString path = (folder.isEmpty() ? planner.absolutePath() : folder) + u'/' + planner.fileName();
    // Another user's copy on a shared planner is not this user's window.
    const QByteArray key = QByteArray::number(qulonglong(::getuid())) + '\n' + path.toUtf8();
    return QStringLiteral("org.nurvane.Nurvane-")
           + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32));
}

bool PlannerGuard::acquire()
{
    lock_ = std::make_unique<QLockFile>(lockPath(planner_));
    // A run lasts for hours: only a lock whose program has ended is stale.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0))
        return true;
    if (lock_->error() == QLockFile::LockFailedError)
        return false;
    lock_.reset();
    return true;
}

bool PlannerGuard::askToRaise(int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.setSocketOptions(ClientOptions);
    socket.connectToServer(serverName(planner_));
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;
    socket.write(Request);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return false;
    QByteArray got;
    while (!got.contains('\n') && got.size() < LongestLine) {
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
        got += socket.read(LongestLine);
    }
    return got == Answer;
}

void PlannerGuard::serve(std::function<void()> raise)
{
    const QString name = serverName(planner_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(ServerOptions);
    // This run holds the planner, so a name left by an earlier one is stale.
    if (!Abstract)
        QLocalServer::removeServer(name);
    // Without the server a second start still finds the lock and says so.
    if (!server_->listen(name))
        return;
    connect(server_, &QLocalServer::newConnection, this, [this, raise] {
        while (QLocalSocket *socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, socket, [socket, raise] {
                if (!socket->canReadLine()) {
                    if (socket->bytesAvailable() >= LongestLine)
                        socket->abort();
                    return;
                }
                if (socket->readLine(LongestLine) == Request) {
                    raise();
                    socket->write(Answer);
                }
                socket->disconnectFromServer();
            });
        }
    });
}

} // namespace nurvane

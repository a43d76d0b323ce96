#include "support/ptymodem.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace nurvane::test {

PtyModem::PtyModem()
{
    const int fd = posix_openpt(O_RDWR | O_NOCTTY);
    if (fd < 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    if (grantpt(fd) != 0 || unlockpt(fd) != 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return;
    }
    slavePath_ = QString::fromLocal8Bit(ptsname(fd));
    // Without a slave open, reading the master fails with EIO after every
    // close by the program; one held here keeps the line quiet.
    keepSlave_ = ::open(ptsname(fd), O_RDWR | O_NOCTTY | O_NONBLOCK);
    // No echo or line editing before the program sets the line up itself.
    termios raw{};
    if (keepSlave_ >= 0 && tcgetattr(keepSlave_, &raw) == 0) {
        cfmakeraw(&raw);
        tcsetattr(keepSlave_, TCSANOW, &raw);
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    master_ = fd;
    notifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &PtyModem::readMaster);
}

PtyModem::~PtyModem()
{
    delete notifier_;
    if (keepSlave_ >= 0)
        ::close(keepSlave_);
    if (master_ >= 0)
        ::close(master_);
}

void PtyModem::answer(const QByteArray &command, const QList<QByteArray> &replies, int gapMs)
{
    rules_.append({command, replies, gapMs});
}

void PtyModem::clearReceived()
{
    received_.clear();
    scanned_ = 0;
}

void PtyModem::send(const QByteArray &bytes)
{
    if (master_ < 0)
        return;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            return;
        done += n;
    }
}

void PtyModem::unplug()
{
    delete notifier_;
    notifier_ = nullptr;
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
}

QString PtyModem::lineSettings() const
{
    termios t{};
    if (keepSlave_ < 0 || tcgetattr(keepSlave_, &t) != 0)
        return {};
    int baud = 0;
    switch (cfgetospeed(&t)) {
    case B300: baud = 300; break;
    case B1200: baud = 1200; break;
    case B2400: baud = 2400; break;
    case B9600: baud = 9600; break;
    case B19200: baud = 19200; break;
    case B38400: baud = 38400; break;
    case B115200: baud = 115200; break;
    default: baud = -1; break;
    }
    const char parity = !(t.c_cflag & PARENB) ? 'n' : (t.c_cflag & PARODD) ? 'o' : 'e';
    int bits = 8;
    switch (t.c_cflag & CSIZE) {
    case CS5: bits = 5; break;
    case CS6: bits = 6; break;
    case CS7: bits = 7; break;
    default: bits = 8; break;
    }
    QString s = QStringLiteral("%1,%2,%3,%4").arg(baud).arg(QChar::fromLatin1(parity)).arg(bits).arg((t.c_cflag & CSTOPB) ? 2 : 1);
    if (t.c_cflag & CRTSCTS)
        s += QStringLiteral(",rtscts");
    if (t.c_iflag & (IXON | IXOFF))
        s += QStringLiteral(",xonxoff");
    return s;
}

void PtyModem::readMaster()
{
    char buf[512];
    QByteArray got;
    for (;;) {
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0)
            break;
        got.append(buf, n);
    }
    if (got.isEmpty())
        return;
    received_ += got;
    if (echo_)
        send(got);
    emit dataReceived(got);
    for (bool matched = true; matched;) {
        matched = false;
        for (const Rule &rule : std::as_const(rules_)) {
            const qsizetype at = received_.indexOf(rule.command, scanned_);
            if (at < 0)
                continue;
            scanned_ = at + rule.command.size();
            matched = true;
            for (int i = 0; i < rule.replies.size(); ++i) {
                const QByteArray reply = rule.replies[i];
                QTimer::singleShot(rule.gapMs * (i + 1), this, [this, reply] { send(reply); });
            }
            break;
        }
    }
}

} // namespace nurvane::test

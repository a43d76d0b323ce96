#include "platform/systemserial.h"

#include <QStringList>

namespace nurvane {

std::optional<LineSettings> parseLineSettings(const QString &text)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 4)
        return std::nullopt;
    LineSettings s;
    bool ok = false;
    s.baudRate = parts[0].trimmed().toInt(&ok);
    if (!ok || s.baudRate <= 0)
        return std::nullopt;
    const QString parity = parts[1].trimmed().toLower();
    if (parity == u"n")
        s.parity = QSerialPort::NoParity;
    else if (parity == u"e")
        s.parity = QSerialPort::EvenParity;
    else if (parity == u"o")
        s.parity = QSerialPort::OddParity;
    else if (parity == u"m")
        s.parity = QSerialPort::MarkParity;
    else if (parity == u"s")
        s.parity = QSerialPort::SpaceParity;
    else
        return std::nullopt;
    const int bits = parts[2].trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8)
        return std::nullopt;
    s.dataBits = static_cast<QSerialPort::DataBits>(bits);
    const QString stop = parts[3].trimmed();
    if (stop == u"1")
        s.stopBits = QSerialPort::OneStop;
    else if (stop == u"1.5")
        s.stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == u"2")
        s.stopBits = QSerialPort::TwoStop;
    else
        return std::nullopt;
    return s;
}

QString SystemSerialLine::defaultDevice(int port) { return QStringLiteral("/dev/ttyS%1").arg(port - 1); }

SystemSerialLine::SystemSerialLine(DeviceForPort deviceForPort, QObject *parent)
    : SerialLine(parent), deviceForPort_(deviceForPort ? std::move(deviceForPort) : DeviceForPort(&defaultDevice))
{
    connect(&port_, &QSerialPort::readyRead, this, &SerialLine::readyRead);
    connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        // Only a device that went away ends a dial; a refused DTR change on a
        // line without one is reported by setDtr's result instead.
        if (e == QSerialPort::ResourceError && port_.isOpen()) {
            fail(port_.errorString());
            port_.close();
            emit failed();
        }
    });
}

SystemSerialLine::~SystemSerialLine() { close(); }

void SystemSerialLine::fail(const QString &what)
{
    const QString device = number_ >= 1 ? deviceForPort_(number_) : QString();
    error_ = device.isEmpty() ? QStringLiteral("Comm port %1: %2.").arg(number_).arg(what)
                              : QStringLiteral("Comm port %1 (%2): %3.").arg(number_).arg(device, what);
}

bool SystemSerialLine::open(int port, const QString &settings)
{
    close();
    number_ = port;
    error_.clear();
    if (port < 1) {
        error_ = QStringLiteral("Invalid port number.");
        return false;
    }
    const std::optional<LineSettings> s = parseLineSettings(settings);
    if (!s) {
        error_ = QStringLiteral("Invalid line settings \"%1\".").arg(settings);
        return false;
    }
    port_.setPortName(deviceForPort_(port));
    port_.setBaudRate(s->baudRate);
    port_.setParity(s->parity);
    port_.setDataBits(s->dataBits);
    port_.setStopBits(s->stopBits);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        fail(port_.errorString());
        return false;
    }
    return true;
}

void SystemSerialLine::close()
{
    if (port_.isOpen()) {
        port_.flush();
        port_.close();
    }
}

void SystemSerialLine::discardInput()
{
    if (port_.isOpen())
        port_.clear(QSerialPort::Input);
}

bool SystemSerialLine::write(const QByteArray &data)
{
    if (!port_.isOpen()) {
        fail(QStringLiteral("Port is not open"));
        return false;
    }
    if (port_.write(data) != data.size()) {
        fail(port_.errorString());
        return false;
    }
    // Hand the command to the device now rather than on the next event-loop
    // turn, so a close right after it cannot drop it.
    port_.flush();
    return true;
}

QByteArray SystemSerialLine::readAll() { return port_.isOpen() ? port_.readAll() : QByteArray(); }

bool SystemSerialLine::setDtr(bool on) { return port_.isOpen() && port_.setDataTerminalReady(on); }

std::unique_ptr<SerialLine> makeSystemSerialLine() { return std::make_unique<SystemSerialLine>(); }

} // namespace nurvane

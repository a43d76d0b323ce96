#pragma once
#include "platform/serialline.h"

#include <QSerialPort>
#include <functional>
#include <optional>
#include <memory>

namespace nurvane {

// A serial port of the system through QSerialPort.
class SystemSerialLine : public SerialLine {
    Q_OBJECT
public:
    using DeviceForPort = std::function<QString(int port)>;
    // Port N is /dev/ttyS{N-1} unless told otherwise.
    explicit SystemSerialLine(DeviceForPort deviceForPort = {}, QObject *parent = nullptr);
    ~SystemSerialLine() override;

    bool open(int port, const QString &settings) override;
    void close() override;
    bool isOpen() const override { return port_.isOpen(); }
    void discardInput() override;
    bool write(const QByteArray &data) override;
    QByteArray readAll() override;
    bool setDtr(bool on) override;
    QString errorString() const override { return error_; }

    static QString defaultDevice(int port);

private:
    void fail(const QString &what);
    DeviceForPort deviceForPort_;
    QSerialPort port_;
    int number_ = 0;
    QString error_;
};

struct LineSettings {
    qint32 baudRate = 0;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};
// "2400,n,8,1"; nothing when the text is not a valid setting.
std::optional<LineSettings> parseLineSettings(const QString &text);

std::unique_ptr<SerialLine> makeSystemSerialLine();

} // namespace nurvane

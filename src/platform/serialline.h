#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>

namespace nurvane {

// The modem's serial port, open only during one dial.
class SerialLine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~SerialLine() override = default;
    // settings as "2400,n,8,1"
    virtual bool open(int port, const QString &settings) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual void discardInput() = 0;
    // Hands the bytes to the device before returning.
    virtual bool write(const QByteArray &data) = 0;
    virtual QByteArray readAll() = 0;
    // False where the device has no DTR line to drive (a pseudo-terminal).
    virtual bool setDtr(bool on) = 0;
    // The last failure, as a sentence for the user.
    virtual QString errorString() const = 0;
signals:
    void readyRead();
    // The open device stopped working (unplugged, gone); errorString() says why.
    void failed();
};

} // namespace nurvane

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
    virtual bool write(const QByteArray &data) = 0;
    virtual QByteArray readAll() = 0;
    virtual bool setDtr(bool on) = 0;
    virtual QString errorString() const = 0;
signals:
    void readyRead();
};

} // namespace nurvane

#pragma once
#include <QObject>
#include <QString>

class QWidget;

namespace nurvane {

struct Platform;

// Dials a number through the modem on the chosen serial port.
class AutoDialer : public QObject {
    Q_OBJECT
public:
    AutoDialer(Platform &platform, QWidget *window);
    void AutoDial(const QString &number);
    // The comm-port window, modal.
    void ShowCommport();
private:
    Platform &platform_;
    QWidget *window_;
};

} // namespace nurvane

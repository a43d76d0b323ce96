#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace nurvane {

// Shown while the modem dials: which number, and a way out. Closing it in
// any way (Cancel, Escape, the close button) cancels the dial.
class DialWaitWindow : public QDialog {
    Q_OBJECT
public:
    DialWaitWindow(const QString &number, int port, QWidget *parent);
    QLabel *lblDialing;
    QPushButton *cmdCancel;

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool centred_ = false;
};

} // namespace nurvane

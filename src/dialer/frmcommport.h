#pragma once
#include <QDialog>
#include <array>
#include <cstdint>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

namespace nurvane {

class Dialogs;
class ProfileFile;
class RectShape;

inline const QString ModemPortSection = QStringLiteral("Modem Port");
inline const QString ModemPortKey = QStringLiteral("Modem");

// The comm-port window: picks the modem's serial port, one of four, and
// remembers it in "Win.ini". Closing it any other way than "Save && Exit"
// leaves the setting as it was.
class FrmCommport : public QDialog {
    Q_OBJECT
public:
    FrmCommport(ProfileFile *profile, Dialogs &dialogs, QWidget *parent = nullptr);

    QLabel *Label1;
    RectShape *Shape1;
    QPushButton *Command1;
    std::array<QRadioButton *, 4> Option1;

    // The port number read when the window was loaded (0 when none).
    std::int16_t loadedPort() const { return port_; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void Load();
    void Command1_Click();

    ProfileFile *profile_;
    Dialogs &dialogs_;
    QButtonGroup *group_;
    std::int16_t port_ = 0;
    bool centred_ = false;
};

} // namespace nurvane

#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <chrono>

class QWidget;

namespace nurvane {

struct Platform;

// Dials a number through the modem on the chosen serial port.
class AutoDialer : public QObject {
    Q_OBJECT
public:
    // Owned by `window`; a dial still waiting when it goes ends cleanly.
    AutoDialer(Platform &platform, QWidget *window);
    ~AutoDialer() override;

    void AutoDial(const QString &number);
    // The comm-port window, modal.
    void ShowCommport();

    static constexpr std::chrono::milliseconds DefaultAnswerTimeLimit{60000};
    static constexpr std::chrono::milliseconds DefaultPause{1000};
    // How long the modem has to answer "OK", and the length of each of the
    // two pauses while hanging up.
    void setAnswerTimeLimit(std::chrono::milliseconds limit) { answerTimeLimit_ = limit; }
    void setPause(std::chrono::milliseconds pause) { pause_ = pause; }
    bool isDialling() const { return dial_ != nullptr; }

    static inline const QString LineSettings = QStringLiteral("2400,n,8,1");
    static inline const QByteArray HangUpCommand = QByteArrayLiteral("ATH0\r");
    // Control characters would end the command early or start another one,
    // so they never leave the number; everything else goes as typed.
    static QByteArray dialCommand(const QString &number);
    static QString dialableNumber(const QString &number);

signals:
    // The dial command went out; the modem's answer is awaited.
    void waitingForAnswer();

private:
    struct Dial;
    void runDial(Dial &d, const QString &setting, const QString &number);

    Platform &platform_;
    QWidget *window_;
    Dial *dial_ = nullptr;
    std::chrono::milliseconds answerTimeLimit_ = DefaultAnswerTimeLimit;
    std::chrono::milliseconds pause_ = DefaultPause;
};

} // namespace nurvane

#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace nurvane::test {

// A scripted Hayes modem on the master side of a pseudo-terminal: the
// program opens slavePath() as its serial port; everything it writes is kept
// in received(), and each rule answers a command with replies sent one write
// at a time, a little apart, so the program sees them as separate reads.
// Like a real modem it echoes every byte it receives, unless told not to
// (ATE0).
class PtyModem : public QObject {
    Q_OBJECT
public:
    PtyModem();
    ~PtyModem() override;
    bool isValid() const { return master_ >= 0; }
    QString errorString() const { return error_; }
    QString slavePath() const { return slavePath_; }

    // Whenever `command` arrives (anywhere in what came since the last
    // match), send `replies` in order, `gapMs` apart.
    void answer(const QByteArray &command, const QList<QByteArray> &replies, int gapMs = 30);
    void setEcho(bool on) { echo_ = on; }
    QByteArray received() const { return received_; }
    void clearReceived();
    // Sends bytes now, unasked.
    void send(const QByteArray &bytes);
    // The modem goes away (a cable pulled): the program's side of the line
    // hangs up.
    void unplug();
    // The line as the program set it up, e.g. "2400,n,8,1".
    QString lineSettings() const;

signals:
    void dataReceived(const QByteArray &bytes);

private:
    void readMaster();
    struct Rule {
        QByteArray command;
        QList<QByteArray> replies;
        int gapMs;
    };
    int master_ = -1;
    int keepSlave_ = -1; // keeps the line up between the program's opens
    QSocketNotifier *notifier_ = nullptr;
    QString slavePath_;
    QString error_;
    QByteArray received_;
    qsizetype scanned_ = 0;
    QList<Rule> rules_;
    bool echo_ = true;
};

} // namespace nurvane::test

#include "dialer/autodialer.h"

#include "dialer/dialwaitwindow.h"
#include "dialer/frmcommport.h"
#include "platform/dialogs.h"
#include "platform/platform.h"
#include "platform/profilefile.h"
#include "platform/serialline.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace nurvane {

namespace {
enum Ending { Answered = 1, Cancelled, TimedOut, PortFailed, Abandoned };
const QString CheckPort = QStringLiteral(" Check to see that you are using the proper Comm port.");
} // namespace

// Everything one dial needs, on the caller's stack: after any wait the dialer
// itself may be gone (its window closed), and only this is touched then.
struct AutoDialer::Dial {
    Dial(Dialogs &dialogs, SerialLine *serial, QWidget *window, std::chrono::milliseconds answerTimeLimit,
         std::chrono::milliseconds pause)
        : dialogs(dialogs), serial(serial), window(window), answerTimeLimit(answerTimeLimit), pause(pause)
    {
    }
    Dialogs &dialogs;
    SerialLine *serial;
    QWidget *window;
    std::chrono::milliseconds answerTimeLimit;
    std::chrono::milliseconds pause;
    QEventLoop *loop = nullptr; // the wait running now
    bool waitingForOk = false;
    bool abandoned = false;
    bool portFailed = false;
    QByteArray reply;
};

AutoDialer::AutoDialer(Platform &platform, QWidget *window)
    : QObject(window), platform_(platform), window_(window)
{
    setObjectName(QStringLiteral("AutoDialer"));
}

AutoDialer::~AutoDialer()
{
    if (!dial_)
        return;
    dial_->abandoned = true;
    if (dial_->loop)
        dial_->loop->exit(Abandoned);
    if (SerialLine *s = dial_->serial; s && s->isOpen()) {
        s->write(HangUpCommand);
        s->close();
    }
}

QString AutoDialer::dialableNumber(const QString &number)
{
    QString n;
    n.reserve(number.size());
    for (const QChar c : number)
        if (c.category() != QChar::Other_Control)
            n += c;
    return n;
}

QByteArray AutoDialer::dialCommand(const QString &number)
{
    return QByteArrayLiteral("AT&D2DT") + dialableNumber(number).toUtf8() + QByteArrayLiteral(";\r");
}

void AutoDialer::ShowCommport()
{
    // The window may take the form with it while it is open.
    QPointer<FrmCommport> form = new FrmCommport(platform_.profile, *platform_.dialogs, window_);
    form->exec();
    delete form.data();
}

void AutoDialer::AutoDial(const QString &number)
{
    Dialogs &dialogs = *platform_.dialogs;
    if (dial_) {
        dialogs.beep();
        return;
    }
    const QString setting =
        platform_.profile ? platform_.profile->read(ModemPortSection, ModemPortKey) : QString();
    if (setting.isEmpty()) {
        dialogs.message(QStringLiteral("You need to choose a communications port."), MsgIcon::Stop);
        ShowCommport();
        return;
    }
    Dial dial{dialogs, platform_.serial, window_, answerTimeLimit_, pause_};
    dial_ = &dial;
    // A copy: the caller's text may go with the window during the wait.
    runDial(dial, setting, QString(number));
    if (!dial.abandoned)
        dial_ = nullptr;
}

void AutoDialer::runDial(Dial &d, const QString &setting, const QString &number)
{
    SerialLine *s = d.serial;
    const auto trap = [&](const QString &why) {
        d.dialogs.message(why + CheckPort, MsgIcon::Stop);
        if (s && s->isOpen())
            s->close();
    };
    if (!s) {
        trap(QStringLiteral("No serial port is available."));
        return;
    }
    bool isNumber = false;
    const int port = setting.toInt(&isNumber);
    if (!isNumber || port < 1) {
        trap(QStringLiteral("Invalid port number."));
        return;
    }
    if (!s->open(port, LineSettings)) {
        trap(s->errorString());
        return;
    }

    // Connections end with this object, when the dial does.
    QObject listening;
    connect(s, &SerialLine::readyRead, &listening, [&d, s] {
        d.reply += s->readAll();
        if (d.waitingForOk && d.reply.contains("OK")) {
            d.reply.clear();
            d.waitingForOk = false;
            d.loop->exit(Answered);
        }
        // Only a last "O" can still become "OK"; nothing else is needed again.
        if (d.reply.size() > 1)
            d.reply = d.reply.right(1);
    });
    connect(s, &SerialLine::failed, &listening, [&d] {
        d.portFailed = true;
        if (d.loop)
            d.loop->exit(PortFailed);
    });
    const auto wait = [&d](QEventLoop &loop) {
        d.loop = &loop;
        const int ending = loop.exec();
        d.loop = nullptr;
        return d.abandoned ? int(Abandoned) : ending;
    };
    const auto pause = [&] {
        QEventLoop loop;
        QTimer::singleShot(d.pause, Qt::PreciseTimer, &loop, [&loop] { loop.exit(0); });
        return wait(loop);
    };

    s->discardInput();
    d.reply.clear();
    if (!s->write(dialCommand(number))) {
        trap(s->errorString());
        return;
    }

    int ending = 0;
    {
        QPointer<DialWaitWindow> window = new DialWaitWindow(dialableNumber(number), port, d.window);
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        // A coarse timer may end a 60 s wait three seconds early.
        limit.setTimerType(Qt::PreciseTimer);
        limit.setInterval(d.answerTimeLimit);
        connect(&limit, &QTimer::timeout, &loop, [&loop] { loop.exit(TimedOut); });
        connect(window, &QDialog::finished, &loop, [&loop] { loop.exit(Cancelled); });
        window->show();
        limit.start();
        d.waitingForOk = true;
        emit waitingForAnswer();
        ending = wait(loop);
        d.waitingForOk = false;
        delete window.data();
    }
    if (ending == Abandoned)
        return;
    if (ending == PortFailed) {
        trap(s->errorString());
        return;
    }
    if (ending == Answered) {
        d.dialogs.beep();
        d.dialogs.message(QStringLiteral("Pick up the phone and click OK to talk!"), MsgIcon::Information);
        if (d.abandoned)
            return;
    }

    // ATH0 puts the modem on-hook; with &D2 the DTR drop does it too, which
    // is what hangs up a modem that missed the command.
    if (!d.portFailed && !s->write(HangUpCommand)) {
        trap(s->errorString());
        return;
    }
    if (pause() == Abandoned)
        return;
    if (!d.portFailed) {
        s->setDtr(false);
        if (pause() == Abandoned)
            return;
    }
    if (d.portFailed) {
        trap(s->errorString());
        return;
    }
    s->setDtr(true);
    s->close();

    if (ending == TimedOut)
        d.dialogs.message(QStringLiteral("The modem did not answer. Check that it is turned on and connected "
                                         "to Comm port %1.")
                              .arg(port),
                          MsgIcon::Stop);
}

} // namespace nurvane

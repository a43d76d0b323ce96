#include "dialer/autodialer.h"

#include "dialer/dialwaitwindow.h"
#include "dialer/frmcommport.h"
#include "platform/dialogs.h"
#include "platform/platform.h"
#include "platform/profilefile.h"
#include "platform/serialline.h"

#include <QEventLoop>
#include <algorithm>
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
    // Our own dial command as the modem echoes it back; "OK" counts only in
    // what follows it (a number may hold "OK" itself, as in 1-800-BOOKS).
    QByteArray echo;
    bool echoPassed = false;
};

namespace {
// The length of the longest end of `text` that begins `echo`: an echo still
// arriving, in which an "OK" is not yet the modem's answer.
qsizetype echoInProgress(const QByteArray &text, const QByteArray &echo)
{
    for (qsizetype n = std::min(text.size(), echo.size() - 1); n > 0; --n)
        if (text.endsWith(echo.left(n)))
            return n;
    return 0;
}
} // namespace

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
        if (!d.echoPassed) {
            const qsizetype at = d.reply.indexOf(d.echo);
            if (at >= 0) {
                d.reply.remove(0, at + d.echo.size());
                d.echoPassed = true;
            }
        }
        // A modem with its echo turned off answers straight away.
        const qsizetype pending = d.echoPassed ? 0 : echoInProgress(d.reply, d.echo);
        if (d.waitingForOk && QByteArrayView(d.reply).chopped(pending).contains("OK")) {
            d.reply.clear();
            d.waitingForOk = false;
            d.loop->exit(Answered);
            return;
        }
        // Only a last "O" or an echo still arriving is needed again.
        const qsizetype keep = std::max<qsizetype>(1, pending);
        if (d.reply.size() > keep)
            d.reply = d.reply.right(keep);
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
    d.echo = dialCommand(number);
    d.echoPassed = false;
    if (!s->write(d.echo)) {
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

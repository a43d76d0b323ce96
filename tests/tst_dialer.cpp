// The auto-dialer over a pseudo-terminal with a scripted modem on the other
// end, and the comm-port window, both driven through the main window.
#include "app/frmbaby.h"
#include "ui/widgets.h"
#include "dialer/autodialer.h"
#include "dialer/frmcommport.h"
#include "platform/systemserial.h"
#include "platform/winini.h"
#include "support/ptymodem.h"
#include "support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QtTest>

using namespace nurvane;
using namespace nurvane::test;
using namespace std::chrono_literals;

namespace {

const QByteArray Absent = QByteArrayLiteral("<absent>");
const QByteArray HangUp = QByteArrayLiteral("ATH0\r");
const QString PickUp = QStringLiteral("Pick up the phone and click OK to talk!");
const QString NoAnswer =
    QStringLiteral("The modem did not answer. Check that it is turned on and connected to Comm port 2.");
const QString CheckPort = QStringLiteral(" Check to see that you are using the proper Comm port.");

QByteArray dialOf(const QByteArray &number) { return "AT&D2DT" + number + ";\r"; }

// Runs `act` on the modal window called `name` once it is up, from inside
// that window's own event loop.
void whenModal(const QString &name, std::function<void(QWidget *)> act, int delayMs = 0, int tries = 400)
{
    QTimer::singleShot(delayMs, [=] {
        QWidget *m = QApplication::activeModalWidget();
        if (m && m->objectName() == name)
            act(m);
        else if (tries > 0)
            whenModal(name, act, 5, tries - 1);
        else
            qWarning("no modal window %s", qPrintable(name));
    });
}

// A main window whose Comm port 2 is the pseudo-terminal; every other port
// names a device that does not exist, port 4 a plain file.
struct Rig {
    TestEnv env;
    PtyModem modem;
    QString iniPath = env.dir.filePath(QStringLiteral("config/Win.ini"));
    WinIni ini{iniPath};
    QList<int> portsAsked;
    SystemSerialLine serial{[this](int port) {
        portsAsked << port;
        if (port == 2)
            return modem.slavePath();
        if (port == 4)
            return env.dir.filePath(QStringLiteral("plain-file"));
        return env.dir.filePath(QStringLiteral("no-tty-%1").arg(port));
    }};
    FrmBaby *w = nullptr;
    AutoDialer *dialer = nullptr;

    // With `blockedFolder`, a plain file stands where the configuration
    // folder should be, so nothing can be saved.
    explicit Rig(const QByteArray &file = "[Modem Port]\nModem=2\n", bool blockedFolder = false)
    {
        if (!modem.isValid())
            qFatal("no pseudo-terminal: %s", qPrintable(modem.errorString()));
        if (blockedFolder) {
            QFile blocker(QFileInfo(iniPath).absolutePath());
            blocker.open(QIODevice::WriteOnly);
        } else {
            QDir().mkpath(QFileInfo(iniPath).absolutePath());
        }
        if (file != Absent && !blockedFolder) {
            QFile f(iniPath);
            f.open(QIODevice::WriteOnly);
            f.write(file);
        }
        QFile plain(env.dir.filePath(QStringLiteral("plain-file")));
        plain.open(QIODevice::WriteOnly);
        env.platform.serial = &serial;
        env.platform.profile = &ini;
        w = &env.start();
        dialer = w->findChild<AutoDialer *>(QStringLiteral("AutoDialer"));
        if (!dialer)
            qFatal("no AutoDialer");
        dialer->setAnswerTimeLimit(3s);
        dialer->setPause(10ms);
    }
    ~Rig() { env.closeWindow(); }

    void answerOk(QList<QByteArray> replies = {"\r\nOK\r\n"}, int gapMs = 20)
    {
        modem.answer(";\r", replies, gapMs);
    }
    void dialFrom(const char *field, const QString &text)
    {
        auto *edit = child<QLineEdit>(w, field);
        edit->setText(text);
        focusByTab(edit);
        clickDial();
    }
    void clickDial() { QTest::mouseClick(child<QPushButton>(w, "ct0Autodial"), Qt::LeftButton); }
    QByteArray fileBytes() const
    {
        QFile f(iniPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : Absent;
    }
};

} // namespace

class TestDialer : public QObject {
    Q_OBJECT
private slots:
    void dial_waits_for_ok_and_hangs_up_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("echo");       // the modem echoes what it receives
        QTest::addColumn<QByteArray>("stale"); // waiting on the line before the dial
        QTest::addColumn<QList<QByteArray>>("replies");
        QTest::addColumn<bool>("answered");
        const QString plain = QStringLiteral("555-0142");
        QTest::newRow("OK split across reads") << plain << true << QByteArray() << QList<QByteArray>{"O", "K\r\n"}
                                               << true;
        QTest::newRow("OK after other replies")
            << plain << true << QByteArray() << QList<QByteArray>{"\r\n", "RING\r\n", "\r\nOK\r\n"} << true;
        QTest::newRow("lower-case ok") << plain << true << QByteArray() << QList<QByteArray>{"ok\r\n"} << false;
        QTest::newRow("O and K apart") << plain << true << QByteArray() << QList<QByteArray>{"O\r\n", "K\r\n"}
                                       << false;
        QTest::newRow("silent modem") << plain << true << QByteArray() << QList<QByteArray>{} << false;
        QTest::newRow("old OK discarded") << plain << true << QByteArray("\r\nOK\r\n") << QList<QByteArray>{}
                                          << false;
        // A number with "OK" in it: only what follows the echo of the dial
        // command is the modem's answer.
        const QString vanity = QStringLiteral("1-800-BOOKS");
        QTest::newRow("OK in the echo, then silence") << vanity << true << QByteArray() << QList<QByteArray>{}
                                                      << false;
        QTest::newRow("OK in the echo, then OK") << vanity << true << QByteArray()
                                                 << QList<QByteArray>{"\r\nOK\r\n"} << true;
        QTest::newRow("no echo, OK") << vanity << false << QByteArray() << QList<QByteArray>{"\r\nOK\r\n"}
                                     << true;
        QTest::newRow("echo split inside its OK, silence")
            << vanity << false << QByteArray() << QList<QByteArray>{"AT&D2DT1-800-BO", "OKS;\r"} << false;
        QTest::newRow("echo split inside its OK, then OK")
            << vanity << false << QByteArray()
            << QList<QByteArray>{"\r\nAT&D2DT1-800-BO", "OKS;\r", "\r\nOK\r\n"} << true;
    }
    void dial_waits_for_ok_and_hangs_up()
    {
        QFETCH(QString, number);
        QFETCH(bool, echo);
        QFETCH(QByteArray, stale);
        QFETCH(QList<QByteArray>, replies);
        QFETCH(bool, answered);
        Rig r;
        r.modem.setEcho(echo);
        r.modem.send(stale);
        r.dialer->setAnswerTimeLimit(answered ? 3s : 400ms);
        r.answerOk(replies);

        QString line;
        QString waitText;
        connect(r.dialer, &AutoDialer::waitingForAnswer, this, [&] { line = r.modem.lineSettings(); });
        whenModal(QStringLiteral("DialWait"),
                  [&](QWidget *m) { waitText = child<QLabel>(m, "lblDialing")->text(); });
        struct Seen {
            bool open;
            QByteArray received;
            int beeps;
        };
        QList<Seen> seen;
        r.env.dialogs.onMessage = [&](const RecordingDialogs::Message &) {
            seen.append({r.serial.isOpen(), r.modem.received(), r.env.dialogs.beeps});
        };

        r.dialFrom("t0ClinicPhone", number);

        const QByteArray dial = dialOf(number.toUtf8());
        QTRY_COMPARE(r.modem.received(), dial + HangUp);
        QCOMPARE(r.portsAsked, QList<int>{2});
        QCOMPARE(line, QStringLiteral("2400,n,8,1"));
        QVERIFY2(waitText.contains(number), qPrintable(waitText));
        QCOMPARE(r.env.dialogs.messages.size(), 1);
        const RecordingDialogs::Message &m = r.env.dialogs.messages.first();
        QCOMPARE(m.title, QStringLiteral("NURVANE"));
        if (answered) {
            QCOMPARE(m.text, PickUp);
            QCOMPARE(m.icon, MsgIcon::Information);
            // The user is told while the modem is still on the line, just after the beep.
            QVERIFY(seen.first().open);
            QCOMPARE(seen.first().received, dial);
            QCOMPARE(seen.first().beeps, 1);
        } else {
            QCOMPARE(m.text, NoAnswer);
            QCOMPARE(m.icon, MsgIcon::Stop);
            QVERIFY(!seen.first().open);
            QCOMPARE(seen.first().received, dial + HangUp);
            QCOMPARE(r.env.dialogs.beeps, 0);
        }
        QVERIFY(!r.serial.isOpen());
        QVERIFY(!r.dialer->isDialling());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(r.w->state().NumberToDial, number);
    }

    void dial_sends_the_number_as_typed_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("no phone field had the focus") << QString() << QByteArray();
        QTest::newRow("punctuation and modifiers")
            << QStringLiteral("+1 (555) 010-0142,,9*#W") << QByteArray("+1 (555) 010-0142,,9*#W");
        QTest::newRow("carriage return") << QStringLiteral("555\r0142") << QByteArray("5550142");
        QTest::newRow("line feed and tab") << QStringLiteral("555\n01\t42") << QByteArray("5550142");
        QTest::newRow("escape, DEL, C1") << QStringLiteral("555\x1b" "01\x7f" "42\u0085") << QByteArray("5550142");
        QTest::newRow("non-ASCII as UTF-8") << QStringLiteral("555\u20130142") << QByteArray("555\xE2\x80\x93" "0142");
    }
    void dial_sends_the_number_as_typed()
    {
        QFETCH(QString, number);
        QFETCH(QByteArray, sent);
        Rig r;
        r.answerOk();
        if (number.isEmpty())
            r.clickDial();
        else
            r.dialFrom("t0Emergency", number);
        QTRY_COMPARE(r.modem.received(), dialOf(sent) + HangUp);
        QCOMPARE(r.env.dialogs.lastText(), PickUp);
        // The number itself is left exactly as it was.
        QCOMPARE(r.w->state().NumberToDial, number);
    }

    void two_dials_in_a_row_dial_the_same_number()
    {
        Rig r;
        r.answerOk();
        r.dialFrom("t0PharmacyPhone", QStringLiteral("555-0199"));
        r.clickDial();
        const QByteArray once = dialOf("555-0199") + HangUp;
        QTRY_COMPARE(r.modem.received(), once + once);
        QCOMPARE(r.env.dialogs.messages.size(), 2);
        QCOMPARE(r.env.dialogs.messages[1].text, PickUp);
        QCOMPARE(r.portsAsked, (QList<int>{2, 2}));
        QVERIFY(!r.serial.isOpen());
    }

    void second_dial_while_waiting_only_beeps()
    {
        Rig r;
        r.answerOk({"\r\nOK\r\n"}, 150);
        connect(r.dialer, &AutoDialer::waitingForAnswer, this, [&] {
            QTimer::singleShot(0, r.w, [&] { r.w->AutoDial(); });
        });
        r.dialFrom("t0InsurancePhone", QStringLiteral("555-0100"));
        QTRY_COMPARE(r.modem.received(), dialOf("555-0100") + HangUp);
        QCOMPARE(r.env.dialogs.beeps, 2); // the refused dial, then the pick-up
        QCOMPARE(r.env.dialogs.messages.size(), 1);
        QCOMPARE(r.env.dialogs.lastText(), PickUp);
    }

    void cancel_hangs_up_without_a_message_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel button") << false;
        QTest::newRow("Escape key") << true;
    }
    void cancel_hangs_up_without_a_message()
    {
        QFETCH(bool, escape);
        Rig r;
        r.dialer->setAnswerTimeLimit(60s);
        QString title;
        whenModal(QStringLiteral("DialWait"), [&](QWidget *m) {
            title = m->windowTitle();
            if (escape)
                QTest::keyClick(m, Qt::Key_Escape);
            else
                QTest::mouseClick(child<QPushButton>(m, "cmdCancel"), Qt::LeftButton);
        });
        QElapsedTimer clock;
        clock.start();
        r.dialFrom("t0ClinicPhone", QStringLiteral("555-0142"));
        QVERIFY(clock.elapsed() < 10000);
        QTRY_COMPARE(r.modem.received(), dialOf("555-0142") + HangUp);
        QCOMPARE(title, QStringLiteral("NURVANE"));
        QVERIFY(r.env.dialogs.messages.isEmpty());
        QVERIFY(!r.serial.isOpen());
        QVERIFY(!r.dialer->isDialling());
    }

    void main_window_going_away_ends_the_dial_data()
    {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("closed") << false;
        QTest::newRow("destroyed") << true;
    }
    void main_window_going_away_ends_the_dial()
    {
        QFETCH(bool, destroy);
        Rig r;
        r.dialer->setAnswerTimeLimit(60s);
        connect(r.dialer, &AutoDialer::waitingForAnswer, this, [&] {
            QTimer::singleShot(0, this, [&] {
                if (destroy)
                    r.env.closeWindow();
                else
                    r.w->close();
            });
        });
        QTimer::singleShot(0, r.w, &FrmBaby::AutoDial);
        QTRY_COMPARE(r.modem.received(), dialOf("") + HangUp);
        QTRY_VERIFY(!r.serial.isOpen());
        QVERIFY(r.env.dialogs.messages.isEmpty());
        if (!destroy)
            QTRY_VERIFY(!r.dialer->isDialling());
    }

    void no_port_chosen_asks_for_one_and_dials_nothing_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("save");
        QTest::newRow("no file") << Absent << true;
        QTest::newRow("empty value") << QByteArray("[Modem Port]\nModem=\n") << true;
        QTest::newRow("blank value") << QByteArray("[Modem Port]\nModem=   \n") << true;
        QTest::newRow("window closed unsaved") << Absent << false;
    }
    void no_port_chosen_asks_for_one_and_dials_nothing()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, save);
        Rig r(file);
        r.answerOk();
        bool opened = false;
        whenModal(QStringLiteral("FrmCommport"), [&](QWidget *m) {
            opened = true;
            QTest::mouseClick(child<QRadioButton>(m, "Option1_1"), Qt::LeftButton);
            if (save)
                QTest::mouseClick(child<QPushButton>(m, "Command1"), Qt::LeftButton);
            else
                QTest::keyClick(m, Qt::Key_Escape);
        });
        r.dialFrom("t0ClinicPhone", QStringLiteral("555-0142"));
        QVERIFY(opened);
        QCOMPARE(r.env.dialogs.messages.size(), save ? 2 : 1);
        QCOMPARE(r.env.dialogs.messages[0].text, QStringLiteral("You need to choose a communications port."));
        QCOMPARE(r.env.dialogs.messages[0].icon, MsgIcon::Stop);
        QVERIFY(r.portsAsked.isEmpty());
        QTest::qWait(50);
        QVERIFY(r.modem.received().isEmpty());
        if (!save)
            return;
        QCOMPARE(r.env.dialogs.messages[1].text, QStringLiteral("This program will now default to Comm port: 2"));
        // The next dial uses the port just chosen.
        r.clickDial();
        QTRY_COMPARE(r.modem.received(), dialOf("555-0142") + HangUp);
        QCOMPARE(r.portsAsked, QList<int>{2});
    }

    void port_that_cannot_be_used_data()
    {
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<QString>("description");
        QTest::newRow("no such device") << QByteArray("3") << "Comm port 3 (%1/no-tty-3): ";
        QTest::newRow("port 5, set by hand") << QByteArray("5") << "Comm port 5 (%1/no-tty-5): ";
        QTest::newRow("not a serial device") << QByteArray("4") << "Comm port 4 (%1/plain-file): ";
        QTest::newRow("not a number") << QByteArray("abc") << "Invalid port number.";
        QTest::newRow("port 0") << QByteArray("0") << "Invalid port number.";
    }
    void port_that_cannot_be_used()
    {
        QFETCH(QByteArray, setting);
        QFETCH(QString, description);
        Rig r("[Modem Port]\nModem=" + setting + "\n");
        r.dialFrom("t0ClinicPhone", QStringLiteral("555-0142"));
        QCOMPARE(r.env.dialogs.messages.size(), 1);
        const RecordingDialogs::Message &m = r.env.dialogs.messages.first();
        if (description.contains(u'%'))
            description = description.arg(r.env.dir.path());
        QVERIFY2(m.text.startsWith(description), qPrintable(m.text));
        QVERIFY2(m.text.endsWith(u'.' + CheckPort), qPrintable(m.text));
        if (!description.endsWith(u'.'))
            QCOMPARE(m.text, r.serial.errorString() + CheckPort);
        QCOMPARE(m.icon, MsgIcon::Stop);
        QVERIFY(!r.serial.isOpen());
        QVERIFY(!r.dialer->isDialling());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void modem_gone_while_waiting()
    {
        Rig r;
        r.dialer->setAnswerTimeLimit(60s);
        connect(r.dialer, &AutoDialer::waitingForAnswer, this, [&] {
            QTimer::singleShot(20, this, [&] { r.modem.unplug(); });
        });
        QElapsedTimer clock;
        clock.start();
        r.dialFrom("t0ClinicPhone", QStringLiteral("555-0142"));
        QVERIFY(clock.elapsed() < 10000);
        QCOMPARE(r.env.dialogs.messages.size(), 1);
        QVERIFY2(r.env.dialogs.messages[0].text.endsWith(CheckPort), qPrintable(r.env.dialogs.messages[0].text));
        QCOMPARE(r.env.dialogs.messages[0].icon, MsgIcon::Stop);
        QVERIFY(!r.serial.isOpen());
    }

    void commport_window_layout()
    {
        Rig r;
        QWidget *form = nullptr;
        QRect screen;
        struct Control {
            QString name, caption;
            QRect place;
        };
        QList<Control> controls;
        whenModal(QStringLiteral("FrmCommport"), [&](QWidget *m) {
            form = m;
            QCOMPARE(m->windowTitle(), QString());
            QCOMPARE(m->size(), QSize(198, 147));
            screen = m->screen()->geometry();
            QCOMPARE(m->frameGeometry().center(), screen.center());
            for (QWidget *c : m->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                QString caption;
                if (auto *l = qobject_cast<QLabel *>(c))
                    caption = l->text();
                else if (auto *b = qobject_cast<QAbstractButton *>(c))
                    caption = b->text();
                controls.append({c->objectName(), caption, c->geometry()});
            }
            QFont f = child<QLabel>(m, "Label1")->font();
            QVERIFY(f.bold());
            QCOMPARE(f.pointSize(), 12);
            m->close();
        });
        child<QAction>(r.w, "Autodialmnu")->trigger();
        QVERIFY(form);
        const QList<Control> expected = {
            {"Shape1", "", QRect(24, 32, 153, 105)},
            {"Label1", "Select Comm Port", QRect(8, 8, 185, 25)},
            {"Command1", "Save && Exit", QRect(32, 40, 137, 25)},
            {"Option1_0", "Com1", QRect(40, 80, 49, 17)},
            {"Option1_1", "Com2", QRect(40, 104, 49, 17)},
            {"Option1_2", "Com3", QRect(112, 80, 57, 17)},
            {"Option1_3", "Com4", QRect(112, 104, 49, 17)},
        };
        QCOMPARE(controls.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(controls[i].name, expected[i].name);
            QCOMPARE(controls[i].caption, expected[i].caption);
            QCOMPARE(controls[i].place, expected[i].place);
        }
        QVERIFY(r.env.dialogs.messages.isEmpty());
    }

    void commport_window_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("shown");  // Option1 index chosen on opening, -1 none
        QTest::addColumn<int>("choose"); // index clicked before saving, -1 none
        QTest::addColumn<QString>("saved");
        QTest::newRow("3 shows Com3") << QByteArray("[Modem Port]\nModem=3\n") << 2 << -1 << "3";
        QTest::newRow("no setting shows none, saves empty") << Absent << -1 << -1 << "";
        QTest::newRow("choosing Com2") << Absent << -1 << 1 << "2";
        QTest::newRow("5 shows none") << QByteArray("[Modem Port]\nModem=5\n") << -1 << -1 << "";
        QTest::newRow("3x reads as 3") << QByteArray("[modem port]\nMODEM = 3x\n") << 2 << -1 << "3";
        QTest::newRow("Com4 changed to Com1") << QByteArray("[Modem Port]\nModem=4\n") << 3 << 0 << "1";
        QTest::newRow("garbage shows none") << QByteArray("[Modem Port]\nModem=COM1\n") << -1 << 3 << "4";
        // The port is the number of the leading digits, never a rounded one.
        QTest::newRow("2.6 shows Com2") << QByteArray("[Modem Port]\nModem=2.6\n") << 1 << -1 << "2";
        QTest::newRow("1e1 shows Com1") << QByteArray("[Modem Port]\nModem=1e1\n") << 0 << -1 << "1";
        QTest::newRow("blank before 4 shows Com4") << QByteArray("[Modem Port]\nModem= 4\n") << 3 << -1 << "4";
        QTest::newRow("0 shows none") << QByteArray("[Modem Port]\nModem=0\n") << -1 << -1 << "";
        QTest::newRow("empty shows none") << QByteArray("[Modem Port]\nModem=\n") << -1 << -1 << "";
        QTest::newRow("-1 shows none") << QByteArray("[Modem Port]\nModem=-1\n") << -1 << -1 << "";
        QTest::newRow("65538 shows none") << QByteArray("[Modem Port]\nModem=65538\n") << -1 << -1 << "";
    }
    void commport_window()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, shown);
        QFETCH(int, choose);
        QFETCH(QString, saved);
        Rig r(file);
        QList<bool> checked;
        bool stillOpen = true;
        whenModal(QStringLiteral("FrmCommport"), [&](QWidget *m) {
            for (int k = 0; k < 4; ++k)
                checked << child<QRadioButton>(m, qPrintable(QStringLiteral("Option1_%1").arg(k)))->isChecked();
            if (choose >= 0)
                QTest::mouseClick(child<QRadioButton>(m, qPrintable(QStringLiteral("Option1_%1").arg(choose))),
                                  Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>(m, "Command1"), Qt::LeftButton);
            stillOpen = m->isVisible();
        });
        child<QAction>(r.w, "Autodialmnu")->trigger();
        QList<bool> expected(4, false);
        if (shown >= 0)
            expected[shown] = true;
        QCOMPARE(checked, expected);
        QVERIFY(!stillOpen);
        QCOMPARE(r.env.dialogs.messages.size(), 1);
        QCOMPARE(r.env.dialogs.messages[0].text, QStringLiteral("This program will now default to Comm port: ") + saved);
        QCOMPARE(r.env.dialogs.messages[0].icon, MsgIcon::None);
        QCOMPARE(r.ini.read(ModemPortSection, ModemPortKey), saved);
        // Written, even when empty, on the key's own line.
        const QByteArray line = r.fileBytes().trimmed().split('\n').last();
        QVERIFY2(line.contains('='), line.constData());
        QCOMPARE(line.mid(line.indexOf('=') + 1).trimmed(), saved.toUtf8());
        QVERIFY(r.portsAsked.isEmpty());
    }

    void commport_closed_unsaved_keeps_the_setting_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("close button") << false;
    }
    void commport_closed_unsaved_keeps_the_setting()
    {
        QFETCH(bool, escape);
        const QByteArray file = "; mine\n[Modem Port]\nModem=3\n";
        Rig r(file);
        whenModal(QStringLiteral("FrmCommport"), [&](QWidget *m) {
            QTest::mouseClick(child<QRadioButton>(m, "Option1_0"), Qt::LeftButton);
            if (escape)
                QTest::keyClick(m, Qt::Key_Escape);
            else
                m->close();
        });
        child<QAction>(r.w, "Autodialmnu")->trigger();
        QCOMPARE(r.fileBytes(), file);
        QVERIFY(r.env.dialogs.messages.isEmpty());
    }

    void commport_save_failure_keeps_the_window_open()
    {
        Rig r(Absent, true);
        bool stillOpen = false;
        whenModal(QStringLiteral("FrmCommport"), [&](QWidget *m) {
            QTest::mouseClick(child<QRadioButton>(m, "Option1_2"), Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>(m, "Command1"), Qt::LeftButton);
            stillOpen = m->isVisible() && QApplication::activeModalWidget() == m;
            m->close();
        });
        child<QAction>(r.w, "Autodialmnu")->trigger();
        QVERIFY(stillOpen);
        QCOMPARE(r.env.dialogs.messages.size(), 1);
        const RecordingDialogs::Message &m = r.env.dialogs.messages.first();
        QVERIFY2(m.text.startsWith(QStringLiteral("The Comm port setting could not be saved. ")), qPrintable(m.text));
        const QString folder = QFileInfo(r.iniPath).absolutePath();
        QVERIFY2(m.text.contains(QDir::toNativeSeparators(folder)), qPrintable(m.text));
        QCOMPARE(m.icon, MsgIcon::Stop);
        QVERIFY(QFileInfo(folder).isFile());
    }
};

QTEST_MAIN(TestDialer)
#include "tst_dialer.moc"

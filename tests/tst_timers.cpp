// The contraction timer and the kick counter: their rules for the last hour
// and the call pattern, storage that survives a crash, the keyboard, the
// screen reader, and the call to the care provider through the modem.
#include "app/frmbaby.h"
#include "dialer/autodialer.h"
#include "general/generalpage.h"
#include "platform/systemserial.h"
#include "platform/winini.h"
#include "support/ptymodem.h"
#include "support/testenv.h"
#include "timers/contractiontimer.h"
#include "timers/kickcounter.h"
#include "timers/timerrules.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTreeWidget>
#include <QtTest>

#include <ctime>

using namespace nurvane;
using namespace nurvane::test;

namespace {

// Runs a statement on a connection of the test's own, as another program
// reading the file would; each row's values as text, "<null>" for none.
QList<QStringList> onFile(const QString &path, const QString &sql)
{
    QList<QStringList> rows;
    const QString name = QStringLiteral("peek");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot open %s", qPrintable(path));
        QSqlQuery q(db);
        if (!q.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < q.record().count(); ++i)
                r << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            rows << r;
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

QList<QStringList> storedContractions(const TestEnv &env)
{
    return onFile(env.dbPath(), QStringLiteral("SELECT Start_Time, End_Time FROM Contractions ORDER BY Start_Time"));
}

QList<QStringList> storedSessions(const TestEnv &env)
{
    return onFile(env.dbPath(),
                  QStringLiteral("SELECT Start_Time, End_Time, Movements FROM Kick_Sessions ORDER BY Start_Time"));
}

// Opens a window from the Tools menu as the user does, and waits until it
// has the keyboard.
template <class W>
W *openFromMenu(FrmBaby &w, const char *action)
{
    child<QAction>(&w, action)->trigger();
    W *window = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<W *>(top); found && found->isVisible())
            window = found;
    if (!window)
        qFatal("%s opened no window", action);
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("window never exposed");
    QApplication::setActiveWindow(window);
    QCoreApplication::processEvents();
    return window;
}

void press(int key)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        qFatal("nothing has the keyboard");
    QTest::keyClick(focus, Qt::Key(key));
}

QStringList lineTexts(const QTreeWidget *list, int row)
{
    QStringList texts;
    const QTreeWidgetItem *line = list->topLevelItem(row);
    for (int c = 0; line && c < list->columnCount(); ++c)
        texts << line->text(c);
    return texts;
}

QString readerName(QObject *o) { return QAccessible::queryAccessibleInterface(o)->text(QAccessible::Name); }

// A contraction sequence: start offset from the hour's beginning in seconds,
// and its length (-1 while it lasts).
using Sequence = QList<QPoint>;

Sequence regular(int count, int apart, int lasting, int from = 0)
{
    Sequence s;
    for (int i = 0; i < count; ++i)
        s << QPoint(from + i * apart, lasting);
    return s;
}

const QDateTime HourStart(QDate(2001, 1, 10), QTime(8, 0), Qt::UTC);

QList<Contraction> newestFirst(const Sequence &s)
{
    QList<Contraction> list;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QDateTime start = HourStart.addSecs(s[i].x());
        list.prepend({qint64(i + 1), start, s[i].y() < 0 ? QDateTime() : start.addSecs(s[i].y())});
    }
    return list;
}

} // namespace

class TestTimers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A zone with an offset, so that local times are really converted.
        qputenv("TZ", "EST5EDT,M3.2.0,M11.1.0");
        tzset();
    }

    void last_hour_and_the_call_pattern_data()
    {
        QTest::addColumn<Sequence>("sequence");
        QTest::addColumn<int>("now");     // seconds after the first start's hour began
        QTest::addColumn<QString>("summary"); // empty: not checked
        QTest::addColumn<bool>("pattern");

        const int end13 = 12 * 300 + 60; // just after the 13th of a 5-minute series ends
        QTest::newRow("nothing yet") << Sequence{} << 0 << "In the last hour: no contractions." << false;
        QTest::newRow("5 min apart, 1 min long, an hour")
            << regular(13, 300, 60) << end13
            << "In the last hour: 12 contractions, lasting 1 min on average, 5 min apart on average." << true;
        QTest::newRow("apart 5:30, the limit") << regular(13, 330, 60) << 12 * 330 + 60 << QString() << true;
        QTest::newRow("apart 5:31, just over") << regular(13, 331, 60) << 12 * 331 + 60 << QString() << false;
        QTest::newRow("lasting 45 s, the limit") << regular(13, 300, 45) << end13 << QString() << true;
        QTest::newRow("lasting 44 s, just under") << regular(13, 300, 44) << end13 << QString() << false;
        Sequence short1 = regular(13, 300, 60);
        short1[6].setY(40);
        QTest::newRow("one short in the hour") << short1 << end13 << QString() << false;
        Sequence held = regular(13, 300, 60);
        held[0].setX(1); // the run covers 59:59
        QTest::newRow("59:59 of pattern") << held << end13 << QString() << false;
        Sequence gap = regular(13, 300, 60);
        gap.removeAt(6);
        QTest::newRow("a 10-minute gap in the hour")
            << gap << end13 << "In the last hour: 11 contractions, lasting 1 min on average, 5 min 30 s apart on average."
            << false;
        QTest::newRow("4:50 apart for 58 minutes") << regular(13, 290, 60) << 12 * 290 + 60 << QString()
                                                         << false;
        QTest::newRow("longer, with an older start outside the hour")
            << regular(20, 300, 70) << 19 * 300 + 70
            << "In the last hour: 12 contractions, lasting 1 min 10 s on average, 5 min apart on average." << true;
        Sequence running = regular(13, 300, 60);
        running.last().setY(-1);
        QTest::newRow("the 13th still going on")
            << running << 12 * 300
            << "In the last hour: 13 contractions, lasting 1 min on average, 5 min apart on average." << true;
        Sequence late = regular(12, 300, 60);
        late << QPoint(11 * 300 + 331, -1);
        QTest::newRow("the one going on began too late") << late << 11 * 300 + 340 << QString() << false;
        Sequence forgotten = regular(13, 300, 60);
        forgotten[5].setY(-1);
        QTest::newRow("an older one never stopped") << forgotten << end13 << QString() << false;
        QTest::newRow("next one 5:30 due") << regular(13, 300, 60) << 12 * 300 + 330 << QString() << true;
        QTest::newRow("next one overdue") << regular(13, 300, 60) << 12 * 300 + 331 << QString() << false;
        QTest::newRow("one alone") << regular(1, 300, 62) << 100 << "In the last hour: 1 contraction, lasting 1 min 2 s."
                                   << false;
        QTest::newRow("two") << regular(2, 400, 50) << 500
                             << "In the last hour: 2 contractions, lasting 50 s on average, 6 min 40 s apart." << false;
        QTest::newRow("all over an hour ago") << regular(3, 300, 60) << 3 * 3600
                                              << "In the last hour: no contractions." << false;
    }
    void last_hour_and_the_call_pattern()
    {
        QFETCH(Sequence, sequence);
        QFETCH(int, now);
        QFETCH(QString, summary);
        QFETCH(bool, pattern);
        const QList<Contraction> list = newestFirst(sequence);
        const QDateTime at = HourStart.addSecs(now);
        if (!summary.isEmpty())
            QCOMPARE(summaryText(lastHour(list, at)), summary);
        QCOMPARE(callPatternHeld(list, at), pattern);
    }

    // A clock set back or forward while the program runs, or a planner
    // reopened after its clock changed: no stored end before its start, no
    // start filed before an older one, nothing below zero.
    void clock_changes_never_run_time_backwards()
    {
        const QDateTime nine(QDate(2001, 1, 10), QTime(9, 0, 0, 600), Qt::UTC);
        const QDateTime stored = nextStamp(nine, 5000, {}, std::nullopt);
        QCOMPARE(storedUtc(stored), QStringLiteral("2001-01-10T09:00:00Z"));

        const RunningSpan span = RunningSpan::startedNow(1, stored, 5000);
        // The wall clock goes back an hour; 70 s pass on the monotonic clock.
        QCOMPARE(span.endAt(75000), stored.addSecs(70));
        const Stamp afterStop{span.endAt(75000), 75000};
        const QDateTime next = nextStamp(nine.addSecs(-3600), 95000, afterStop.utc, afterStop);
        QCOMPARE(next, stored.addSecs(90));
        // Set forward (or woken from sleep): the wall clock is believed.
        QCOMPARE(nextStamp(nine.addSecs(7200), 96000, afterStop.utc, afterStop), wholeSecond(nine.addSecs(7200)));
        // From an earlier run, with the clock since set back: never before it.
        QCOMPARE(nextStamp(nine.addSecs(-600), 10, stored, std::nullopt), stored);

        // A start found in the file that lies ahead of the clock counts from 0.
        const RunningSpan ahead = RunningSpan::resumed(2, nine.addSecs(300), nine, 100);
        QCOMPARE(ahead.elapsedMs(100), 0);
        QCOMPARE(ahead.elapsedMs(4100), 4000);
        QCOMPARE(ahead.endAt(100), nine.addSecs(300));
        const RunningSpan behind = RunningSpan::resumed(3, stored, stored.addSecs(40), 100);
        QCOMPARE(behind.elapsedMs(1100), 41000);

        const Contraction inverted{4, nine, nine.addSecs(-30)};
        QCOMPARE(inverted.seconds(), 0);
        QCOMPARE(clockText(-5), QStringLiteral("0:00"));
        QCOMPARE(clockText(3723), QStringLiteral("1:02:03"));
        QCOMPARE(utcFromStored(QStringLiteral("2001-02-30T09:00:00Z")), QDateTime());
        QCOMPARE(utcFromStored(QStringLiteral("2001-01-10 09:00:05")), nine.addMSecs(4400));
    }

    void menu_opens_one_window_each()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        QCOMPARE(child<QAction>(&w, "mnuContractionTimer")->text(), QStringLiteral("&Contraction Timer..."));
        QCOMPARE(child<QAction>(&w, "mnuKickCounter")->text(), QStringLiteral("&Kick Counter..."));
        auto *timer = openFromMenu<ContractionTimer>(w, "mnuContractionTimer");
        QVERIFY(!timer->isModal());
        QCOMPARE(timer->windowTitle(), QStringLiteral("Contraction Timer"));
        timer->close();
        QCOMPARE(openFromMenu<ContractionTimer>(w, "mnuContractionTimer"), timer);
        auto *kicks = openFromMenu<KickCounter>(w, "mnuKickCounter");
        QCOMPARE(openFromMenu<KickCounter>(w, "mnuKickCounter"), kicks);
        QCOMPARE(kicks->lblGuidance->text(), KickCounter::Guidance);
        QCOMPARE(KickCounter::Guidance,
                 QStringLiteral("If you notice fewer movements than usual, contact your care provider."));
        // Both can be made larger, and the main window stays usable.
        QVERIFY(timer->maximumWidth() > timer->width() && kicks->maximumHeight() > kicks->height());
        QVERIFY(w.isEnabled());
        w.close();
        QVERIFY(!timer->isVisible() && !kicks->isVisible());
    }

    // From the window's first focus, Space and Enter alone do the work; the
    // list takes them for the timer too, and Delete removes its line.
    void keyboard_times_contractions()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        auto *t = openFromMenu<ContractionTimer>(w, "mnuContractionTimer");
        QCOMPARE(QApplication::focusWidget(), t->cmdStartStop);
        QCOMPARE(t->cmdStartStop->text(), QStringLiteral("&Start"));

        press(Qt::Key_Space);
        QVERIFY(t->isTiming());
        QCOMPARE(t->cmdStartStop->text(), QStringLiteral("&Stop"));
        QCOMPARE(storedContractions(env), (QList<QStringList>{{"2001-01-10T09:00:00Z", "<null>"}}));
        QCOMPARE(lineTexts(t->lstContractions, 0), (QStringList{"4:00:00 AM", "going on", ""}));
        env.clock.advance(65'000);
        press(Qt::Key_Return);
        QVERIFY(!t->isTiming());
        QCOMPARE(storedContractions(env), (QList<QStringList>{{"2001-01-10T09:00:00Z", "2001-01-10T09:01:05Z"}}));
        QCOMPARE(t->lblTime->text(), QStringLiteral("1:05"));

        env.clock.advance(4 * 60'000);
        // The list's caption takes the keyboard to it.
        QTest::keyClick(t, Qt::Key_N, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), t->lstContractions);
        press(Qt::Key_Space);
        QVERIFY(t->isTiming());
        env.clock.advance(50'000);
        press(Qt::Key_Enter);
        QVERIFY(!t->isTiming());
        QCOMPARE(lineTexts(t->lstContractions, 0), (QStringList{"4:05:05 AM", "0:50", "5:05"}));
        QCOMPARE(lineTexts(t->lstContractions, 1), (QStringList{"4:00:00 AM", "1:05", ""}));
        QCOMPARE(t->lblSummary->text(),
                 QStringLiteral("In the last hour: 2 contractions, lasting 58 s on average, 5 min 5 s apart."));

        // Delete on the older line: the newer one no longer follows a start.
        QTest::keyClick(t->lstContractions, Qt::Key_End);
        QCOMPARE(t->lstContractions->currentItem(), t->lstContractions->topLevelItem(1));
        QVERIFY(t->cmdDelete->isEnabled());
        QTest::keyClick(t->lstContractions, Qt::Key_Delete);
        QCOMPARE(storedContractions(env), (QList<QStringList>{{"2001-01-10T09:05:05Z", "2001-01-10T09:05:55Z"}}));
        QCOMPARE(t->lstContractions->topLevelItemCount(), 1);
        QCOMPARE(lineTexts(t->lstContractions, 0), (QStringList{"4:05:05 AM", "0:50", ""}));
        QVERIFY(!t->cmdDelete->isEnabled());
        QVERIFY(env.dialogs.messages.isEmpty());

        // Escape closes the window; nothing is lost by it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!t->isVisible());
        QCOMPARE(storedContractions(env).size(), 1);
    }

    // Twelve stored contractions five minutes apart; the thirteenth, an hour
    // after the first, brings the message, and it goes once the next is overdue.
    void call_pattern_shown_and_withdrawn()
    {
        TestEnv env;
        env.start();
        env.closeWindow();
        for (int i = 0; i < 12; ++i) {
            const QDateTime start = env.clock.utc.addSecs(-3600 + 300 * i);
            onFile(env.dbPath(), QStringLiteral("INSERT INTO Contractions VALUES ('%1', '%2')")
                                     .arg(storedUtc(start), storedUtc(start.addSecs(60))));
        }
        FrmBaby &w = env.start();
        auto *t = openFromMenu<ContractionTimer>(w, "mnuContractionTimer");
        QVERIFY(!t->lblCallPattern->isVisible());
        QCOMPARE(t->lblSummary->text(),
                 QStringLiteral("In the last hour: 12 contractions, lasting 1 min on average, 5 min apart on average."));
        press(Qt::Key_Space);
        QVERIFY(t->lblCallPattern->isVisible());
        QCOMPARE(t->lblCallPattern->text(), CallPatternMessage);
        env.clock.advance(62'000);
        press(Qt::Key_Space);
        QVERIFY(t->lblCallPattern->isVisible());
        env.clock.advance(330'000 - 62'000 + 1000);
        QTRY_VERIFY(!t->lblCallPattern->isVisible());
        QCOMPARE(t->lblSummary->text(),
                 QStringLiteral("In the last hour: 11 contractions, lasting 1 min on average, 5 min apart on average."));
    }

    void clear_all_asks_first_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    void clear_all_asks_first()
    {
        QFETCH(bool, yes);
        TestEnv env;
        FrmBaby &w = env.start();
        auto *t = openFromMenu<ContractionTimer>(w, "mnuContractionTimer");
        for (int i = 0; i < 5; ++i) {
            t->StartStop();
            env.clock.advance(60'000);
        }
        QVERIFY(t->isTiming());
        env.dialogs.questionAnswers = {yes};
        QTest::mouseClick(t->cmdClearAll, Qt::LeftButton);
        QCOMPARE(env.dialogs.questions,
                 QStringList{QStringLiteral("Delete all 3 contractions in the list? This cannot be undone.")});
        QCOMPARE(storedContractions(env).size(), yes ? 0 : 3);
        QCOMPARE(t->lstContractions->topLevelItemCount(), yes ? 0 : 3);
        QCOMPARE(t->isTiming(), !yes);
        QCOMPARE(t->cmdClearAll->isEnabled(), !yes);
    }

    // Deleting the one being timed (a mistaken tap) stops the timing.
    void delete_the_mistaken_start()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        auto *t = openFromMenu<ContractionTimer>(w, "mnuContractionTimer");
        QTest::mouseClick(t->cmdStartStop, Qt::LeftButton);
        QTest::mouseClick(t->lstContractions->viewport(), Qt::LeftButton, {},
                          t->lstContractions->visualItemRect(t->lstContractions->topLevelItem(0)).center());
        QTest::mouseClick(t->cmdDelete, Qt::LeftButton);
        QVERIFY(!t->isTiming());
        QVERIFY(storedContractions(env).isEmpty());
        QCOMPARE(t->cmdStartStop->text(), QStringLiteral("&Start"));
    }

    void kick_session_by_keyboard()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        auto *k = openFromMenu<KickCounter>(w, "mnuKickCounter");
        QCOMPARE(QApplication::focusWidget(), k->cmdStart);
        QVERIFY(!k->cmdMovement->isEnabled());
        press(Qt::Key_Space);
        QVERIFY(k->isCounting());
        QCOMPARE(QApplication::focusWidget(), k->cmdMovement);
        QCOMPARE(storedSessions(env), (QList<QStringList>{{"2001-01-10T09:00:00Z", "<null>", "0"}}));
        for (int i = 1; i <= 9; ++i) {
            env.clock.advance(i % 2 ? 60'000 : 90'000);
            press(i % 2 ? Qt::Key_Space : Qt::Key_Return);
            QCOMPARE(k->lblCount->text(), QString::number(i));
            QCOMPARE(storedSessions(env).first().at(2), QString::number(i));
        }
        QCOMPARE(storedSessions(env).first().at(1), QStringLiteral("<null>"));
        env.clock.advance(40'000);
        press(Qt::Key_Space);
        // The tenth ends the session by itself, 11 min 40 s after it began.
        QVERIFY(!k->isCounting());
        QCOMPARE(storedSessions(env), (QList<QStringList>{{"2001-01-10T09:00:00Z", "2001-01-10T09:11:40Z", "10"}}));
        QCOMPARE(k->lblCount->text(), QStringLiteral("10"));
        QCOMPARE(k->lblElapsed->text(), QStringLiteral("11:40"));
        QCOMPARE(k->lblStatus->text(), QStringLiteral("10 movements took 11 min 40 s."));
        QCOMPARE(lineTexts(k->lstSessions, 0), (QStringList{"1/10/2001", "4:00:00 AM", "10", "12"}));
        // One press too many starts nothing.
        QCOMPARE(QApplication::focusWidget(), k->lstSessions);
        press(Qt::Key_Space);
        press(Qt::Key_Return);
        QVERIFY(!k->isCounting());
        QCOMPARE(storedSessions(env).size(), 1);

        // "Stop" ends one early.
        QTest::mouseClick(k->cmdStart, Qt::LeftButton);
        env.clock.advance(30'000);
        QTest::mouseClick(k->cmdMovement, Qt::LeftButton);
        env.clock.advance(125'000);
        QTest::mouseClick(k->cmdStop, Qt::LeftButton);
        QCOMPARE(storedSessions(env).last(), (QStringList{"2001-01-10T09:11:40Z", "2001-01-10T09:14:15Z", "1"}));
        QCOMPARE(k->lblStatus->text(), QStringLiteral("Last session: 1 movement in 2 min 35 s."));
        QCOMPARE(k->lstSessions->topLevelItemCount(), 2);
        QCOMPARE(lineTexts(k->lstSessions, 0), (QStringList{"1/10/2001", "4:11:40 AM", "1", "3"}));
    }

    // The process ends without closing anything; the planner is opened again.
    void going_on_after_a_crash()
    {
        TestEnv env;
        {
            FrmBaby &w = env.start();
            auto *t = openFromMenu<ContractionTimer>(w, "mnuContractionTimer");
            QTest::mouseClick(t->cmdStartStop, Qt::LeftButton);
            auto *k = openFromMenu<KickCounter>(w, "mnuKickCounter");
            QTest::mouseClick(k->cmdStart, Qt::LeftButton);
            for (int i = 0; i < 3; ++i)
                QTest::mouseClick(k->cmdMovement, Qt::LeftButton);
            // Already in the file, as another program sees it.
            QCOMPARE(storedContractions(env), (QList<QStringList>{{"2001-01-10T09:00:00Z", "<null>"}}));
            QCOMPARE(storedSessions(env), (QList<QStringList>{{"2001-01-10T09:00:00Z", "<null>", "3"}}));
            env.clock.advance(30'000);
        }
        env.closeWindow();
        env.clock.advance(10'000);
        // The new run's monotonic clock starts from nothing.
        env.clock.monotonic = 5;

        FrmBaby &w = env.start();
        auto *t = openFromMenu<ContractionTimer>(w, "mnuContractionTimer");
        QVERIFY(t->isTiming());
        QCOMPARE(t->lblTime->text(), QStringLiteral("0:40"));
        QCOMPARE(QApplication::focusWidget(), t->cmdStartStop);
        env.clock.advance(5'000);
        press(Qt::Key_Space);
        QCOMPARE(storedContractions(env), (QList<QStringList>{{"2001-01-10T09:00:00Z", "2001-01-10T09:00:45Z"}}));

        auto *k = openFromMenu<KickCounter>(w, "mnuKickCounter");
        QVERIFY(k->isCounting());
        QCOMPARE(k->lblCount->text(), QStringLiteral("3"));
        QCOMPARE(k->lblElapsed->text(), QStringLiteral("0:45"));
        QCOMPARE(QApplication::focusWidget(), k->cmdMovement);
        press(Qt::Key_Space);
        QCOMPARE(storedSessions(env).first().at(2), QStringLiteral("4"));
        QVERIFY(env.dialogs.messages.isEmpty());
    }

    // Rows another tool wrote: one that cannot be read is left out, and one
    // whose end is unreadable or before its start lasted no time at all; none
    // of them is taken for a contraction going on.
    void odd_rows_in_the_file()
    {
        TestEnv env;
        env.start();
        env.closeWindow();
        onFile(env.dbPath(), QStringLiteral("INSERT INTO Contractions VALUES ('soon', NULL), "
                                            "('2001-01-10T08:00:00Z', 'later'), "
                                            "('2001-01-10T08:10:00Z', '2001-01-10T08:09:00Z')"));
        FrmBaby &w = env.start();
        auto *t = openFromMenu<ContractionTimer>(w, "mnuContractionTimer");
        QVERIFY(!t->isTiming());
        QCOMPARE(t->lstContractions->topLevelItemCount(), 2);
        QCOMPARE(lineTexts(t->lstContractions, 0), (QStringList{"3:10:00 AM", "0:00", "10:00"}));
        QCOMPARE(lineTexts(t->lstContractions, 1), (QStringList{"3:00:00 AM", "0:00", ""}));
        press(Qt::Key_Space);
        QVERIFY(t->isTiming());
        QCOMPARE(storedContractions(env).size(), 4);
    }

    // The wall clock set back an hour in the middle of a contraction.
    void clock_set_back_while_timing()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        auto *t = openFromMenu<ContractionTimer>(w, "mnuContractionTimer");
        t->StartStop();
        env.clock.monotonic += 70'000;
        env.clock.utc = env.clock.utc.addSecs(-3600 + 70);
        t->StartStop();
        env.clock.advance(200'000);
        t->StartStop();
        QCOMPARE(storedContractions(env),
                 (QList<QStringList>{{"2001-01-10T09:00:00Z", "2001-01-10T09:01:10Z"}, {"2001-01-10T09:04:30Z", "<null>"}}));
        QCOMPARE(lineTexts(t->lstContractions, 0).at(2), QStringLiteral("4:30"));
        QCOMPARE(lineTexts(t->lstContractions, 1).at(1), QStringLiteral("1:10"));
    }

    // A change that cannot be stored is told, and the window shows only what
    // the file holds.
    void failed_writes_show_what_is_stored()
    {
        TestEnv env;
        env.start();
        env.closeWindow();
        // The fourth movement of a session cannot be written.
        onFile(env.dbPath(), QStringLiteral("CREATE TRIGGER no_fourth BEFORE UPDATE ON Kick_Sessions "
                                            "WHEN NEW.Movements = 4 BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
        FrmBaby &w = env.start();
        auto *k = openFromMenu<KickCounter>(w, "mnuKickCounter");
        k->StartSession();
        for (int i = 0; i < 4; ++i)
            press(Qt::Key_Space);
        QCOMPARE(env.dialogs.messages.size(), 1);
        QCOMPARE(env.dialogs.messages[0].icon, MsgIcon::Stop);
        QVERIFY2(env.dialogs.lastText().startsWith(QStringLiteral("This movement could not be saved, so it is not counted. ")),
                 qPrintable(env.dialogs.lastText()));
        QVERIFY(env.dialogs.lastText().contains(env.dbPath()));
        QVERIFY(env.dialogs.lastText().contains(QStringLiteral("disk I/O error")));
        QCOMPARE(k->lblCount->text(), QStringLiteral("3"));
        QCOMPARE(storedSessions(env).first().at(2), QStringLiteral("3"));
        QVERIFY(k->isCounting());
        env.closeWindow();

        // A planner that can only be read: nothing starts.
        env.platform.readOnlyDatabase = true;
        FrmBaby &ro = env.start();
        env.dialogs.messages.clear();
        auto *t = openFromMenu<ContractionTimer>(ro, "mnuContractionTimer");
        press(Qt::Key_Space);
        QVERIFY(!t->isTiming());
        QCOMPARE(t->lstContractions->topLevelItemCount(), 0);
        QCOMPARE(env.dialogs.lastText(),
                 QStringLiteral("The start of this contraction could not be saved, so it is not being timed. The "
                                "planner database \"%1\" can only be read.")
                     .arg(QDir::toNativeSeparators(env.dbPath())));
        auto *k2 = openFromMenu<KickCounter>(ro, "mnuKickCounter");
        QVERIFY(k2->isCounting());
        press(Qt::Key_Space);
        QCOMPARE(k2->lblCount->text(), QStringLiteral("3"));
        QTest::mouseClick(k2->cmdStop, Qt::LeftButton);
        QVERIFY(k2->isCounting());
        QVERIFY(env.dialogs.lastText().startsWith(
            QStringLiteral("The end of this session could not be saved, so it is still going on.")));
    }

    // The reader hears the time and the count when the user acts, not at
    // every tick, and every control has a name.
    void screen_reader_hears_actions_not_ticks()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        auto *t = openFromMenu<ContractionTimer>(w, "mnuContractionTimer");
        auto *k = openFromMenu<KickCounter>(w, "mnuKickCounter");
        for (QWidget *window : {static_cast<QWidget *>(t), static_cast<QWidget *>(k)}) {
            for (QPushButton *b : window->findChildren<QPushButton *>())
                QVERIFY2(!readerName(b).isEmpty(), qPrintable(b->objectName()));
            for (QTreeWidget *list : window->findChildren<QTreeWidget *>()) {
                QVERIFY(list->focusPolicy() & Qt::TabFocus);
                QVERIFY(!readerName(list).isEmpty());
            }
        }
        QCOMPARE(readerName(t->lstContractions), QStringLiteral("Contractions, newest first:"));
        QCOMPARE(readerName(t->cmdCallProvider), QStringLiteral("Call Care Provider"));

        // Told of the time at Start and Stop, never by the ticks between.
        QSignalSpy timeTold(t, &TimerWindow::announced);
        t->StartStop();
        QCOMPARE(timeTold.size(), 1);
        QCOMPARE(timeTold.first().first().value<QLabel *>(), t->lblTime);
        env.clock.advance(3000);
        QTRY_COMPARE(t->lblTime->text(), QStringLiteral("0:03"));
        env.clock.advance(1000);
        QTRY_COMPARE(t->lblTime->text(), QStringLiteral("0:04"));
        QCOMPARE(timeTold.size(), 1);
        // With a name of its own, a label's new text is not sent to the reader.
        QVERIFY(!t->lblTime->accessibleName().isEmpty());
        QCOMPARE(readerName(t->lblTime), QStringLiteral("This contraction: 0:04"));
        QCOMPARE(QAccessible::queryAccessibleInterface(t->lblTime)->text(QAccessible::Value), QStringLiteral("0:04"));
        t->StartStop();
        QCOMPARE(timeTold.size(), 2);
        QCOMPARE(readerName(t->lblTime), QStringLiteral("Last contraction: 0:04"));

        QSignalSpy countTold(k, &TimerWindow::announced);
        const auto countsTold = [&] {
            int n = 0;
            for (const auto &args : countTold)
                n += args.first().value<QLabel *>() == k->lblCount;
            return n;
        };
        k->StartSession();
        k->Movement();
        QCOMPARE(readerName(k->lblCount), QStringLiteral("Movements: 1"));
        QCOMPARE(countsTold(), 2);
        env.clock.advance(2000);
        QTRY_COMPARE(k->lblElapsed->text(), QStringLiteral("0:02"));
        QCOMPARE(countsTold(), 2);
        k->Movement();
        QCOMPARE(countsTold(), 3);
        QCOMPARE(readerName(k->lblElapsed), QStringLiteral("Time: 0:02"));
    }

    void call_care_provider_data()
    {
        QTest::addColumn<QString>("emergency");
        QTest::addColumn<QString>("clinic");
        QTest::addColumn<QByteArray>("dialled"); // empty: nothing
        QTest::newRow("emergency phone") << "555-0100" << "555-0199" << QByteArray("555-0100");
        QTest::newRow("only the clinic's") << "" << "555-0199" << QByteArray("555-0199");
        QTest::newRow("blank emergency phone") << "   " << "555-0199" << QByteArray("555-0199");
        QTest::newRow("neither") << "" << " " << QByteArray();
    }
    void call_care_provider()
    {
        QFETCH(QString, emergency);
        QFETCH(QString, clinic);
        QFETCH(QByteArray, dialled);
        TestEnv env;
        PtyModem modem;
        QVERIFY2(modem.isValid(), qPrintable(modem.errorString()));
        QDir().mkpath(env.dir.filePath(QStringLiteral("config")));
        const QString ini = env.dir.filePath(QStringLiteral("config/Win.ini"));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Modem Port]\nModem=2\n");
        f.close();
        WinIni profile(ini);
        QList<int> ports;
        SystemSerialLine serial([&](int port) {
            ports << port;
            return port == 2 ? modem.slavePath() : QString();
        });
        env.platform.serial = &serial;
        env.platform.profile = &profile;
        modem.answer(";\r", {"\r\nOK\r\n"});
        FrmBaby &w = env.start();
        w.findChild<AutoDialer *>()->setPause(std::chrono::milliseconds(10));
        // What the General Information page shows, saved or not.
        w.generalPage()->t0Emergency->setText(emergency);
        w.generalPage()->t0ClinicPhone->setText(clinic);

        auto *t = openFromMenu<ContractionTimer>(w, "mnuContractionTimer");
        QTest::mouseClick(t->cmdCallProvider, Qt::LeftButton);
        if (dialled.isEmpty()) {
            QCOMPARE(env.dialogs.messages.size(), 1);
            QVERIFY(env.dialogs.lastText().startsWith(
                QStringLiteral("No phone number for your care provider is on the General Information page.")));
            QVERIFY(ports.isEmpty());
            return;
        }
        QTRY_COMPARE(modem.received(), "AT&D2DT" + dialled + ";\rATH0\r");
        QCOMPARE(ports, QList<int>{2});
        QCOMPARE(env.dialogs.lastText(), QStringLiteral("Pick up the phone and click OK to talk!"));
        QCOMPARE(w.state().NumberToDial, QString::fromUtf8(dialled));
    }
};

QTEST_MAIN(TestTimers)
#include "tst_timers.moc"

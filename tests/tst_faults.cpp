// Every save of every page against a disk that fails: each write, sync,
// truncate and delete of the planner and its journal is made to fail in
// turn (once, or from then on; as an I/O error or a full disk). The user is
// told, nothing hangs, the page shows only what is stored, and the file
// afterwards is whole and holds the change entirely or not at all.
#include "app/frmbaby.h"
#include "appointments/appointmentspage.h"
#include "data/plannerdb.h"
#include "general/generalpage.h"
#include "names/namespage.h"
#include "notes/notespage.h"
#include "shower/showerpage.h"
#include "support/faultvfs.h"
#include "support/ownmounts.h"
#include "support/pagecheck.h"
#include "support/plannerfiles.h"
#include "platform/datetext.h"
#include "support/testenv.h"
#include "chart/weightchartwindow.h"
#include "timers/contractiontimer.h"
#include "timers/kickcounter.h"
#include "ui/sstab.h"
#include "wishlist/wishlistpage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QSqlError>
#include <QSqlQuery>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <optional>

using namespace nurvane;
using namespace nurvane::test;

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("could not write %s", qPrintable(path));
}

void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }

void showPage(FrmBaby &w, int index)
{
    QTest::mouseClick(w.SSTab1()->tabButton(index), Qt::LeftButton);
}

// One save as a user makes it: `prepare` brings the page to where the save
// starts (uncounted), `save` is the click that writes. `shown` is what the
// page shows as stored afterwards; `pending` its new-record state.
struct SaveCase {
    std::function<void(FrmBaby &)> prepare;
    std::function<void(FrmBaby &)> save;
    std::function<QStringList(FrmBaby &)> shown;
    std::function<bool(FrmBaby &)> pending;
    // The day's first save, which first keeps a safety copy.
    bool firstOfTheDay = false;
};

// The trial under way, for the saves that answer a question or a file
// dialog.
TestEnv *currentEnv = nullptr;

QByteArray &templatePlanner();

// A backup to restore: the template planner with one more note.
QString backupToRestore()
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("backup.mdb"));
    if (!QFile::exists(path)) {
        QFile::remove(path);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(templatePlanner()) != templatePlanner().size())
            qFatal("no backup");
        out.close();
        PlannerDb db(path);
        db.open();
        db.addRow(QStringLiteral("Notes"), {{QStringLiteral("Date"), QStringLiteral("1/9/2001")},
                                           {QStringLiteral("PersonalNotes"), QStringLiteral("Only in the backup")}});
    }
    return path;
}

// A Tools window opened from its menu item, as the user does.
template <class W>
W *tool(FrmBaby &w, const char *action)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<W *>(top); found && found->isVisible())
            return found;
    child<QAction>(&w, action)->trigger();
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<W *>(top); found && found->isVisible())
            return found;
    qFatal("%s opened no window", action);
}

QStringList treeLines(const QTreeWidget *list)
{
    QStringList lines;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList columns;
        for (int c = 0; c < list->columnCount(); ++c)
            columns << list->topLevelItem(i)->text(c);
        lines << columns.join(u'|');
    }
    return lines;
}

QStringList comboEntries(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// The planner every trial starts from: made once, with a row in each user
// table so that every earlier row can be checked after a fault.
QByteArray &templatePlanner()
{
    static QByteArray bytes;
    return bytes;
}

SaveCase saveCase(const QString &name)
{
    const auto appointments = [](FrmBaby &w) { return lineTexts(w.appointmentsPage()->t2AppointmentLst); };
    const auto guests = [](FrmBaby &w) { return lineTexts(w.showerPage()->t4GuestsLst); };
    const auto items = [](FrmBaby &w) { return lineTexts(w.wishListPage()->t5WishItemsLst); };
    const auto notes = [](FrmBaby &w) { return comboEntries(w.notesPage()->t6DatesCombo); };
    const auto newAppointment = [](FrmBaby &w) { return w.appointmentsPage()->NewAppointment; };
    const auto newGuest = [](FrmBaby &w) { return w.showerPage()->NewGuest; };
    const auto addingItem = [](FrmBaby &w) { return w.wishListPage()->AddingNewItem; };
    const auto newNote = [](FrmBaby &w) { return w.notesPage()->NewNotePending; };
    const auto none = [](FrmBaby &) { return QStringList(); };
    const auto never = [](FrmBaby &) { return false; };

    if (name == u"general information" || name == u"general information, first of the day")
        return {[](FrmBaby &w) { w.generalPage()->t0Provider->setText(QStringLiteral("Dr. Faulty")); },
                [](FrmBaby &w) { click(w.generalPage()->ct0UpdateInfo); }, none, never, name.endsWith(u"day")};
    if (name == u"chosen name")
        return {[](FrmBaby &w) {
                    showPage(w, 1);
                    click(w.namesPage()->t1BoyChk);
                },
                [](FrmBaby &w) { click(w.namesPage()->ct1Select); }, none, never};
    if (name == u"appointment added")
        return {[](FrmBaby &w) {
                    showPage(w, 2);
                    AppointmentsPage *p = w.appointmentsPage();
                    click(p->t2cNewRecord);
                    p->t2AppointmentDate->setText(QStringLiteral("3/5/2001"));
                    p->t2AppointmentTime->setText(QStringLiteral("9:15"));
                    p->t2CurrentWeight->setText(QStringLiteral("151"));
                },
                [](FrmBaby &w) { click(w.appointmentsPage()->t2cUpdateAppointment); }, appointments, newAppointment};
    if (name == u"appointment edited")
        return {[](FrmBaby &w) {
                    showPage(w, 2);
                    AppointmentsPage *p = w.appointmentsPage();
                    clickLine(p->t2AppointmentLst, 0);
                    p->t2Comments->setPlainText(QStringLiteral("edited"));
                },
                [](FrmBaby &w) { click(w.appointmentsPage()->t2cUpdateAppointment); }, appointments, newAppointment};
    if (name == u"appointment deleted")
        return {[](FrmBaby &w) {
                    showPage(w, 2);
                    clickLine(w.appointmentsPage()->t2AppointmentLst, 0);
                },
                [](FrmBaby &w) { click(w.appointmentsPage()->t2DeleteAppointment); }, appointments, newAppointment};
    if (name == u"guest added")
        return {[](FrmBaby &w) {
                    showPage(w, 3);
                    ShowerPage *p = w.showerPage();
                    click(p->t4cAddGuest);
                    p->t4LastName->setText(QStringLiteral("Okafor"));
                    p->t4FirstName->setText(QStringLiteral("Ada"));
                    p->t4City->setText(QStringLiteral("Lagos"));
                },
                [](FrmBaby &w) { click(w.showerPage()->t4cUpdateRecord); }, guests, newGuest};
    if (name == u"guest edited")
        return {[](FrmBaby &w) {
                    showPage(w, 3);
                    ShowerPage *p = w.showerPage();
                    clickLine(p->t4GuestsLst, 0);
                    p->t4GiftReceived->setText(QStringLiteral("Blanket"));
                },
                [](FrmBaby &w) { click(w.showerPage()->t4cUpdateRecord); }, guests, newGuest};
    if (name == u"guest deleted")
        return {[](FrmBaby &w) {
                    showPage(w, 3);
                    clickLine(w.showerPage()->t4GuestsLst, 0);
                },
                [](FrmBaby &w) { click(w.showerPage()->t4cDeleteRecord); }, guests, newGuest};
    if (name == u"wish item added")
        return {[](FrmBaby &w) {
                    showPage(w, 4);
                    WishListPage *p = w.wishListPage();
                    click(p->t5cAddItem);
                    p->t5WishItem->setText(QStringLiteral("Stroller"));
                    p->t5ItemCost->setText(QStringLiteral("250"));
                },
                [](FrmBaby &w) { click(w.wishListPage()->t5cUpdateRecord); }, items, addingItem};
    if (name == u"wish item edited")
        return {[](FrmBaby &w) {
                    showPage(w, 4);
                    WishListPage *p = w.wishListPage();
                    clickLine(p->t5WishItemsLst, 0);
                    p->t5ItemCost->setText(QStringLiteral("99.5"));
                },
                [](FrmBaby &w) { click(w.wishListPage()->t5cUpdateRecord); }, items, addingItem};
    if (name == u"wish item deleted")
        return {[](FrmBaby &w) {
                    showPage(w, 4);
                    clickLine(w.wishListPage()->t5WishItemsLst, 0);
                },
                [](FrmBaby &w) { click(w.wishListPage()->t5DeleteFromList); }, items, addingItem};
    if (name == u"equipment check list")
        return {[](FrmBaby &w) {
                    showPage(w, 4);
                    w.wishListPage()->t5CribChk->click();
                },
                [](FrmBaby &w) { click(w.wishListPage()->t5Updatechecklist); }, none, never};
    if (name == u"note added")
        return {[](FrmBaby &w) {
                    showPage(w, 0);
                    showPage(w, 5);
                    NotesPage *p = w.notesPage();
                    click(p->t6commands[2]);
                    p->t6Notestxt->setPlainText(QStringLiteral("A new note"));
                },
                [](FrmBaby &w) { click(w.notesPage()->t6commands[4]); }, notes, newNote};
    if (name == u"note edited")
        return {[](FrmBaby &w) {
                    showPage(w, 0);
                    showPage(w, 5);
                    w.notesPage()->t6Notestxt->setPlainText(QStringLiteral("Edited note"));
                },
                [](FrmBaby &w) { click(w.notesPage()->t6commands[4]); }, notes, newNote};
    if (name == u"note deleted")
        return {[](FrmBaby &w) {
                    showPage(w, 0);
                    showPage(w, 5);
                },
                [](FrmBaby &w) { click(w.notesPage()->t6commands[3]); }, notes, newNote};
    if (name == u"tip edited")
        return {[](FrmBaby &w) {
                    showPage(w, 0);
                    showPage(w, 5);
                    NotesPage *p = w.notesPage();
                    click(p->t6commands[1]);
                    p->selectEntry(0);
                    p->t6Notestxt->setPlainText(QStringLiteral("A better tip"));
                },
                [](FrmBaby &w) { click(w.notesPage()->t6commands[4]); }, none, never};
    const auto timer = [](FrmBaby &w) { return tool<ContractionTimer>(w, "mnuContractionTimer"); };
    const auto kicks = [](FrmBaby &w) { return tool<KickCounter>(w, "mnuKickCounter"); };
    const auto contractions = [timer](FrmBaby &w) { return treeLines(timer(w)->lstContractions); };
    const auto sessions = [kicks](FrmBaby &w) {
        return treeLines(kicks(w)->lstSessions) << kicks(w)->lblCount->text();
    };
    const auto timing = [timer](FrmBaby &w) { return timer(w)->isTiming(); };
    const auto counting = [kicks](FrmBaby &w) { return kicks(w)->isCounting(); };
    if (name == u"height for the chart")
        return {[](FrmBaby &w) {
                    WeightChartWindow *chart = tool<WeightChartWindow>(w, "mnuWeightChart");
                    chart->heightFeet->setText(QStringLiteral("5"));
                    chart->heightInches->setText(QStringLiteral("6"));
                },
                [](FrmBaby &w) { QTest::keyClick(tool<WeightChartWindow>(w, "mnuWeightChart")->heightInches, Qt::Key_Return); },
                none, never};
    if (name == u"planner restored")
        return {[](FrmBaby &w) {
                    showPage(w, 0);
                    showPage(w, 5);
                    currentEnv->dialogs.fileAnswers = {backupToRestore()};
                    currentEnv->dialogs.questionAnswers = {true};
                },
                [](FrmBaby &w) { child<QAction>(&w, "mnuRestore")->trigger(); }, notes, never};
    if (name == u"contraction started")
        return {[timer](FrmBaby &w) { timer(w); }, [timer](FrmBaby &w) { click(timer(w)->cmdStartStop); },
                contractions, timing};
    if (name == u"contraction stopped")
        return {[timer](FrmBaby &w) { click(timer(w)->cmdStartStop); },
                [timer](FrmBaby &w) { click(timer(w)->cmdStartStop); }, contractions, timing};
    if (name == u"contraction deleted")
        return {[timer](FrmBaby &w) { timer(w)->lstContractions->setCurrentItem(timer(w)->lstContractions->topLevelItem(0)); },
                [timer](FrmBaby &w) { click(timer(w)->cmdDelete); }, contractions, timing};
    if (name == u"kick session started")
        return {[kicks](FrmBaby &w) { kicks(w); }, [kicks](FrmBaby &w) { click(kicks(w)->cmdStart); }, sessions,
                counting};
    if (name == u"movement counted")
        return {[kicks](FrmBaby &w) { click(kicks(w)->cmdStart); },
                [kicks](FrmBaby &w) { click(kicks(w)->cmdMovement); }, sessions, counting};
    qFatal("no save case %s", qPrintable(name));
}

const QStringList SaveCases = {
    "general information", "general information, first of the day", "chosen name",      "appointment added", "appointment edited", "appointment deleted",
    "guest added",         "guest edited",     "guest deleted",     "wish item added",    "wish item edited",
    "wish item deleted",   "equipment check list", "note added",    "note edited",        "note deleted",
    "tip edited",          "contraction started", "contraction stopped", "contraction deleted",
    "kick session started", "movement counted",   "height for the chart", "planner restored",
};

struct Outcome {
    QStringList dump;
    QStringList shown;
};

// One run of a save on a fresh copy of the template planner; with `fault`,
// the given operation fails. What the file holds afterwards, and what the
// page showed.
struct Trial {
    int operations = 0;
    QStringList dumpBefore;
    QStringList dumpAfter;
    QStringList shownBefore;
    QStringList shown;
    bool pendingBefore = false;
    bool pendingAfter = false;
    QList<RecordingDialogs::Message> messages;
    QString integrity;
    bool followUpSaved = false;
    QStringList trace;
    int failures = 0;
};

Trial runTrial(const SaveCase &c, std::optional<std::tuple<int, FaultVfs::Error, bool>> fault, bool followUp)
{
    Trial t;
    TestEnv env;
    currentEnv = &env;
    writeFile(env.dbPath(), templatePlanner());
    if (!c.firstOfTheDay) {
        // Today's safety copy is made already; it reads the planner and
        // writes only its own file, and one case covers it.
        QDir(env.programFolder()).mkpath(QStringLiteral("Backups"));
        writeFile(env.programFolder() + QStringLiteral("/Backups/Nurvane %1.mdb").arg(isoDate(env.clock.date)), "");
    }
    FaultVfs &vfs = FaultVfs::instance();
    vfs.watch(env.dbPath());
    vfs.count();
    FrmBaby &w = env.start();
    if (!w.started())
        qFatal("the template planner did not open");
    w.show();
    c.prepare(w);
    // What the file holds just before the save (preparing may store too).
    t.dumpBefore = everyRow(env.dbPath());
    t.pendingBefore = c.pending(w);
    t.shownBefore = c.shown(w);
    env.dialogs.messages.clear();
    if (fault)
        vfs.failAt(std::get<0>(*fault), std::get<1>(*fault), std::get<2>(*fault));
    else
        vfs.count();
    c.save(w);
    t.operations = vfs.operations();
    t.trace = vfs.trace();
    t.failures = vfs.failures();
    vfs.heal();
    t.messages = env.dialogs.messages;
    t.shown = c.shown(w);
    t.pendingAfter = c.pending(w);
    if (followUp) {
        // Once the disk works again, the next save is stored as usual.
        env.dialogs.messages.clear();
        showPage(w, 0);
        w.generalPage()->t0Pharmacy->setText(QStringLiteral("After the fault"));
        click(w.generalPage()->ct0UpdateInfo);
        t.followUpSaved = env.dialogs.messages.isEmpty();
    }
    env.closeWindow();
    vfs.watch(QString());
    {
        RawPlanner raw(env.dbPath());
        t.integrity = raw.column(QStringLiteral("PRAGMA integrity_check")).join(u' ');
        if (followUp)
            t.followUpSaved = t.followUpSaved
                              && raw.column(QStringLiteral("SELECT Pharmacy FROM General_Info")) == QStringList{"After the fault"};
    }
    t.dumpAfter = everyRow(env.dbPath());
    return t;
}

// Every operation of a save, unless it makes very many (a restore copies
// the whole file): then the first and last ones, where the journal is
// begun and the change committed, and every tenth between them. The
// environment variable NURVANE_FAULTS_EVERY_OPERATION asks for all.
QList<int> operationsToFail(int count)
{
    QList<int> ns;
    const bool all = qEnvironmentVariableIsSet("NURVANE_FAULTS_EVERY_OPERATION");
    for (int n = 1; n <= count; ++n)
        if (all || count <= 40 || n <= 15 || n > count - 15 || n % 10 == 0)
            ns << n;
    return ns;
}

QStringList withoutRowsOf(QStringList dump, const QString &table)
{
    dump.removeIf([&](const QString &row) { return row.startsWith(table + u'|'); });
    return dump;
}

} // namespace

class TestFaults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        FaultVfs::instance();
        TestEnv maker;
        FrmBaby &w = maker.start();
        PlannerDb &db = w.db();
        db.addRow("General_Info", {{"Caregiver", "Dr. Able"}, {"Normal_Weight", "140"}});
        db.addRow("Chosen_Names", {{"FirstName", "Ruth"}, {"MiddleName", "Ann"}, {"Girl", true}});
        db.addRow("Appointments", {{"Appointment_Date", "2/1/2001"}, {"Appointment_Time", "10:00"}, {"Weight", "145"}});
        db.addRow("Appointments", {{"Appointment_Date", "4/1/2001"}, {"Appointment_Time", "11:00"}, {"Weight", "150"}});
        db.addRow("Shower", {{"Lname", "Brown"}, {"FName", "Cal"}, {"Announcement", true}});
        db.addRow("Shower", {{"Lname", "Diaz"}, {"FName", "Eva"}});
        db.addRow("Wish_List", {{"Item", "Bottles"}, {"Category", "Feeding"}, {"Item_Cost", "12"}});
        db.addRow("Wish_List", {{"Item", "Rattle"}, {"Item_Cost", "3"}});
        db.addRow("Baby_Items", {{"Item", "Socks"}, {"Category", "Baby Clothes"}, {"Number_Needed", "6"}});
        db.addRow("Notes", {{"Date", "1/5/2001"}, {"PersonalNotes", "First note"}});
        db.addRow("Notes", {{"Date", "1/8/2001"}, {"PersonalNotes", "Second note"}});
        db.addRow("Contractions", {{"Start_Time", "2001-01-10T08:00:00Z"}, {"End_Time", "2001-01-10T08:01:00Z"}});
        db.addRow("Kick_Sessions",
                  {{"Start_Time", "2001-01-09T20:00:00Z"}, {"End_Time", "2001-01-09T20:12:00Z"}, {"Movements", "10"}});
        maker.closeWindow();
        templatePlanner() = readFile(maker.dbPath());
        QVERIFY(!templatePlanner().isEmpty());
    }

    void every_save_survives_a_failing_disk_data()
    {
        QTest::addColumn<QString>("save");
        // NURVANE_FAULTS_PART=k/n: only every n-th save, from the k-th on, so
        // several runs share the trials.
        const QStringList part = qEnvironmentVariable("NURVANE_FAULTS_PART", QStringLiteral("0/1")).split(u'/');
        const int k = part.value(0).toInt(), n = qMax(1, part.value(1).toInt());
        for (qsizetype i = 0; i < SaveCases.size(); ++i)
            if (i % n == k)
                QTest::newRow(qPrintable(SaveCases[i])) << SaveCases[i];
    }
    void every_save_survives_a_failing_disk()
    {
        QFETCH(QString, save);
        const SaveCase c = saveCase(save);
        const Trial clean = runTrial(c, std::nullopt, false);
        // A save may say it is done; it says nothing is wrong.
        for (const auto &m : clean.messages)
            QVERIFY2(m.icon == MsgIcon::Information || m.icon == MsgIcon::None, qPrintable(m.text));
        QVERIFY2(clean.dumpAfter != clean.dumpBefore, "the save changed nothing");
        QVERIFY(clean.operations > 0);
        const QStringList stored = clean.dumpAfter;

        int trials = 0;
        for (const int n : operationsToFail(clean.operations)) {
            for (const FaultVfs::Error error : {FaultVfs::Error::Io, FaultVfs::Error::Full}) {
                for (const bool fromThenOn : {false, true}) {
                    const Trial t = runTrial(c, std::make_tuple(n, error, fromThenOn), true);
                    ++trials;
                    const QString what = QStringLiteral("%1: operation %2 of %3 (%4) failing %5 as %6\n  %7")
                                             .arg(save)
                                             .arg(n)
                                             .arg(clean.operations)
                                             .arg(clean.trace.value(n - 1), fromThenOn ? "from then on" : "once",
                                                  error == FaultVfs::Error::Full ? "a full disk" : "an I/O error",
                                                  t.trace.join(QStringLiteral(", ")));
                    if (qEnvironmentVariableIsSet("NURVANE_FAULT_MESSAGES"))
                        for (const auto &m : t.messages)
                            qInfo("%s\n    -> %s", qPrintable(what.section(u'\n', 0, 0)), qPrintable(m.text));
                    QVERIFY2(t.failures > 0, qPrintable(what + QStringLiteral("\n  nothing failed")));
                    QVERIFY2(t.integrity == u"ok", qPrintable(what + u'\n' + t.integrity));
                    // The follow-up save changes General_Info; everything else
                    // is wholly as before or wholly as saved.
                    const QStringList after = withoutRowsOf(t.dumpAfter, QStringLiteral("General_Info"));
                    const bool absent = after == withoutRowsOf(t.dumpBefore, QStringLiteral("General_Info"));
                    const bool present = after == withoutRowsOf(stored, QStringLiteral("General_Info"));
                    QVERIFY2(absent || present, qPrintable(what));
                    if (absent) {
                        // Not stored: the user heard why, and the page still
                        // waits to save it.
                        QVERIFY2(!t.messages.isEmpty(), qPrintable(what));
                        // Never reported as done.
                        for (const auto &m : t.messages)
                            for (const auto &done : clean.messages)
                                QVERIFY2(m.text != done.text, qPrintable(what + u'\n' + m.text));
                        QVERIFY2(t.pendingAfter == t.pendingBefore, qPrintable(what));
                        QVERIFY2(t.shown == t.shownBefore, qPrintable(what + u'\n' + t.shown.join(u',')));
                    }
                    if (present && !clean.shown.isEmpty())
                        QVERIFY2(t.shown == clean.shown || !t.messages.isEmpty(), qPrintable(what));
                    QVERIFY2(t.followUpSaved, qPrintable(what + QStringLiteral("\n  the next save was not stored")));
                }
            }
        }
        qInfo("%s: %d operations, %d trials", qPrintable(save), clean.operations, trials);
    }

    // A disk that failed once is not trusted on: the next save first opens
    // the planner afresh and checks it.
    void after_a_disk_fault_the_planner_is_reopened_and_checked()
    {
        const SaveCase general = saveCase(QStringLiteral("general information"));
        const Trial clean = runTrial(general, std::nullopt, false);
        const int sync = int(clean.trace.indexOf(QRegularExpression(QStringLiteral("^sync Nurvane\\.mdb$")))) + 1;
        QVERIFY(sync > 0);

        TestEnv env;
        writeFile(env.dbPath(), templatePlanner());
        FaultVfs &vfs = FaultVfs::instance();
        vfs.watch(env.dbPath());
        FrmBaby &w = env.start();
        w.show();
        general.prepare(w);
        vfs.failAt(sync, FaultVfs::Error::Io, false);
        general.save(w);
        QCOMPARE(vfs.failures(), 1);
        QCOMPARE(env.dialogs.messages.size(), 1);
        QVERIFY2(env.dialogs.lastText().contains(QStringLiteral("could not be saved")), qPrintable(env.dialogs.lastText()));
        const int opens = vfs.opens();

        env.dialogs.messages.clear();
        click(w.generalPage()->ct0UpdateInfo);
        QVERIFY2(env.dialogs.messages.isEmpty(), qPrintable(env.dialogs.lastText()));
        QCOMPARE(vfs.opens(), opens + 1);
        // Trusted again: the save after that uses the same connection.
        click(w.generalPage()->ct0UpdateInfo);
        QCOMPARE(vfs.opens(), opens + 1);
        env.closeWindow();
        vfs.watch(QString());
        QCOMPARE(RawPlanner(env.dbPath()).column("SELECT Caregiver FROM General_Info"), QStringList{"Dr. Faulty"});
    }

    // A planner left half built by a start that failed or was killed is
    // removed by a later start; nothing else ever is.
    void abandoned_builds_are_removed()
    {
        TestEnv env;
        writeFile(env.dbPath(), templatePlanner());
        const pid_t gone = fork();
        if (gone == 0)
            _exit(0);
        waitpid(gone, nullptr, 0);
        QProcess running;
        running.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(running.waitForStarted());
        const QString folder = env.programFolder() + u'/';
        const QString abandoned = QStringLiteral("Nurvane.mdb.%1-k3j9x2.new").arg(gone);
        const QStringList kept = {
            QStringLiteral("Nurvane.mdb.%1-a1b2c3.new").arg(running.processId()),
            QStringLiteral("Nurvane.mdb.%1-a1b2c3.new").arg(QCoreApplication::applicationPid()),
            QStringLiteral("Nurvane.mdb.%1-k3j9x2.new.txt").arg(gone),
            QStringLiteral("Nurvane.mdb.%1.new").arg(gone),
            QStringLiteral("Other.mdb.%1-k3j9x2.new").arg(gone),
            QStringLiteral("Nurvane.mdb.backup"),
        };
        for (const QString &name : kept + QStringList{abandoned})
            writeFile(folder + name, "partial");
        QVERIFY(env.start().started());
        QVERIFY(!QFile::exists(folder + abandoned));
        for (const QString &name : kept)
            QVERIFY2(QFile::exists(folder + name), qPrintable(name));
        running.kill();
        running.waitForFinished();
    }

    // The first start on a disk too small for a new planner: told, nothing
    // left half made, and a start with room makes it.
    void first_creation_on_a_full_disk()
    {
        const QString small = qEnvironmentVariable("NURVANE_FAULTS_SMALL_DISK");
        if (small.isEmpty()) {
            QTemporaryDir dir;
            QProcessEnvironment extra;
            extra.insert(QStringLiteral("NURVANE_FAULTS_SMALL_DISK"), dir.path());
            const OwnMountsRun run = rerunWithOwnMounts(QStringLiteral("mount -t tmpfs -o size=64k tmpfs \"$1\""),
                                                        {dir.path()}, QStringLiteral("first_creation_on_a_full_disk"), extra);
            if (run.outcome == OwnMountsRun::CannotMount)
                QSKIP(qPrintable(run.output));
            QVERIFY2(run.outcome == OwnMountsRun::Passed, qPrintable(run.output));
            return;
        }
        TestEnv env;
        const QString folder = small + QStringLiteral("/program");
        QVERIFY(QDir().mkpath(folder));
        env.platform.programFolder = folder;
        FrmBaby &w = env.start();
        QVERIFY(!w.started());
        QCOMPARE(env.dialogs.messages.size(), 1);
        QCOMPARE(env.dialogs.messages.first().icon, MsgIcon::Stop);
        QVERIFY2(env.dialogs.lastText().startsWith(QStringLiteral("A new planner database could not be created at")),
                 qPrintable(env.dialogs.lastText()));
        QVERIFY2(env.dialogs.lastText().contains(QStringLiteral("No space left on device"))
                     || env.dialogs.lastText().contains(QStringLiteral("is full")),
                 qPrintable(env.dialogs.lastText()));
        env.closeWindow();
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());

        // With room on the disk, the next start makes it.
        QVERIFY(QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,size=64m"), small}) == 0);
        env.dialogs.messages.clear();
        QVERIFY(env.start().started());
        QVERIFY2(env.dialogs.messages.isEmpty(), qPrintable(env.dialogs.lastText()));
        QVERIFY(QFile::exists(folder + QStringLiteral("/Nurvane.mdb")));
    }

    void planner_that_opens_only_for_reading_is_told_at_start_data()
    {
        QTest::addColumn<bool>("justMade");
        QTest::newRow("an existing planner") << false;
        QTest::newRow("a planner just made") << true;
    }
    void planner_that_opens_only_for_reading_is_told_at_start()
    {
        QFETCH(bool, justMade);
        TestEnv env;
        if (!justMade)
            writeFile(env.dbPath(), templatePlanner());
        FaultVfs &vfs = FaultVfs::instance();
        vfs.watch(env.dbPath());
        vfs.refuseWriting(true);
        FrmBaby &w = env.start();
        QVERIFY(w.started());
        QCOMPARE(env.dialogs.messages.size(), 1);
        QVERIFY2(env.dialogs.lastText().contains(QStringLiteral("can only be read")), qPrintable(env.dialogs.lastText()));
        QVERIFY(env.dialogs.lastText().contains(env.dbPath()));
        env.closeWindow();
        vfs.watch(QString());

        // Writable again, nothing is said.
        env.dialogs.messages.clear();
        QVERIFY(env.start().started());
        QVERIFY2(env.dialogs.messages.isEmpty(), qPrintable(env.dialogs.lastText()));
    }
};

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"

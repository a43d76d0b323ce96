// Backing up and restoring the planner, and the automatic safety copies.
#include "app/frmbaby.h"
#include "app/instructionwindow.h"
#include "data/backup.h"
#include "data/plannerdb.h"
#include "general/generalpage.h"
#include "ui/sstab.h"
#include "support/plannerfiles.h"
#include "support/testenv.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <sys/mount.h>

using namespace nurvane;
using namespace nurvane::test;

namespace {

QAction *action(FrmBaby &w, const char *name) { return child<QAction>(&w, name); }

// Every file in a folder, so that a half-made copy left behind shows.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// What every page shows: each named field, list, drop-down, box and label.
QStringList shown(FrmBaby &w)
{
    QStringList out;
    for (QWidget *c : w.findChildren<QWidget *>()) {
        const QString name = c->objectName();
        if (name.isEmpty() || name.startsWith(u"qt_"))
            continue;
        QString value;
        if (auto *e = qobject_cast<QLineEdit *>(c))
            value = e->text() + (e->isEnabled() ? "" : " (disabled)");
        else if (auto *l = qobject_cast<QListWidget *>(c))
            for (int i = 0; i < l->count(); ++i)
                value += l->item(i)->text() + u'\n';
        else if (auto *b = qobject_cast<QComboBox *>(c)) {
            for (int i = 0; i < b->count(); ++i)
                value += b->itemText(i) + u'\n';
            value += "current: " + b->currentText();
        } else if (auto *t = qobject_cast<QPlainTextEdit *>(c))
            value = t->toPlainText();
        else if (auto *k = qobject_cast<QAbstractButton *>(c); k && k->isCheckable())
            value = k->isChecked() ? "ticked" : "clear";
        else if (auto *a = qobject_cast<QLabel *>(c))
            value = a->text();
        else
            continue;
        out << name + ": " + value;
    }
    out.sort();
    return out;
}

void visitEveryPage(FrmBaby &w)
{
    for (int page : {1, 2, 3, 4, 5, 0, 5})
        QTest::mouseClick(w.SSTab1()->tabButton(page), Qt::LeftButton);
}

// A planner filled with `tag` rows, closed again.
void makePlanner(TestEnv &env, const QString &tag)
{
    FrmBaby &w = env.start();
    QVERIFY(w.started());
    fillEveryTable(w.db(), tag);
    env.closeWindow();
}

// What a user meets opening the "&File" menu from the keyboard and picking
// an item by its mnemonic.
void pickFromFileMenu(FrmBaby &w, Qt::Key mnemonic)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    QTest::keyClick(&w, Qt::Key_F, Qt::AltModifier);
    QMenu *file = child<QMenu>(&w, "FileMnu");
    QTRY_VERIFY(file->isVisible());
    QTest::keyClick(file, mnemonic);
    QTRY_VERIFY(!file->isVisible());
}

void saveGeneralInfo(FrmBaby &w, const QString &provider)
{
    w.generalPage()->t0Provider->setText(provider);
    QTest::mouseClick(w.generalPage()->ct0UpdateInfo, Qt::LeftButton);
}

QString caregiverIn(const QString &path)
{
    return RawPlanner(path).column("SELECT Caregiver FROM General_Info").value(0);
}

// "Restore From Backup..." from the menu, the file chosen and Yes said to
// the question; what the program said last.
QString restoreAgreeing(TestEnv &env, FrmBaby &w, const QString &backup)
{
    env.dialogs.fileAnswers << backup;
    env.dialogs.questionAnswers << true;
    action(w, "mnuRestore")->trigger();
    return env.dialogs.lastText();
}

void setDay(FixedClock &clock, QDate day)
{
    clock.date = day;
    clock.utc = QDateTime(day, QTime(9, 0), Qt::UTC);
}

// A small file system of its own, to run out of room on or to find
// read-only (file modes do not stop root); `mounted` is false where this
// machine does not let the test mount one.
struct SmallDisk {
    QString folder;
    bool mounted = false;
    SmallDisk(const QString &at, bool readOnly) : folder(at)
    {
        QDir().mkpath(folder);
        mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", readOnly ? MS_RDONLY : 0,
                          "size=64k")
                  == 0;
    }
    ~SmallDisk()
    {
        if (mounted)
            ::umount(QFile::encodeName(folder).constData());
    }
};

} // namespace

class TestBackup : public QObject {
    Q_OBJECT
private slots:
    void menu_items_stand_between_the_exports_and_exit()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        const QList<QAction *> items = child<QMenu>(&w, "FileMnu")->actions();
        const qsizetype exportAt = items.indexOf(child<QMenu>(&w, "ExportMnu")->menuAction());
        QCOMPARE(items.value(exportAt + 1), action(w, "mnuBackUp"));
        QCOMPARE(items.value(exportAt + 2), action(w, "mnuRestore"));
        QVERIFY(items.value(exportAt + 3)->isSeparator());
        QCOMPARE(items.last(), action(w, "mnuExit"));
        QCOMPARE(action(w, "mnuBackUp")->text(), QStringLiteral("&Back Up Planner..."));
        QCOMPARE(action(w, "mnuRestore")->text(), QStringLiteral("&Restore From Backup..."));
    }

    void backup_of_an_open_planner_holds_every_row()
    {
        TestEnv env;
        setDay(env.clock, QDate(2027, 3, 3));
        FrmBaby &w = env.start();
        fillEveryTable(w.db(), "old");
        const QString target = env.documentsFolder() + "/Nurvane backup 2027-03-03.mdb";
        env.dialogs.fileAnswers << target;
        pickFromFileMenu(w, Qt::Key_B);

        QCOMPARE(env.dialogs.fileRequests.size(), 1);
        QCOMPARE(env.dialogs.fileRequests[0].suggested, target);
        QVERIFY(env.dialogs.fileRequests[0].save);
        QCOMPARE(env.dialogs.messages.size(), 1);
        QCOMPARE(env.dialogs.lastText(), "Your planner has been backed up to \"" + target + "\".");
        QCOMPARE(env.dialogs.busyDepth, 0);
        QCOMPARE(filesIn(env.documentsFolder()), QStringList{"Nurvane backup 2027-03-03.mdb"});

        QCOMPARE(RawPlanner(target).column("PRAGMA integrity_check"), QStringList{"ok"});
        {
            PlannerDb::Options readOnly;
            readOnly.readOnly = true;
            PlannerDb copy(target, readOnly);
            copy.open();
            QCOMPARE(copy.fileVersion(), PlannerDb::SchemaVersion);
        }
        const QStringList rows = everyRow(target);
        QCOMPARE(rows, everyRow(env.dbPath()));
        for (const char *table : {"General_Info", "Chosen_Names", "Appointments", "Shower", "Wish_List",
                                  "Baby_Items", "Notes", "Tips", "Settings", "Contractions", "Kick_Sessions",
                                  "Baby_Name", "Equipment"})
            QVERIFY2(!rows.filter(QRegularExpression(QStringLiteral("^%1\\|").arg(table))).isEmpty(), table);
        // The planner goes on as before.
        QVERIFY(w.db().isOpen());
        QCOMPARE(w.db().rowCount("Shower"), 3);
    }

    void backup_failures_say_what_failed_and_leave_nothing_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("said");
        QTest::newRow("missing folder") << "missing" << "does not exist.";
        QTest::newRow("the planner itself") << "planner" << "that file is your planner itself.";
        QTest::newRow("the planner by another name") << "link" << "that file is your planner itself.";
        QTest::newRow("a folder of that name") << "folder" << "there is a folder of that name.";
        QTest::newRow("disk full") << "full" << "the disk is full.";
        QTest::newRow("a folder that cannot be written") << "read-only" << "cannot be written (Read-only file system).";
    }
    void backup_failures_say_what_failed_and_leave_nothing()
    {
        QFETCH(QString, where);
        QFETCH(QString, said);
        TestEnv env;
        FrmBaby &w = env.start();
        fillEveryTable(w.db(), "old");
        const QByteArray planner = fileHash(env.dbPath());
        std::unique_ptr<SmallDisk> disk;
        QString target, folder = env.documentsFolder();
        if (where == "missing") {
            target = env.documentsFolder() + "/gone/backup.mdb";
        } else if (where == "planner") {
            target = env.dbPath();
            folder = env.programFolder();
        } else if (where == "link") {
            target = env.documentsFolder() + "/planner.mdb";
            QVERIFY(QFile::link(env.dbPath(), target));
        } else if (where == "folder") {
            target = env.documentsFolder() + "/backup.mdb";
            QVERIFY(QDir().mkpath(target));
        } else {
            disk = std::make_unique<SmallDisk>(env.dir.filePath("small"), where == "read-only");
            if (!disk->mounted)
                QSKIP("this machine does not let the test mount a small file system");
            folder = disk->folder;
            target = folder + "/backup.mdb";
        }
        const QStringList before = filesIn(folder);
        env.dialogs.fileAnswers << target;
        // Yes to replacing a file that is there.
        env.dialogs.questionAnswers << true;
        action(w, "mnuBackUp")->trigger();

        QCOMPARE(env.dialogs.messages.size(), 1);
        QCOMPARE(env.dialogs.messages[0].icon, MsgIcon::Stop);
        QVERIFY2(env.dialogs.lastText().startsWith("Your planner could not be backed up to \"" + target + "\": "),
                 qPrintable(env.dialogs.lastText()));
        QVERIFY2(env.dialogs.lastText().contains(said), qPrintable(env.dialogs.lastText()));
        QCOMPARE(filesIn(folder), before);
        QCOMPARE(fileHash(env.dbPath()), planner);
        QCOMPARE(w.db().rowCount("Shower"), 3);
    }

    // Another program holds the planner so that nobody may read it: the
    // backup waits its while, then says so, and nothing hangs.
    void backup_waits_for_a_held_planner_then_says_so()
    {
        TestEnv env;
        env.platform.databaseBusyTimeoutMs = 300;
        FrmBaby &w = env.start();
        fillEveryTable(w.db(), "old");
        RawPlanner other(env.dbPath());
        other.run("BEGIN EXCLUSIVE");
        other.run("INSERT INTO Notes VALUES ('2002-01-01', 'not yet stored')");

        const QString target = env.documentsFolder() + "/backup.mdb";
        env.dialogs.fileAnswers << target;
        QElapsedTimer waited;
        waited.start();
        action(w, "mnuBackUp")->trigger();
        QVERIFY2(waited.elapsed() >= 300, qPrintable(QString::number(waited.elapsed())));
        QVERIFY2(waited.elapsed() < 10000, qPrintable(QString::number(waited.elapsed())));
        QVERIFY2(env.dialogs.lastText().contains("another program is using the planner and did not let go of it"),
                 qPrintable(env.dialogs.lastText()));
        QCOMPARE(filesIn(env.documentsFolder()), QStringList());
        other.run("ROLLBACK");

        // Once it lets go, the backup works again.
        env.dialogs.fileAnswers << target;
        action(w, "mnuBackUp")->trigger();
        QVERIFY2(env.dialogs.lastText().startsWith("Your planner has been backed up"),
                 qPrintable(env.dialogs.lastText()));
        QCOMPARE(everyRow(target), everyRow(env.dbPath()));
    }

    // Inside a change before its first write the copy is the planner as
    // stored; once the change has written, no copy is made of it.
    void backup_on_the_planners_own_connection_copies_what_is_stored()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        PlannerDb &db = w.db();
        fillEveryTable(db, "old");
        const QStringList stored = everyRow(env.dbPath());
        const QString target = env.documentsFolder() + "/inside.mdb";
        {
            PlannerDb::Transaction t(db);
            db.select("SELECT * FROM Notes");
            backUpPlanner(db, target, {});
            QCOMPARE(everyRow(target), stored);
            db.execute("INSERT INTO Notes VALUES ('2002-01-01', 'written in the change')");
            try {
                backUpPlanner(db, env.documentsFolder() + "/half.mdb", {});
                QFAIL("a copy was made in the middle of a change");
            } catch (const BackupError &e) {
                QCOMPARE(e.why(), QStringLiteral("the planner is in the middle of a change."));
            }
            t.commit();
        }
        QCOMPARE(filesIn(env.documentsFolder()), QStringList{"inside.mdb"});
        QCOMPARE(db.rowCount("Notes"), 2);
    }

    void restore_shows_the_backup_on_every_page_data()
    {
        QTest::addColumn<bool>("byTheProgram");
        QTest::newRow("made with Back Up Planner") << true;
        QTest::newRow("copied by hand") << false;
    }
    void restore_shows_the_backup_on_every_page()
    {
        QFETCH(bool, byTheProgram);
        // The backup: another planner, backed up on 3 March 2027 by the
        // program or copied by hand with that date on the file.
        TestEnv made;
        setDay(made.clock, QDate(2027, 3, 3));
        makePlanner(made, "new");
        const QString backup = made.documentsFolder() + "/the backup.mdb";
        if (byTheProgram) {
            FrmBaby &b = made.start();
            made.dialogs.fileAnswers << backup;
            action(b, "mnuBackUp")->trigger();
            made.closeWindow();
        } else {
            QVERIFY(QFile::copy(made.dbPath(), backup));
            QFile f(backup);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime(QDate(2027, 3, 3), QTime(12, 0)), QFileDevice::FileModificationTime));
        }
        const QByteArray backupBytes = fileHash(backup);

        // What a fresh start on the backup shows.
        TestEnv fresh;
        QVERIFY(QFile::copy(backup, fresh.dbPath()));
        FrmBaby &f = fresh.start();
        visitEveryPage(f);
        const QStringList expected = shown(f);
        fresh.closeWindow();

        TestEnv env;
        makePlanner(env, "old");
        RawPlanner(env.dbPath()).run("UPDATE Tips SET TipNotes = 'the old instructions' WHERE Tip = 'Tab 1'");
        const QStringList oldRows = everyRow(env.dbPath());
        FrmBaby &w = env.start();
        visitEveryPage(w);
        QVERIFY(shown(w) != expected);
        // A window of its own that shows the planner follows it too.
        w.showInstructions(0);
        QCOMPARE(w.instructionWindow()->Text1->toPlainText(), QStringLiteral("the old instructions"));
        QSignalSpy changed(&w, &FrmBaby::plannerChanged);
        env.dialogs.fileAnswers << backup;
        env.dialogs.questionAnswers << true;
        pickFromFileMenu(w, Qt::Key_R);

        QCOMPARE(env.dialogs.fileRequests.size(), 1);
        QVERIFY(!env.dialogs.fileRequests[0].save);
        QCOMPARE(env.dialogs.fileRequests[0].suggested, env.documentsFolder());
        const QString keptAs = env.programFolder() + "/Backups/Nurvane before restore "
                               + env.clock.utc.toLocalTime().toString("yyyy-MM-dd HHmmss") + ".mdb";
        QCOMPARE(env.dialogs.questions,
                 QStringList{"Replace your planner with the backup of 3 March 2027 (2 appointments, 3 guests, "
                             "1 note)? Your current planner is kept as \"" + keptAs + "\"."});
        QCOMPARE(env.dialogs.lastText(), "Your planner has been restored from the backup of 3 March 2027. The "
                                         "planner you had before is kept as \"" + keptAs + "\".");
        QCOMPARE(env.dialogs.messages.size(), 1);
        QCOMPARE(env.dialogs.busyDepth, 0);

        // Every page at once, no restart.
        QCOMPARE(shown(w), expected);
        QCOMPARE(w.SSTab1()->currentIndex(), 5);
        QCOMPARE(changed.size(), 1);
        QVERIFY(!w.state().NumberToDial.size());
        QCOMPARE(w.instructionWindow()->Text1->toPlainText(),
                 RawPlanner(backup).column("SELECT TipNotes FROM Tips WHERE Tip = 'Tab 1'").value(0));
        // The planner holds the backup's rows, the safety copy the old ones,
        // and the user's file is as it was.
        QCOMPARE(everyRow(env.dbPath()), everyRow(backup));
        QCOMPARE(everyRow(keptAs), oldRows);
        QCOMPARE(RawPlanner(keptAs).column("PRAGMA integrity_check"), QStringList{"ok"});
        QCOMPARE(fileHash(backup), backupBytes);
        QCOMPARE(filesIn(env.programFolder()), (QStringList{"Backups", "Nurvane.mdb", "Nurvane.mdb.lock"}));
        // It keeps working: a save after the restore is stored.
        saveGeneralInfo(w, "Dr. After");
        QCOMPARE(caregiverIn(env.dbPath()), QStringLiteral("Dr. After"));
        // The restored planner carries no backup date of its own.
        QCOMPARE(RawPlanner(env.dbPath()).column("SELECT COUNT(*) FROM Settings WHERE Key = 'Backup_Made'"),
                 QStringList{"0"});
    }

    void older_backup_is_restored_at_the_newest_layout()
    {
        TestEnv made;
        makePlanner(made, "new");
        const QString backup = made.documentsFolder() + "/old layout.mdb";
        QVERIFY(QFile::copy(made.dbPath(), backup));
        {
            // The first layout: no Settings and no timer tables.
            RawPlanner raw(backup);
            for (const char *sql : {"DROP TABLE Settings", "DROP TABLE Contractions", "DROP TABLE Kick_Sessions",
                                    "DROP INDEX Appointments_Order", "DROP INDEX Wish_List_Item",
                                    "DROP INDEX Baby_Items_List", "PRAGMA user_version = 1"})
                raw.run(sql);
        }
        const QByteArray backupBytes = fileHash(backup);
        TestEnv env;
        makePlanner(env, "old");
        FrmBaby &w = env.start();
        QVERIFY2(restoreAgreeing(env, w, backup).startsWith("Your planner has been restored"),
                 qPrintable(env.dialogs.lastText()));
        QCOMPARE(fileHash(backup), backupBytes);
        QCOMPARE(RawPlanner(env.dbPath()).column("PRAGMA user_version"),
                 QStringList{QString::number(PlannerDb::SchemaVersion)});
        QCOMPARE(w.db().fileVersion(), PlannerDb::SchemaVersion);
        QCOMPARE(w.db().rowCount("Settings"), 0);
        QCOMPARE(w.generalPage()->t0Provider->text(), QStringLiteral("Dr. new"));
        QCOMPARE(w.db().setting("Chosen new"), QString());
    }

    // A copy another program kept in write-ahead mode: restored without
    // its side files, and the planner keeps its own journal.
    void backup_in_write_ahead_mode_is_restored_as_an_ordinary_planner()
    {
        TestEnv made;
        makePlanner(made, "new");
        const QString backup = made.documentsFolder() + "/write-ahead.mdb";
        QVERIFY(QFile::copy(made.dbPath(), backup));
        QCOMPARE(RawPlanner(backup).column("PRAGMA journal_mode = WAL"), QStringList{"wal"});
        const QByteArray backupBytes = fileHash(backup);
        TestEnv env;
        makePlanner(env, "old");
        FrmBaby &w = env.start();
        QVERIFY2(restoreAgreeing(env, w, backup).startsWith("Your planner has been restored"),
                 qPrintable(env.dialogs.lastText()));
        QCOMPARE(w.generalPage()->t0Provider->text(), QStringLiteral("Dr. new"));
        QCOMPARE(fileHash(backup), backupBytes);
        QCOMPARE(filesIn(env.programFolder()), (QStringList{"Backups", "Nurvane.mdb", "Nurvane.mdb.lock"}));
        QCOMPARE(w.db().select("PRAGMA journal_mode").first().value(0).toString(), QStringLiteral("delete"));
        saveGeneralInfo(w, "Dr. After");
        env.closeWindow();
        QCOMPARE(RawPlanner(env.dbPath()).column("PRAGMA journal_mode"), QStringList{"delete"});
        QCOMPARE(caregiverIn(env.dbPath()), QStringLiteral("Dr. After"));
    }

    void restore_refuses_what_is_no_backup_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said");
        QTest::newRow("a database of another kind")
            << "foreign" << "it is not a Nurvane planner: it is a database of another kind (missing the tables";
        QTest::newRow("an empty file") << "empty" << "it is not a Nurvane planner: it holds no planner tables.";
        QTest::newRow("a truncated backup") << "truncated" << "it is damaged or incomplete";
        QTest::newRow("a damaged page") << "damaged" << "it is damaged or incomplete";
        QTest::newRow("a text file named .mdb") << "text" << "it is not a database file at all";
        QTest::newRow("a newer version")
            << "newer"
            << QStringLiteral("it was made by a newer version of Nurvane (its layout is version %1; this version "
                              "knows up to version %2). Restore it with that newer version.")
                   .arg(PlannerDb::SchemaVersion + 1)
                   .arg(PlannerDb::SchemaVersion);
        QTest::newRow("the planner itself") << "itself" << "it is your planner itself.";
        QTest::newRow("a folder") << "folder" << "it is a folder, not a file.";
    }
    void restore_refuses_what_is_no_backup()
    {
        QFETCH(QString, kind);
        QFETCH(QString, said);
        TestEnv made;
        makePlanner(made, "new");
        TestEnv env;
        makePlanner(env, "old");
        QString file = env.documentsFolder() + "/backup.mdb";
        if (kind == "foreign") {
            RawPlanner(file).run("CREATE TABLE Recipes (Name TEXT)");
        } else if (kind == "empty") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (kind == "text") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Shopping list\nnappies\nwipes\n");
        } else if (kind == "truncated" || kind == "damaged") {
            QFile in(made.dbPath());
            QVERIFY(in.open(QIODevice::ReadOnly));
            QByteArray bytes = in.readAll();
            if (kind == "truncated") {
                bytes.truncate(bytes.size() / 2);
            } else {
                // The second page's kind: no b-tree page has it.
                const int pageSize = (uchar(bytes[16]) << 8) | uchar(bytes[17]);
                bytes[pageSize] = '\x7f';
            }
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        } else if (kind == "newer") {
            QVERIFY(QFile::copy(made.dbPath(), file));
            RawPlanner(file).run(QStringLiteral("PRAGMA user_version = %1").arg(PlannerDb::SchemaVersion + 1));
        } else if (kind == "itself") {
            file = env.dbPath();
        } else {
            QVERIFY(QDir().mkpath(file));
        }
        const QByteArray chosen = fileHash(file);
        const QByteArray planner = fileHash(env.dbPath());
        FrmBaby &w = env.start();
        const QStringList beside = filesIn(env.programFolder());
        visitEveryPage(w);
        const QStringList before = shown(w);
        QSignalSpy changed(&w, &FrmBaby::plannerChanged);
        env.dialogs.fileAnswers << file;
        env.dialogs.questionAnswers << true;
        action(w, "mnuRestore")->trigger();

        QCOMPARE(env.dialogs.questions, QStringList());
        QCOMPARE(env.dialogs.messages.size(), 1);
        QCOMPARE(env.dialogs.messages[0].icon, MsgIcon::Stop);
        const QString text = env.dialogs.lastText();
        QVERIFY2(text.startsWith("\"" + file + "\" cannot be restored: "), qPrintable(text));
        QVERIFY2(text.contains(said), qPrintable(text));
        QVERIFY2(text.endsWith(" Your planner has not been changed."), qPrintable(text));
        QCOMPARE(fileHash(env.dbPath()), planner);
        QCOMPARE(fileHash(file), chosen);
        QCOMPARE(filesIn(env.programFolder()), beside);
        QCOMPARE(shown(w), before);
        QCOMPARE(changed.size(), 0);
    }

    void restore_failure_leaves_the_planner_as_it_was_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("said");
        QTest::newRow("answered No") << "no" << "";
        QTest::newRow("no room for the safety copy")
            << "blocked" << "Your planner has not been replaced, because it could not first be kept as";
        QTest::newRow("planner held by another program")
            << "held" << "The backup could not be restored: another program is using the planner";
        QTest::newRow("planner that can only be read")
            << "read-only" << "The backup could not be restored: the planner can only be read here, not changed.";
    }
    void restore_failure_leaves_the_planner_as_it_was()
    {
        QFETCH(QString, failure);
        QFETCH(QString, said);
        TestEnv made;
        makePlanner(made, "new");
        TestEnv env;
        env.platform.databaseBusyTimeoutMs = 300;
        makePlanner(env, "old");
        const QByteArray planner = fileHash(env.dbPath());
        env.platform.readOnlyDatabase = failure == "read-only";
        FrmBaby &w = env.start();
        visitEveryPage(w);
        const QStringList before = shown(w);
        if (failure == "blocked") {
            QVERIFY(QDir(env.programFolder() + "/Backups").removeRecursively());
            QFile f(env.programFolder() + "/Backups");
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        std::unique_ptr<RawPlanner> other;
        if (failure == "held") {
            // A reader that stays: the planner can be copied, not replaced.
            other = std::make_unique<RawPlanner>(env.dbPath());
            other->run("BEGIN");
            other->run("SELECT COUNT(*) FROM Notes");
        }
        env.dialogs.fileAnswers << made.dbPath();
        env.dialogs.questionAnswers << (failure != "no");
        action(w, "mnuRestore")->trigger();

        QCOMPARE(env.dialogs.questions.size(), 1);
        if (said.isEmpty()) {
            QCOMPARE(env.dialogs.messages.size(), 0);
        } else {
            QCOMPARE(env.dialogs.messages.size(), 1);
            QCOMPARE(env.dialogs.messages[0].icon, MsgIcon::Stop);
            QVERIFY2(env.dialogs.lastText().startsWith(said), qPrintable(env.dialogs.lastText()));
        }
        other.reset();
        QCOMPARE(fileHash(env.dbPath()), planner);
        QCOMPARE(shown(w), before);
        QVERIFY(!QFile::exists(env.dbPath() + "-journal"));
        // Nothing half-made stays beside the planner.
        QVERIFY(filesIn(env.programFolder()).filter(".new").isEmpty());
        if (failure != "read-only") {
            saveGeneralInfo(w, "Dr. Still");
            QCOMPARE(caregiverIn(env.dbPath()), QStringLiteral("Dr. Still"));
        }
    }

    void first_save_of_each_day_keeps_the_planner_as_it_was()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        const QString backups = env.programFolder() + "/Backups";
        // Nothing at start-up.
        QVERIFY(!QFileInfo::exists(backups));
        saveGeneralInfo(w, "Dr. First");
        const QString first = backups + "/Nurvane 2001-01-10.mdb";
        QCOMPARE(filesIn(backups), QStringList{"Nurvane 2001-01-10.mdb"});
        // The planner as it was before the day's first save: no row yet.
        QCOMPARE(RawPlanner(first).column("SELECT COUNT(*) FROM General_Info"), QStringList{"0"});
        QCOMPARE(RawPlanner(first).column("PRAGMA integrity_check"), QStringList{"ok"});
        const QByteArray firstBytes = fileHash(first);

        saveGeneralInfo(w, "Dr. Second");
        saveGeneralInfo(w, "Dr. Third");
        QCOMPARE(filesIn(backups), QStringList{"Nurvane 2001-01-10.mdb"});
        QCOMPARE(fileHash(first), firstBytes);
        QCOMPARE(caregiverIn(env.dbPath()), QStringLiteral("Dr. Third"));

        // A new run on the same day makes none either.
        env.closeWindow();
        FrmBaby &again = env.start();
        saveGeneralInfo(again, "Dr. Fourth");
        QCOMPARE(filesIn(backups), QStringList{"Nurvane 2001-01-10.mdb"});

        setDay(env.clock, QDate(2001, 1, 11));
        saveGeneralInfo(again, "Dr. Fifth");
        QCOMPARE(caregiverIn(backups + "/Nurvane 2001-01-11.mdb"), QStringLiteral("Dr. Fourth"));
        QCOMPARE(env.dialogs.messages.size(), 0);
    }

    void the_fourteen_newest_safety_copies_are_kept()
    {
        TestEnv env;
        const QString backups = env.programFolder() + "/Backups";
        QVERIFY(QDir().mkpath(backups + "/Nurvane 1999-01-01.mdb"));
        const QStringList others = {"Nurvane 1999-01-02.mdb.old", "nurvane 1999-01-03.mdb", "Nurvane 1999-1-4.mdb",
                                    "Nurvane 1999-01-05 copy.mdb", "Nurvane before restore 1999-01-06 101010.mdb",
                                    "Nurvane 1999-02-30.mdb", "notes.txt", "Nurvane 1999-01-01.mdb"};
        for (const QString &name : others) {
            QFile f(backups + u'/' + name);
            if (!QFileInfo(f).isDir()) {
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("keep me");
            }
        }
        // One of the pattern, older than every day below: it goes first.
        {
            QFile f(backups + "/Nurvane 2000-12-31.mdb");
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        FrmBaby &w = env.start();
        const QDate start(2001, 1, 10);
        for (int day = 0; day < 20; ++day) {
            setDay(env.clock, start.addDays(day));
            saveGeneralInfo(w, QStringLiteral("Dr. Day %1").arg(day));
            saveGeneralInfo(w, QStringLiteral("Dr. Day %1 again").arg(day));
        }
        QStringList expected = others;
        for (int day = 6; day < 20; ++day)
            expected << SafetyCopies::dailyName(start.addDays(day));
        expected.sort();
        QCOMPARE(filesIn(backups), expected);
        QVERIFY(QFileInfo(backups + "/Nurvane 1999-01-01.mdb").isDir());
        // Each holds the day before its first save.
        QCOMPARE(caregiverIn(backups + "/Nurvane 2001-01-29.mdb"), QStringLiteral("Dr. Day 18 again"));
        QCOMPARE(env.dialogs.messages.size(), 0);
    }

    // The save meets the same held planner and says so itself; the copy is
    // made at the next save, once the other program lets go.
    void safety_copy_waits_for_a_planner_another_program_holds()
    {
        TestEnv env;
        env.platform.databaseBusyTimeoutMs = 300;
        FrmBaby &w = env.start();
        const QString backups = env.programFolder() + "/Backups";
        auto other = std::make_unique<RawPlanner>(env.dbPath());
        other->run("BEGIN EXCLUSIVE");
        // A delete outside a transaction: nothing read before its write, so
        // the copy is what meets the lock first.
        try {
            w.db().execute("DELETE FROM Notes WHERE Date = '2000-01-01'");
            QFAIL("the held planner was written");
        } catch (const DbError &e) {
            QCOMPARE(e.number(), int(ErrLocked));
        }
        QTest::qWait(20);
        QCOMPARE(env.dialogs.messages.size(), 0);
        QCOMPARE(filesIn(backups), QStringList());
        saveGeneralInfo(w, "Dr. Held");
        QCOMPARE(env.dialogs.messages.size(), 1);
        QVERIFY2(env.dialogs.lastText().contains("in use by another program"), qPrintable(env.dialogs.lastText()));
        other.reset();
        saveGeneralInfo(w, "Dr. Free");
        QTest::qWait(20);
        QCOMPARE(env.dialogs.messages.size(), 1);
        QCOMPARE(filesIn(backups), QStringList{"Nurvane 2001-01-10.mdb"});
        QCOMPARE(caregiverIn(env.dbPath()), QStringLiteral("Dr. Free"));
    }

    // The folder cannot be made: a file of its name stands in the way.
    void safety_copy_that_cannot_be_made_never_stops_the_save()
    {
        TestEnv env;
        const QString backups = env.programFolder() + "/Backups";
        {
            QFile f(backups);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a folder");
        }
        FrmBaby &w = env.start();
        saveGeneralInfo(w, "Dr. Saved");
        QCOMPARE(caregiverIn(env.dbPath()), QStringLiteral("Dr. Saved"));
        QTRY_COMPARE(env.dialogs.messages.size(), 1);
        QCOMPARE(env.dialogs.messages[0].icon, MsgIcon::Warning);
        QCOMPARE(env.dialogs.lastText(),
                 "Nurvane could not make today's safety copy of your planner in \"" + backups
                     + "\": a file named \"Backups\" stands where that folder should be. Your change has been saved "
                       "all the same.");
        // Told once a run, whatever the later days bring.
        for (int day = 1; day < 4; ++day) {
            setDay(env.clock, QDate(2001, 1, 10).addDays(day));
            saveGeneralInfo(w, QStringLiteral("Dr. Later %1").arg(day));
            QCOMPARE(caregiverIn(env.dbPath()), QStringLiteral("Dr. Later %1").arg(day));
        }
        QTest::qWait(20);
        QCOMPARE(env.dialogs.messages.size(), 1);
        QFile f(backups);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("not a folder"));
    }
};

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"

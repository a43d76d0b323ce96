// The planner database file: creation with the reference data, refusing
// foreign files untouched, failures in plain words, and the data folder.
#include "app/frmbaby.h"
#include "data/plannerdb.h"
#include "data/referencedata.h"
#include "general/generalpage.h"
#include "support/testenv.h"

#include <QCryptographicHash>
#include <QSemaphore>
#include <QThread>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

using namespace nurvane;
using namespace nurvane::test;

namespace {

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A real SQLite file of some other program.
void writeForeignSqlite(const QString &path, const QString &sql)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(sql));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
}

// The files a new planner is built in, left behind.
QStringList partialFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.new")}, QDir::Files);
}

// A planner database with one marker row, made the program's way.
void writePlanner(const QString &path, const QString &caregiver)
{
    PlannerDb db(path);
    db.open();
    db.addRow("General_Info", {{"Caregiver", caregiver}});
}

QString caregiverIn(const QString &path)
{
    PlannerDb db(path);
    db.open();
    const auto rows = db.select("SELECT Caregiver FROM General_Info");
    return rows.isEmpty() ? QString() : PlannerDb::text(rows.first(), "Caregiver");
}

// Another program's connection holding the file, as long as it lives.
class Holder {
public:
    Holder(const QString &path, const QString &begin)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        db.setDatabaseName(path);
        if (!db.open() || !QSqlQuery(db).exec(begin))
            qFatal("the holder could not take the file");
    }
    ~Holder()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(QStringLiteral("holder"));
            db.rollback();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    }
};

} // namespace

class TestDatabase : public QObject {
    Q_OBJECT
private slots:
    void missing_file_is_created_with_reference_data()
    {
        TestEnv env;
        QVERIFY(!QFile::exists(env.dbPath()));
        FrmBaby &w = env.start();
        QVERIFY(w.started());
        QVERIFY(QFile::exists(env.dbPath()));
        QVERIFY(partialFiles(env.programFolder()).isEmpty());
        PlannerDb &db = w.db();

        const QStringList tables = {"General_Info", "Baby_Name", "Chosen_Names", "Appointments", "Shower",
                                    "Wish_List", "Baby_Items", "Equipment", "Notes", "Tips"};
        for (const QString &t : tables)
            db.rowCount(t);  // throws if absent
        // The ten tables of the pages, and those of the program's own tools.
        QCOMPARE(db.select("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'").first().value(0).toInt(), 13);
        for (const char *t : {"Settings", "Contractions", "Kick_Sessions"})
            QCOMPARE(db.rowCount(t), 0);

        // Columns in their defined order.
        const auto columns = [&](const QString &table) {
            QStringList names;
            for (const QSqlRecord &r : db.select(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
                names << r.value("name").toString();
            return names;
        };
        QCOMPARE(columns("General_Info"),
                 QStringList({"Caregiver", "Emergency_Phone", "Birthing_Site", "Blood_Pressure", "Clinic", "Office_Phone",
                              "Insurance_Company", "Insur_Phone", "Policy_Number", "Pharmacy", "Pharm_Phone",
                              "Normal_Weight", "Date_Last_Period"}));
        QCOMPARE(columns("Appointments"), QStringList({"Appointment_Date", "Appointment_Time", "Weight", "Blood_Pressure",
                                                       "Gained", "Heart_Rate", "Tests_Performed", "Comments"}));
        QCOMPARE(columns("Shower"), QStringList({"Lname", "FName", "Address", "City", "State", "PostalCode", "Phone",
                                                 "Announcement", "Gift", "Thank_You_Card"}));
        QCOMPARE(columns("Equipment").size(), 20);

        QCOMPARE(db.rowCount("General_Info"), 0);
        const auto equipment = db.select("SELECT * FROM Equipment");
        QCOMPARE(equipment.size(), 1);
        for (int i = 0; i < equipment.first().count(); ++i)
            QCOMPARE(equipment.first().value(i).toInt(), 0);

        for (int n = 1; n <= 6; ++n) {
            const auto rows = db.select("SELECT TipNotes FROM Tips WHERE Tip = ?", {QStringLiteral("Tab %1").arg(n)});
            QCOMPARE(rows.size(), 1);
            QVERIFY(rows.first().value(0).toString().size() > 200);
        }
        const auto tips = db.select("SELECT Tip, TipNotes FROM Tips WHERE Tip NOT LIKE '%Tab%'");
        QVERIFY(tips.size() >= 25);
        for (const QSqlRecord &t : tips)
            QVERIFY2(t.value(1).toString().size() > 80, qPrintable(t.value(0).toString()));
        QCOMPARE(db.select("SELECT user_version FROM pragma_user_version").first().value(0).toInt(),
                 PlannerDb::SchemaVersion);
        QVERIFY(db.rowCount("Baby_Name") >= 1500);
    }

    // The reference rows arrive exactly as shipped, in order, whatever
    // characters they hold.
    void reference_rows_are_stored_exactly()
    {
        TestEnv env;
        PlannerDb db(env.dbPath());
        db.open();
        const auto stored = [&] {
            QStringList rows;
            for (const QSqlRecord &r : db.select("SELECT * FROM Baby_Name ORDER BY rowid"))
                rows << QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                                    r.value(3).toString(), r.value(4).toString()}.join(u'|');
            for (const QSqlRecord &r : db.select("SELECT Tip, TipNotes FROM Tips ORDER BY rowid"))
                rows << r.value(0).toString() + u'|' + r.value(1).toString();
            return rows;
        };
        const auto expected = [](const QList<NameRecord> &names, const QList<TipRecord> &tips) {
            QStringList rows;
            for (const NameRecord &n : names)
                rows << QStringList{n.name, n.boy ? "1" : "0", n.girl ? "1" : "0", n.origin, n.meaning}.join(u'|');
            for (const TipRecord &t : tips)
                rows << t.title + u'|' + t.text;
            return rows;
        };
        QCOMPARE(stored(), expected(parseNames(shippedNames()), parseTips(shippedTips())));

        const QList<NameRecord> names = {
            {"Zoë", true, false, "Greek", "\"life\", said \\ with a backslash"},
            {"", false, true, "", ""},
            {"Tab\there", true, true, "Line\nbreak", "ctrl \x01\x1f end, \u00a0nbsp \u2028 ls, \U0001F476 baby"},
        };
        const QList<TipRecord> tips = {{"Quote \"me\"", "two\nlines\r\nand [brackets], {braces}"}};
        db.execute("DELETE FROM Baby_Name");
        db.execute("DELETE FROM Tips");
        loadReferenceData(db, tips, names);
        QCOMPARE(stored(), expected(names, tips));
        QCOMPARE(db.select("SELECT typeof(Boy), typeof(Name) FROM Baby_Name").first().value(0).toString(),
                 QStringLiteral("integer"));
        QCOMPARE(db.select("SELECT COUNT(*) FROM Baby_Name WHERE Boy = 1").first().value(0).toInt(), 2);
    }

    void shipped_tips_parse_cleanly()
    {
        const QList<TipRecord> tips = parseTips(shippedTips());
        QSet<QString> titles;
        for (const TipRecord &t : tips) {
            QVERIFY2(!t.text.trimmed().isEmpty(), qPrintable(t.title));
            QVERIFY2(!titles.contains(t.title), qPrintable(t.title));
            titles.insert(t.title);
        }
        int instructions = 0;
        for (const QString &t : titles)
            instructions += t.contains(QStringLiteral("Tab"));
        QCOMPARE(instructions, 6);
    }

    void tips_format()
    {
        const auto tips = parseTips("ignored\n@@ One\n\nfirst line\n\nsecond para\n\n@@ Two\r\nbody\r\n");
        QCOMPARE(tips.size(), 2);
        QCOMPARE(tips[0].title, QStringLiteral("One"));
        QCOMPARE(tips[0].text, QStringLiteral("first line\n\nsecond para"));
        QCOMPARE(tips[1].text, QStringLiteral("body"));
    }

    void names_format()
    {
        QList<int> bad;
        const auto names = parseNames("Ada\tG\tHebrew\tornament\r\n"
                                      "\n"
                                      "Kelly\tBG\t\twarrior\n"
                                      "Short\tB\tIrish\n"
                                      "Long\tB\tIrish\tbrave\textra\n"
                                      "Odd\tX\tIrish\tstrange\n"
                                      "Zoe\tG\tGreek\t",
                                      &bad);
        QCOMPARE(bad, (QList<int>{4, 5, 6}));
        QCOMPARE(names.size(), 3);
        QCOMPARE(names[0].name, QStringLiteral("Ada"));
        QCOMPARE(names[0].meaning, QStringLiteral("ornament"));
        QVERIFY(!names[0].boy && names[0].girl);
        QVERIFY(names[1].boy && names[1].girl);
        QCOMPARE(names[1].origin, QString());
        QCOMPARE(names[2].name, QStringLiteral("Zoe"));
        QCOMPARE(names[2].meaning, QString());
    }

    void foreign_file_is_left_untouched_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("text file") << 0;
        QTest::newRow("empty file") << 1;
        QTest::newRow("another program's SQLite") << 2;
        QTest::newRow("corrupt SQLite") << 3;
    }
    void foreign_file_is_left_untouched()
    {
        QFETCH(int, kind);
        TestEnv env;
        switch (kind) {
        case 0: writeFile(env.dbPath(), "Dear diary,\nthis is not a database.\n"); break;
        case 1: writeFile(env.dbPath(), ""); break;
        case 2: writeForeignSqlite(env.dbPath(), "CREATE TABLE Recipes (Name TEXT)"); break;
        case 3: {
            QByteArray bytes("SQLite format 3");
            bytes.append('\0');
            bytes.append(QByteArray(4080, '\x5a'));
            writeFile(env.dbPath(), bytes);
            break;
        }
        }
        const QByteArray before = fileHash(env.dbPath());
        FrmBaby &w = env.start();
        QVERIFY(!w.started());
        env.closeWindow();
        QCOMPARE(fileHash(env.dbPath()), before);
        QCOMPARE(env.dialogs.messages.size(), 1);
        const auto &m = env.dialogs.messages.first();
        QCOMPARE(m.icon, MsgIcon::Stop);
        QCOMPARE(m.title, QStringLiteral("NURVANE"));
        QVERIFY2(m.text.contains(env.dbPath()), qPrintable(m.text));
        QVERIFY2(m.text.contains(QStringLiteral("left exactly as it is")), qPrintable(m.text));
    }

    void read_only_database_keeps_the_typed_texts()
    {
        TestEnv env;
        env.start();
        env.closeWindow();
        const QByteArray before = fileHash(env.dbPath());
        env.platform.readOnlyDatabase = true;
        FrmBaby &w = env.start();
        QVERIFY(w.started());
        QLineEdit *provider = child<QLineEdit>(&w, "t0Provider");
        provider->setText("Dr. Able");
        QTest::mouseClick(child<QPushButton>(&w, "ct0UpdateInfo"), Qt::LeftButton);
        QCOMPARE(env.dialogs.messages.size(), 1);
        QCOMPARE(env.dialogs.messages.first().icon, MsgIcon::Stop);
        QVERIFY2(env.dialogs.lastText().contains(QStringLiteral("can only be read")), qPrintable(env.dialogs.lastText()));
        QCOMPARE(provider->text(), QStringLiteral("Dr. Able"));
        // The connection is still usable and no transaction was left open.
        QVERIFY(w.db().database().transaction());
        QVERIFY(w.db().database().commit());
        env.closeWindow();
        QCOMPARE(fileHash(env.dbPath()), before);
    }

    void engine_error_numbers_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("number");
        QTest::newRow("empty key") << "" << "10:30" << int(ErrKeyEmpty);
        QTest::newRow("blank key") << "   " << "10:30" << int(ErrKeyEmpty);
        QTest::newRow("date not a date") << "tomorrow" << "10:30" << int(ErrConversion);
        QTest::newRow("impossible date") << "2/31/2025" << "10:30" << int(ErrConversion);
        QTest::newRow("time not a time") << "1/5/2001" << "half past" << int(ErrConversion);
        QTest::newRow("duplicate key") << "1/10/2001" << "11:00" << int(ErrDuplicateKey);
        QTest::newRow("duplicate key, other form") << "2001-01-10" << "" << int(ErrDuplicateKey);
    }
    void engine_error_numbers()
    {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(int, number);
        TestEnv env;
        PlannerDb db(env.dbPath());
        db.open();
        db.addRow("Appointments", {{"Appointment_Date", "1/10/2001"}, {"Appointment_Time", "9:00 am"}});
        try {
            PlannerDb::Transaction t(db);
            db.addRow("Appointments", {{"Appointment_Date", date}, {"Appointment_Time", time}, {"Weight", "135"}});
            t.commit();
            QFAIL("the row was accepted");
        } catch (const DbError &e) {
            QCOMPARE(e.number(), number);
            QVERIFY(!e.text().isEmpty());
        }
        const auto rows = db.select("SELECT Appointment_Date, Appointment_Time, Weight FROM Appointments");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(0).toString(), QStringLiteral("2001-01-10"));
        QCOMPARE(PlannerDb::text(rows.first(), "Appointment_Time"), QStringLiteral("9:00:00 AM"));
        QVERIFY(db.database().transaction());
        db.database().rollback();
    }

    void transaction_commits_on_every_path()
    {
        TestEnv env;
        PlannerDb db(env.dbPath());
        db.open();
        try {
            PlannerDb::Transaction t(db);
            db.addRow("Notes", {{"Date", "1/1/2001"}, {"PersonalNotes", "kept"}});
            {
                PlannerDb::Transaction nested(db);  // joins the outer one
                db.addRow("Notes", {{"Date", "1/1/2001"}, {"PersonalNotes", "duplicate"}});
            }
        } catch (const DbError &e) {
            QCOMPARE(e.number(), int(ErrDuplicateKey));
        }
        // The statement that failed stored nothing; the one before it was committed.
        const auto rows = db.select("SELECT PersonalNotes FROM Notes");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(0).toString(), QStringLiteral("kept"));
        PlannerDb other(env.dbPath());
        other.open();
        QCOMPARE(other.rowCount("Notes"), 1);
    }

    // Long lists read straight off the engine give what the driver gives,
    // text for text, and find rows by every kind of bound value.
    void list_rows_read_what_the_driver_reads_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "Socks";
        QTest::newRow("accented") << "Crème brûlée";
        QTest::newRow("other scripts and beyond the first plane") << "ベビー 🍼 עריסה";
        QTest::newRow("line breaks and quotes") << "line one\n\"two\"\r\n'three'";
        QTest::newRow("empty") << "";
        QTest::newRow("no value") << QString();
    }
    void list_rows_read_what_the_driver_reads()
    {
        QFETCH(QString, text);
        TestEnv env;
        PlannerDb db(env.dbPath());
        db.open();
        db.execute("INSERT INTO Baby_Items (Item, Category, Number_Needed) VALUES (?, 'Baby Clothes', 3)",
                   {text.isNull() ? QVariant() : QVariant(text)});
        const auto stored = db.select("SELECT rowid, Item FROM Baby_Items");
        QList<std::pair<qint64, QString>> read;
        const auto row = [&](const PlannerDb::ListRow &r) { read.append({r.number(0), r.text(1)}); };
        const qint64 rowid = stored.first().value(0).toLongLong();
        for (const QVariantList &binds : {QVariantList{QStringLiteral("baby clothes"), rowid},
                                          QVariantList{QStringLiteral("Baby Clothes"), double(rowid)},
                                          QVariantList{QStringLiteral("BABY CLOTHES"), true},
                                          QVariantList{QStringLiteral("Baby Clothes"), QString::number(rowid)}}) {
            read.clear();
            db.forEachListRow("SELECT rowid, Item FROM Baby_Items WHERE Category = ? AND rowid = ?", binds, row);
            QCOMPARE(read.size(), 1);
            QCOMPARE(read.first().first, stored.first().value(0).toLongLong());
            QCOMPARE(read.first().second, stored.first().value(1).toString());
            QCOMPARE(read.first().second.isNull(), text.isNull());
        }
        read.clear();
        db.forEachListRow("SELECT rowid, Item FROM Baby_Items WHERE Item IS ?", {QVariant()}, row);
        QCOMPARE(read.size(), text.isNull() ? 1 : 0);
    }

    void list_row_failures_carry_the_engine_text()
    {
        TestEnv env;
        PlannerDb db(env.dbPath());
        db.open();
        const auto none = [](const PlannerDb::ListRow &) {};
        try {
            db.forEachListRow("SELECT Item FROM No_Such_Table", {}, none);
            QFAIL("the statement ran");
        } catch (const DbError &e) {
            QVERIFY2(e.text().contains("no such table: No_Such_Table"), qPrintable(e.text()));
        }
        // A failure in the middle leaves the connection usable.
        try {
            db.forEachListRow("SELECT Tip FROM Tips", {}, [](const PlannerDb::ListRow &) {
                throw DbError(ErrOther, QStringLiteral("stopped"));
            });
            QFAIL("the reading was not stopped");
        } catch (const DbError &e) {
            QCOMPARE(e.text(), QStringLiteral("stopped"));
        }
        QVERIFY(db.rowCount("Tips") > 0);
        db.addRow("Notes", {{"Date", "1/1/2001"}, {"PersonalNotes", "after"}});
        PlannerDb closed(env.dbPath());
        QVERIFY_THROWS_EXCEPTION(DbError, closed.forEachListRow("SELECT 1", {}, none));
    }

    void names_match_in_any_letter_case()
    {
        TestEnv env;
        PlannerDb db(env.dbPath());
        db.open();
        db.addRow("shower", {{"LName", "adams"}, {"Fname", "Bob"}});
        QCOMPARE(db.select("Select Lname From Shower Where lname = ?", {"Adams"}).size(), 1);
        QCOMPARE(PlannerDb::text(db.select("SELECT * FROM Shower").first(), "LNAME"), QStringLiteral("adams"));
        QCOMPARE(PlannerDb::text(db.select("SELECT * FROM Shower").first(), "Address"), QString());
    }

    void data_folder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("withSeparator");
        QTest::newRow("root") << "/" << "/";
        QTest::newRow("plain") << "/opt/nurvane" << "/opt/nurvane/";
        QTest::newRow("already ends with one") << "/opt/nurvane/" << "/opt/nurvane/";
    }
    void data_folder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, withSeparator);
        QCOMPARE(withTrailingSeparator(folder), withSeparator);
        QCOMPARE(withTrailingSeparator(folder) + PlannerDb::FileName, withSeparator + QStringLiteral("Nurvane.mdb"));
    }

    void unwritable_program_folder_uses_the_user_data_folder_data()
    {
        QTest::addColumn<QString>("beside");  // caregiver of a planner in the program folder
        QTest::addColumn<QString>("own");     // ... in the user data folder
        QTest::addColumn<QString>("shown");
        QTest::newRow("none anywhere: a new one") << "" << "" << "";
        QTest::newRow("beside the program only: copied") << "Dr. Beside" << "" << "Dr. Beside";
        QTest::newRow("both: the user's own") << "Dr. Beside" << "Dr. Own" << "Dr. Own";
        QTest::newRow("the user's own only") << "" << "Dr. Own" << "Dr. Own";
    }
    void unwritable_program_folder_uses_the_user_data_folder()
    {
        QFETCH(QString, beside);
        QFETCH(QString, own);
        QFETCH(QString, shown);
        TestEnv env;
        const QString copy = env.platform.userDataFolder + "/Nurvane.mdb";
        if (!beside.isEmpty()) {
            writePlanner(env.dbPath(), beside);
            QFile::setPermissions(env.dbPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        }
        if (!own.isEmpty())
            writePlanner(copy, own);
        const QByteArray original = beside.isEmpty() ? QByteArray() : fileHash(env.dbPath());
        QStringList asked;
        env.platform.folderWritable = [&](const QString &f) { asked << f; return false; };

        const bool copied = !beside.isEmpty() && own.isEmpty();
        for (int run = 0; run < 2; ++run) {
            env.dialogs.messages.clear();
            FrmBaby &w = env.start();
            QVERIFY(w.started());
            QCOMPARE(asked.last(), env.programFolder());
            QCOMPARE(w.dataFolder(), env.platform.userDataFolder + "/");
            QCOMPARE(child<QLineEdit>(&w, "t0Provider")->text(), shown);
            if (copied && run == 0) {
                // Told once, naming both files.
                QCOMPARE(env.dialogs.messages.size(), 1);
                const auto &m = env.dialogs.messages.first();
                QCOMPARE(m.icon, MsgIcon::Information);
                QVERIFY2(m.text.contains(env.dbPath()) && m.text.contains(copy), qPrintable(m.text));
            } else {
                QVERIFY(env.dialogs.messages.isEmpty());
            }
            // The user's own copy takes their edits.
            child<QLineEdit>(&w, "t0Provider")->setText(QStringLiteral("Dr. Edited %1").arg(run));
            QTest::mouseClick(child<QPushButton>(&w, "ct0UpdateInfo"), Qt::LeftButton);
            QVERIFY(env.dialogs.messages.size() <= 1);
            shown = QStringLiteral("Dr. Edited %1").arg(run);
            env.closeWindow();
        }
        QCOMPARE(caregiverIn(copy), QStringLiteral("Dr. Edited 1"));
        if (beside.isEmpty())
            QVERIFY(!QFile::exists(env.dbPath()));
        else
            QCOMPARE(fileHash(env.dbPath()), original);
        QVERIFY(partialFiles(env.platform.userDataFolder).isEmpty());
    }

    void planner_that_cannot_be_copied_is_told_and_kept()
    {
        TestEnv env;
        writePlanner(env.dbPath(), "Dr. Beside");
        const QByteArray original = fileHash(env.dbPath());
        writeFile(env.dir.filePath("blocker"), "a file where a folder should be");
        env.platform.userDataFolder = env.dir.filePath("blocker/userdata");
        env.platform.folderWritable = [](const QString &) { return false; };
        FrmBaby &w = env.start();
        QVERIFY(!w.started());
        QCOMPARE(env.dialogs.messages.size(), 1);
        const auto &m = env.dialogs.messages.first();
        QCOMPARE(m.icon, MsgIcon::Stop);
        QVERIFY2(m.text.contains(env.dbPath()) && m.text.contains(env.platform.userDataFolder + "/Nurvane.mdb"),
                 qPrintable(m.text));
        env.closeWindow();
        QCOMPARE(fileHash(env.dbPath()), original);
    }

    // A planner that appears while a new one is being built is kept as it
    // is and used; the new one is thrown away.
    void planner_appearing_during_the_build_is_kept_data()
    {
        QTest::addColumn<bool>("foreign");
        QTest::newRow("another copy's planner") << false;
        QTest::newRow("a file of another kind") << true;
    }
    void planner_appearing_during_the_build_is_kept()
    {
        QFETCH(bool, foreign);
        TestEnv env;
        QByteArray appeared;
        PlannerDb::Options options;
        options.beforePlacing = [&] {
            QCOMPARE(partialFiles(env.programFolder()).size(), 1);
            if (foreign)
                writeFile(env.dbPath(), "not a planner");
            else
                writePlanner(env.dbPath(), "Dr. First");
            appeared = fileHash(env.dbPath());
        };
        PlannerDb db(env.dbPath(), options);
        if (foreign) {
            QVERIFY_THROWS_EXCEPTION(DbOpenError, db.open());
        } else {
            db.open();
            const auto rows = db.select("SELECT Caregiver FROM General_Info");
            QCOMPARE(rows.size(), 1);
            QCOMPARE(PlannerDb::text(rows.first(), "Caregiver"), QStringLiteral("Dr. First"));
        }
        QCOMPARE(fileHash(env.dbPath()), appeared);
        QVERIFY(partialFiles(env.programFolder()).isEmpty());
    }

    // Two copies of the program starting at once on a new folder.
    void two_copies_starting_at_once_data()
    {
        QTest::addColumn<bool>("interleaved");
        QTest::newRow("one finishes while the other builds") << true;
        QTest::newRow("both at once, many times") << false;
    }
    void two_copies_starting_at_once()
    {
        QFETCH(bool, interleaved);
        for (int round = 0; round < (interleaved ? 1 : 8); ++round) {
            TestEnv env;
            QSemaphore firstBuilt, secondDone, go;
            QString errors[2];
            QString seen[2];
            const auto start = [&](int who) {
                try {
                    PlannerDb::Options options;
                    if (interleaved && who == 0)
                        options.beforePlacing = [&] {
                            firstBuilt.release();
                            secondDone.acquire();
                        };
                    PlannerDb db(env.dbPath(), options);
                    if (!interleaved)
                        go.acquire();
                    db.open();
                    if (who == 1) {
                        db.addRow("General_Info", {{"Caregiver", "Dr. Second"}});
                        if (interleaved)
                            secondDone.release();
                    }
                    const auto rows = db.select("SELECT Caregiver FROM General_Info");
                    seen[who] = rows.isEmpty() ? QString() : PlannerDb::text(rows.first(), "Caregiver");
                } catch (const DbOpenError &e) {
                    errors[who] = e.text();
                    if (interleaved && who == 1)
                        secondDone.release();
                } catch (const DbError &e) {
                    errors[who] = e.text();
                }
            };
            std::unique_ptr<QThread> first(QThread::create(start, 0));
            first->start();
            if (interleaved)
                firstBuilt.acquire();
            std::unique_ptr<QThread> second(QThread::create(start, 1));
            second->start();
            go.release(2);
            QVERIFY(first->wait(20000) && second->wait(20000));
            QCOMPARE(errors[0], QString());
            QCOMPARE(errors[1], QString());
            if (interleaved)
                QCOMPARE(seen[0], QStringLiteral("Dr. Second"));
            QCOMPARE(caregiverIn(env.dbPath()), QStringLiteral("Dr. Second"));
            QVERIFY(partialFiles(env.programFolder()).isEmpty());
        }
    }

    // Another program holding the file is not a reason to call it foreign.
    void planner_in_use_at_start_up_data()
    {
        QTest::addColumn<QString>("begin");
        QTest::addColumn<bool>("starts");
        QTest::newRow("held for writing") << "BEGIN EXCLUSIVE" << false;
        QTest::newRow("being written, still readable") << "BEGIN IMMEDIATE" << true;
    }
    void planner_in_use_at_start_up()
    {
        QFETCH(QString, begin);
        QFETCH(bool, starts);
        TestEnv env;
        writePlanner(env.dbPath(), "Dr. Held");
        const QByteArray before = fileHash(env.dbPath());
        env.platform.databaseBusyTimeoutMs = 200;
        {
            Holder holder(env.dbPath(), begin);
            FrmBaby &w = env.start();
            QCOMPARE(w.started(), starts);
            if (starts) {
                QVERIFY(env.dialogs.messages.isEmpty());
                QCOMPARE(child<QLineEdit>(&w, "t0Provider")->text(), QStringLiteral("Dr. Held"));
            } else {
                QCOMPARE(env.dialogs.messages.size(), 1);
                const auto &m = env.dialogs.messages.first();
                QCOMPARE(m.icon, MsgIcon::Stop);
                QCOMPARE(m.text, PlannerDb::inUseText(env.dbPath()));
                QVERIFY2(m.text.contains(QStringLiteral("in use by another program")), qPrintable(m.text));
                QVERIFY(!m.text.contains(QStringLiteral("not a planner")));
            }
            env.closeWindow();
        }
        QCOMPARE(fileHash(env.dbPath()), before);
        // Once the other program lets go, the planner opens as before.
        QCOMPARE(env.start().started(), true);
        QVERIFY(partialFiles(env.programFolder()).isEmpty());
    }
};

QTEST_MAIN(TestDatabase)
#include "tst_database.moc"

// The planner database file: creation with the reference data, refusing
// foreign files untouched, failures in plain words, and the data folder.
#include "app/frmbaby.h"
#include "data/plannerdb.h"
#include "data/referencedata.h"
#include "general/generalpage.h"
#include "support/testenv.h"

#include <QCryptographicHash>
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
        QVERIFY(!QFile::exists(env.dbPath() + ".new"));
        PlannerDb &db = w.db();

        const QStringList tables = {"General_Info", "Baby_Name", "Chosen_Names", "Appointments", "Shower",
                                    "Wish_List", "Baby_Items", "Equipment", "Notes", "Tips"};
        for (const QString &t : tables)
            db.rowCount(t);  // throws if absent
        QCOMPARE(db.select("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'").first().value(0).toInt(), 10);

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

    void foreign_file_is_left_untouched_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("text file") << 0;
        QTest::newRow("empty file") << 1;
        QTest::newRow("another program's SQLite") << 2;
        QTest::newRow("corrupt SQLite") << 3;
        QTest::newRow("from a newer version") << 4;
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
        case 4: {
            // A planner database from a later release.
            { TestEnv maker; maker.start(); QFile::copy(maker.dbPath(), env.dbPath()); }
            writeForeignSqlite(env.dbPath(), "PRAGMA user_version = 99");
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

    void unwritable_program_folder_uses_the_user_data_folder()
    {
        TestEnv env;
        QStringList asked;
        env.platform.folderWritable = [&](const QString &f) { asked << f; return false; };
        FrmBaby &w = env.start();
        QVERIFY(w.started());
        QCOMPARE(asked, QStringList{env.programFolder()});
        QCOMPARE(w.dataFolder(), env.platform.userDataFolder + "/");
        QVERIFY(QFile::exists(env.platform.userDataFolder + "/Nurvane.mdb"));
        QVERIFY(!QFile::exists(env.dbPath()));
    }
};

QTEST_MAIN(TestDatabase)
#include "tst_database.moc"

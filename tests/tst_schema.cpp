// The planner file's schema version: older planners brought up to date in
// one transaction, newer ones used as they are, and the settings and change
// notices the newer versions carry.
#include "app/frmbaby.h"
#include "data/plannerdb.h"
#include "support/plannerfiles.h"
#include "support/testenv.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace nurvane;
using namespace nurvane::test;

namespace {

int versionOf(RawPlanner &raw) { return raw.column(QStringLiteral("PRAGMA user_version")).first().toInt(); }

// Every row of a table, each value quoted by SQLite itself, so a changed
// type or a single changed byte shows.
QStringList rowsOf(RawPlanner &raw, const QString &table)
{
    QStringList quoted;
    for (const QString &c : raw.column(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table)))
        quoted << QStringLiteral("quote(\"%1\")").arg(c);
    return raw.column(QStringLiteral("SELECT rowid || ':' || %1 FROM \"%2\" ORDER BY rowid")
                          .arg(quoted.join(QStringLiteral(" || '|' || ")), table));
}

QStringList layoutOf(RawPlanner &raw)
{
    return raw.column(QStringLiteral("SELECT type || ' ' || name || ' ' || ifnull(sql, '') FROM sqlite_master ORDER BY name"));
}

const QStringList PageTables = {"General_Info", "Baby_Name",  "Chosen_Names", "Appointments", "Shower",
                                "Wish_List",    "Baby_Items", "Equipment",    "Notes",        "Tips"};

// A planner as the first release wrote it: its statements, version 1, and a
// row or more in every table, with texts that are easy to damage.
void writeVersion1Planner(const QString &path)
{
    QFile schema(qEnvironmentVariable("NURVANE_TEST_SOURCE") + QStringLiteral("/tests/support/schema_v1.sql"));
    QVERIFY(schema.open(QIODevice::ReadOnly));
    RawPlanner raw(path);
    QString statement;
    for (const QString &line : QString::fromUtf8(schema.readAll()).split(u'\n')) {
        if (line.trimmed().startsWith(QStringLiteral("--")))
            continue;
        statement += line + u'\n';
        if (line.trimmed().endsWith(u';')) {
            raw.run(statement);
            statement.clear();
        }
    }
    raw.run("INSERT INTO General_Info VALUES ('Dr. O''Neil', '555-0100', 'St. Mary''s', '120/80', 'Clinic', "
            "'555-0101', 'Acme', '555-0102', 'P-1', 'Pharm', '555-0103', '142.5 lb', '3/15/2001')");
    raw.run("INSERT INTO Baby_Name VALUES ('Eira', 0, 1, 'Welsh', 'snow'), ('Zoë', 0, 1, 'Greek', 'life 🌱')");
    raw.run("INSERT INTO Chosen_Names VALUES ('Ana', 'María', 0, 1)");
    raw.run("INSERT INTO Appointments VALUES ('2001-04-02', '10:30:00', '150', '118/76', ' 8', '140', "
            "'blood; urine', 'line one\nline two')");
    raw.run("INSERT INTO Shower VALUES ('Van Dyke', 'Anna', '1 Elm St', 'Springfield', 'IL', '62701', "
            "'555-0199', 1, 'Blanket', 0)");
    raw.run("INSERT INTO Wish_List VALUES ('Crib', 0, 1, 'Wish List', '199.5')");
    raw.run("INSERT INTO Baby_Items VALUES ('Socks', 'Baby Clothes', '6', '2')");
    raw.run("UPDATE Equipment SET Crib = 1, Lamp = 1");
    raw.run("INSERT INTO Notes VALUES ('2001-03-20', 'First kick!\r\n\"quoted\" 🙂')");
    raw.run("INSERT INTO Tips VALUES ('Tab 1', 'How to use page 1'), ('Sleep', 'On your side.')");
    raw.run("PRAGMA user_version = 1");
}

QMap<QString, QStringList> dumpAll(const QString &path)
{
    RawPlanner raw(path);
    QMap<QString, QStringList> rows;
    for (const QString &t : PageTables)
        rows[t] = rowsOf(raw, t);
    return rows;
}

} // namespace

class TestSchema : public QObject {
    Q_OBJECT
private slots:
    void version_1_planner_is_upgraded_keeping_every_row()
    {
        TestEnv env;
        writeVersion1Planner(env.dbPath());
        const QMap<QString, QStringList> before = dumpAll(env.dbPath());
        QCOMPARE(before.value("Notes").size(), 1);

        FrmBaby &w = env.start();
        QVERIFY(w.started());
        QVERIFY2(env.dialogs.messages.isEmpty(), qPrintable(env.dialogs.lastText()));
        QCOMPARE(w.db().fileVersion(), PlannerDb::SchemaVersion);
        // The page shows the stored record as it was.
        QCOMPARE(child<QLineEdit>(&w, "t0Provider")->text(), QStringLiteral("Dr. O'Neil"));
        env.closeWindow();

        QCOMPARE(dumpAll(env.dbPath()), before);
        RawPlanner raw(env.dbPath());
        QCOMPARE(versionOf(raw), PlannerDb::SchemaVersion);
        QCOMPARE(raw.column("PRAGMA integrity_check"), QStringList{"ok"});
        for (const char *t : {"Settings", "Contractions", "Kick_Sessions"})
            QCOMPARE(raw.column(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)), QStringList{"0"});
    }

    // The upgraded file has the same layout as one made new.
    void upgraded_and_new_planners_have_one_layout()
    {
        TestEnv made, upgraded;
        made.start();
        made.closeWindow();
        writeVersion1Planner(upgraded.dbPath());
        { PlannerDb db(upgraded.dbPath()); db.open(); }
        RawPlanner upgradedRaw(upgraded.dbPath()), madeRaw(made.dbPath());
        QCOMPARE(layoutOf(upgradedRaw), layoutOf(madeRaw));
    }

    // A first start writes out the planner made when the program was built:
    // it holds what the creation code makes now, row for row.
    void shipped_new_planner_is_what_the_creation_code_makes()
    {
        TestEnv shipped, built;
        { PlannerDb db(shipped.dbPath()); db.open(); }
        PlannerDb::buildNewPlanner(built.dbPath());
        RawPlanner a(shipped.dbPath()), b(built.dbPath());
        QCOMPARE(versionOf(a), PlannerDb::SchemaVersion);
        QCOMPARE(versionOf(a), versionOf(b));
        QCOMPARE(layoutOf(a), layoutOf(b));
        const QStringList tables = a.column("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
        QCOMPARE(tables.size(), 13);
        for (const QString &t : tables)
            QCOMPARE(rowsOf(a, t), rowsOf(b, t));
        QVERIFY(rowsOf(a, "Baby_Name").size() > 1000);
        QCOMPARE(a.column("PRAGMA integrity_check"), QStringList{"ok"});
        QCOMPARE(a.column("PRAGMA freelist_count"), QStringList{"0"});
    }

    // The long lists come off an index in their order, with no sort of
    // their own, in a new planner and in an upgraded one alike.
    void long_lists_are_read_in_index_order_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("index");
        QTest::newRow("appointments") << "Select Appointment_Date, Appointment_Time From Appointments "
                                         "Order by Appointment_Date, Appointment_Time"
                                      << "Appointments_Order";
        QTest::newRow("notes") << "Select Date From Notes Order by Date" << "sqlite_autoindex_Notes_1";
        QTest::newRow("wish list") << "Select rowid, Item From Wish_List Order by Item" << "Wish_List_Item";
        QTest::newRow("a category list") << "Select rowid, Item From Baby_Items Where Category = 'Baby Clothes' "
                                            "Order by Item"
                                         << "Baby_Items_List";
    }
    void long_lists_are_read_in_index_order()
    {
        QFETCH(QString, query);
        QFETCH(QString, index);
        TestEnv made, upgraded;
        { PlannerDb db(made.dbPath()); db.open(); }
        writeVersion1Planner(upgraded.dbPath());
        { PlannerDb db(upgraded.dbPath()); db.open(); }
        for (const QString &path : {made.dbPath(), upgraded.dbPath()}) {
            PlannerDb db(path);
            db.open();
            QStringList plan;
            for (const QSqlRecord &step : db.select("EXPLAIN QUERY PLAN " + query))
                plan << step.value("detail").toString();
            const QString steps = plan.join(QStringLiteral("; "));
            QVERIFY2(steps.contains("USING COVERING INDEX " + index), qPrintable(steps));
            QVERIFY2(!steps.contains("TEMP B-TREE"), qPrintable(steps));
        }
    }

    void failed_upgrade_leaves_the_file_as_it_was_data()
    {
        QTest::addColumn<int>("failingStep");
        QTest::newRow("first step") << 2;
        QTest::newRow("a middle step") << 3;
        QTest::newRow("last step") << PlannerDb::SchemaVersion;
    }
    void failed_upgrade_leaves_the_file_as_it_was()
    {
        QFETCH(int, failingStep);
        TestEnv env;
        writeVersion1Planner(env.dbPath());
        const QByteArray before = fileHash(env.dbPath());

        PlannerDb::Options options;
        options.afterUpgradeStep = [&](int version) {
            if (version == failingStep)
                throw DbError(ErrOther, QStringLiteral("the disk stopped answering."));
        };
        PlannerDb db(env.dbPath(), options);
        try {
            db.open();
            QFAIL("the upgrade did not fail");
        } catch (const DbOpenError &e) {
            QVERIFY2(e.text().contains(QStringLiteral("could not be brought up to date")), qPrintable(e.text()));
            QVERIFY2(e.text().contains(QStringLiteral("the disk stopped answering.")), qPrintable(e.text()));
            QVERIFY2(e.text().contains(QStringLiteral("left exactly as it was")), qPrintable(e.text()));
        }
        QVERIFY(!db.isOpen());
        QCOMPARE(fileHash(env.dbPath()), before);
        QVERIFY(!QFile::exists(env.dbPath() + QStringLiteral("-journal")));
        QCOMPARE(RawPlanner(env.dbPath()).column("PRAGMA user_version"), QStringList{"1"});

        // Nothing was lost: the next start upgrades it.
        FrmBaby &w = env.start();
        QVERIFY(w.started());
        QCOMPARE(w.db().fileVersion(), PlannerDb::SchemaVersion);
    }

    void planner_from_a_newer_program_is_used_without_changing_its_layout()
    {
        TestEnv env;
        env.start();
        env.closeWindow();
        QStringList layout;
        {
            RawPlanner raw(env.dbPath());
            raw.run("CREATE TABLE Later_Feature (Anything TEXT)");
            raw.run("PRAGMA user_version = 99");
            layout = layoutOf(raw);
        }

        FrmBaby &w = env.start();
        QVERIFY(w.started());
        QCOMPARE(env.dialogs.messages.size(), 1);
        QCOMPARE(env.dialogs.messages.first().icon, MsgIcon::Information);
        QVERIFY2(env.dialogs.lastText().contains(QStringLiteral("made by a newer version of Nurvane")),
                 qPrintable(env.dialogs.lastText()));
        QVERIFY(env.dialogs.lastText().contains(env.dbPath()));
        // The pages still keep what is typed.
        child<QLineEdit>(&w, "t0Provider")->setText(QStringLiteral("Dr. Later"));
        QTest::mouseClick(child<QPushButton>(&w, "ct0UpdateInfo"), Qt::LeftButton);
        QCOMPARE(env.dialogs.messages.size(), 1);
        env.closeWindow();

        RawPlanner raw(env.dbPath());
        QCOMPARE(versionOf(raw), 99);
        QCOMPARE(layoutOf(raw), layout);
        QCOMPARE(raw.column("SELECT Caregiver FROM General_Info"), QStringList{"Dr. Later"});
    }

    void read_only_old_planner_is_not_touched()
    {
        TestEnv env;
        writeVersion1Planner(env.dbPath());
        const QByteArray before = fileHash(env.dbPath());
        env.platform.readOnlyDatabase = true;
        FrmBaby &w = env.start();
        QVERIFY(w.started());
        QCOMPARE(w.db().fileVersion(), 1);
        env.closeWindow();
        QCOMPARE(fileHash(env.dbPath()), before);
    }

    void settings_are_kept_in_the_planner()
    {
        TestEnv env;
        {
            PlannerDb db(env.dbPath());
            db.open();
            QCOMPARE(db.setting("Height"), QString());
            db.setSetting("Height", "5 ft 6 in");
            db.setSetting("height", "168 cm");  // one key, whatever its letter case
            db.setSetting("Other", "'; DROP TABLE Settings; --");
        }
        PlannerDb db(env.dbPath());
        db.open();
        QCOMPARE(db.setting("HEIGHT"), QStringLiteral("168 cm"));
        QCOMPARE(db.setting("Other"), QStringLiteral("'; DROP TABLE Settings; --"));
        QCOMPARE(db.rowCount("Settings"), 2);
    }

    // Whoever watches the planner hears of each stored change once, after it
    // is stored, and hears nothing of a change that failed.
    void stored_changes_are_announced()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        QSignalSpy changed(&w, &FrmBaby::plannerChanged);
        QLineEdit *provider = child<QLineEdit>(&w, "t0Provider");
        provider->setText(QStringLiteral("Dr. Able"));
        QTest::mouseClick(child<QPushButton>(&w, "ct0UpdateInfo"), Qt::LeftButton);
        QCOMPARE(changed.count(), 1);

        int before = 0;
        bool storedYet = true;
        w.db().setWriteObserver({[&] {
                                     ++before;
                                     storedYet = w.db().rowCount("Notes") > 0;
                                 },
                                 [&] { emit w.plannerChanged(); }});
        {
            PlannerDb::Transaction t(w.db());
            w.db().addRow("Notes", {{"Date", "1/2/2001"}, {"PersonalNotes", "a"}});
            w.db().addRow("Notes", {{"Date", "1/3/2001"}, {"PersonalNotes", "b"}});
            QCOMPARE(changed.count(), 1);  // not before the commit
        }
        QCOMPARE(before, 1);
        QVERIFY(!storedYet);
        QCOMPARE(changed.count(), 2);

        QVERIFY_THROWS_EXCEPTION(DbError, w.db().addRow("Notes", {{"Date", "1/2/2001"}, {"PersonalNotes", "again"}}));
        QCOMPARE(changed.count(), 2);
        // Reading announces nothing.
        w.db().select("SELECT * FROM Notes");
        QCOMPARE(changed.count(), 2);
    }
};

QTEST_MAIN(TestSchema)
#include "tst_schema.moc"

// The guest list and the lists exported as spreadsheets, read back by a
// strict RFC 4180 reader: every field exactly, the order, and the cells a
// spreadsheet would take for formulas. Then what every export does when the
// file cannot be written: a missing folder, a read-only folder, a full disk,
// and an existing file replaced only after Yes.
#include "app/frmbaby.h"
#include "ui/sstab.h"
#include "data/plannerdb.h"
#include "export/csv.h"
#include "support/ownmounts.h"
#include "support/testenv.h"
#include "tst_export_support.h"
#include "wishlist/wishlistpage.h"

#include <QCheckBox>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QtTest>
#include <optional>
#include <unistd.h>

using namespace nurvane;
using namespace nurvane::test;

namespace {

using Records = QList<QStringList>;

// RFC 4180 to the letter: every record ends with CR LF, a field is either
// bare (no comma, quote, CR or LF) or quoted with its quotes doubled, and
// every record has as many fields as the header. Nothing else is accepted.
std::optional<Records> readCsv(const QByteArray &bytes, QString *error)
{
    const auto fail = [&](qsizetype at, const char *why) {
        *error = QStringLiteral("%1 at character %2").arg(QLatin1StringView(why)).arg(at);
        return std::nullopt;
    };
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString s = utf8.decode(bytes);
    if (utf8.hasError())
        return fail(0, "not UTF-8");
    Records records;
    QStringList record;
    QString field;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        if (s[i] == u'"') {
            for (++i;; ++i) {
                if (i >= n)
                    return fail(i, "unterminated quote");
                if (s[i] == u'"') {
                    if (i + 1 < n && s[i + 1] == u'"') {
                        field += u'"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += s[i];
            }
        } else {
            while (i < n && s[i] != u',' && s[i] != u'\r' && s[i] != u'\n') {
                if (s[i] == u'"')
                    return fail(i, "quote inside a bare field");
                field += s[i++];
            }
        }
        record.append(std::exchange(field, QString()));
        if (i < n && s[i] == u',') {
            ++i;
            continue;
        }
        if (i + 1 >= n || s[i] != u'\r' || s[i + 1] != u'\n')
            return fail(i, "record not ended by CR LF");
        i += 2;
        if (!records.isEmpty() && record.size() != records.first().size())
            return fail(i, "record with another number of fields");
        records.append(std::exchange(record, QStringList()));
    }
    return records;
}

// The file's records after its byte-order mark; fails the test on any
// departure from the format.
Records spreadsheet(const QByteArray &bytes)
{
    if (!bytes.startsWith(Utf8Bom)) {
        qWarning("no UTF-8 byte-order mark");
        return {};
    }
    QString error;
    const std::optional<Records> records = readCsv(bytes.mid(3), &error);
    if (!records)
        qWarning("not RFC 4180: %s", qPrintable(error));
    return records.value_or(Records{});
}

struct Guest {
    QString last, first, address, city, state, postal, phone;
    bool announcement;
    QString gift;
    bool thanked;
};

void storeGuest(PlannerDb &db, const Guest &g)
{
    db.addRow(QStringLiteral("Shower"),
              {{"Lname", g.last}, {"FName", g.first}, {"Address", g.address}, {"City", g.city}, {"State", g.state},
               {"PostalCode", g.postal}, {"Phone", g.phone}, {"Announcement", g.announcement}, {"Gift", g.gift},
               {"Thank_You_Card", g.thanked}});
}

const QString Hyperlink = QStringLiteral("=HYPERLINK(\"http://evil.example\",\"click\")");

struct Fixture {
    TestEnv env;
    FrmBaby *w = &env.start();

    QString inDocuments(const QString &name) const { return env.documentsFolder() + u'/' + name; }
    // Picks the item and answers the file dialog with `target` and any
    // replace question with `replace`.
    bool choose(Qt::Key key, const QString &target, bool replace = true)
    {
        env.dialogs.fileAnswers = {target};
        env.dialogs.questionAnswers = {replace};
        return chooseExport(*w, key);
    }
    // Something for every export to write.
    void storeOneOfEach()
    {
        w->db().addRow(QStringLiteral("Appointments"), {{"Appointment_Date", "2001-01-10"}});
        storeGuest(w->db(), {"Young", "Ann", "", "", "", "", "", false, "", false});
    }
};

struct Item {
    const char *list, *item, *category, *have, *necessity, *cost, *needed, *onHand;
};

QStringList fields(const Item &i)
{
    return {QString::fromUtf8(i.list),      QString::fromUtf8(i.item), QString::fromUtf8(i.category),
            QString::fromUtf8(i.have),      QString::fromUtf8(i.necessity), QString::fromUtf8(i.cost),
            QString::fromUtf8(i.needed),    QString::fromUtf8(i.onHand)};
}

} // namespace

class TestExportCsv : public QObject {
    Q_OBJECT
private slots:
    // The three items close the Export menu, each with a mnemonic of its own
    // there; "E&xit Program" stays the last item of File.
    void menu_items()
    {
        Fixture f;
        QMenu *exports = child<QMenu>(f.w, "ExportMnu");
        QStringList captions;
        QStringList keys;
        for (QAction *a : exports->actions()) {
            captions << a->text();
            const qsizetype amp = a->text().indexOf(u'&');
            QVERIFY2(amp >= 0, qPrintable(a->text()));
            keys << a->text().mid(amp + 1, 1).toLower();
        }
        QCOMPARE(captions.mid(captions.size() - 3),
                 (QStringList{"Appointments to &Calendar (.ics)...", "&Guest List as Spreadsheet (.csv)...",
                              "Lists as &Spreadsheet (.csv)..."}));
        QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()).size(), keys.size());
        QCOMPARE(child<QMenu>(f.w, "FileMnu")->actions().last(), child<QAction>(f.w, "mnuExit"));
    }

    void fields_written_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "Springfield" << "Springfield";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("comma") << "2 Oak Ave, Apt 3" << "\"2 Oak Ave, Apt 3\"";
        QTest::newRow("quote") << "a \"big\" bear" << "\"a \"\"big\"\" bear\"";
        QTest::newRow("line feed") << "one\ntwo" << "\"one\ntwo\"";
        QTest::newRow("CR LF") << "one\r\ntwo" << "\"one\r\ntwo\"";
        QTest::newRow("equals") << "=1+2" << "'=1+2";
        QTest::newRow("plus") << "+1 555 0100" << "'+1 555 0100";
        QTest::newRow("minus") << "-2+3" << "'-2+3";
        QTest::newRow("at") << "@SUM(A1)" << "'@SUM(A1)";
        QTest::newRow("tab") << "\t=1" << "'\t=1";
        QTest::newRow("carriage return") << "\r=1" << "\"'\r=1\"";
        QTest::newRow("formula with quotes") << Hyperlink
                                             << "\"'=HYPERLINK(\"\"http://evil.example\"\",\"\"click\"\")\"";
        QTest::newRow("formula sign later is plain") << "a=1" << "a=1";
        QTest::newRow("leading blank is plain") << " =1" << " =1";
        QTest::newRow("apostrophe is plain") << "'quoted" << "'quoted";
        QTest::newRow("non-ASCII") << "Zoë 👶 שמיכה" << "Zoë 👶 שמיכה";
    }
    void fields_written()
    {
        QFETCH(QString, value);
        QFETCH(QString, written);
        QCOMPARE(csvField(value), written);
    }

    void guest_list()
    {
        Fixture f;
        const QList<Guest> guests = {
            {"Young", "ann", "1 Elm St", "Springfield", "IL", "62701", "555-0101", false, "cr\r\nlf", true},
            {"adams", "Bob", "2 Oak Ave, Apt 3", "Shelbyville", "IL", "01234", "555-0102", true, "a \"big\" teddy", false},
            {"Van Dyke", "Ann", "", "", "", "", "", false, "שמיכה", false},
            {"Miller", "Carl", "line one\nline two", "", "IL", "", "", false, "", false},
            {Hyperlink, "Eve", "", "+1 555", "-2+3", "@SUM(A1)", "\t555", false, "\rDDE", false},
            {"Van", "Zoë", "", "Łódź", "", "", "", true, "👶 blanket", true},
        };
        for (const Guest &g : guests)
            storeGuest(f.w->db(), g);
        const QString target = f.inDocuments(QStringLiteral("guests.csv"));
        QVERIFY(f.choose(Qt::Key_G, target));
        QCOMPARE(f.env.dialogs.fileRequests.size(), 1);
        QCOMPARE(f.env.dialogs.fileRequests[0].suggested, f.inDocuments(QStringLiteral("Nurvane guest list.csv")));
        QCOMPARE(f.env.dialogs.fileRequests[0].filter, QStringLiteral("Spreadsheet files (*.csv)"));
        QCOMPARE(f.env.dialogs.lastText(), QStringLiteral("6 guests exported."));

        const Records records = spreadsheet(contentsOf(target));
        const Records expected = {
            {"Last Name", "First Name", "Street Address", "City", "State", "Postal Code", "Phone", "Announcement Sent",
             "Gift", "Thank-You Card Sent"},
            {"'" + Hyperlink, "Eve", "", "'+1 555", "'-2+3", "'@SUM(A1)", "'\t555", "No", "'\rDDE", "No"},
            {"adams", "Bob", "2 Oak Ave, Apt 3", "Shelbyville", "IL", "01234", "555-0102", "Yes", "a \"big\" teddy", "No"},
            {"Miller", "Carl", "line one\nline two", "", "IL", "", "", "No", "", "No"},
            {"Van", "Zoë", "", "Łódź", "", "", "", "Yes", "👶 blanket", "Yes"},
            {"Van Dyke", "Ann", "", "", "", "", "", "No", "שמיכה", "No"},
            {"Young", "ann", "1 Elm St", "Springfield", "IL", "62701", "555-0101", "No", "cr\r\nlf", "Yes"},
        };
        QCOMPARE(records, expected);

        Fixture empty;
        QVERIFY(empty.choose(Qt::Key_G, empty.inDocuments(QStringLiteral("guests.csv"))));
        QCOMPARE(empty.env.dialogs.lastText(), QStringLiteral("There are no guests to export."));
        QVERIFY(empty.env.dialogs.fileRequests.isEmpty());

        Fixture one;
        storeGuest(one.w->db(), guests.first());
        QVERIFY(one.choose(Qt::Key_G, one.inDocuments(QStringLiteral("guests.csv"))));
        QCOMPARE(one.env.dialogs.lastText(), QStringLiteral("1 guest exported."));
    }

    void lists()
    {
        Fixture f;
        PlannerDb &db = f.w->db();
        db.editFirstRow(QStringLiteral("Equipment"), {{"Crib", true}, {"Lamp", true}, {"Laundry_Hamper", true}});
        const auto wish = [&](const char *item, bool have, bool needed, const char *category, const char *cost) {
            db.addRow(QStringLiteral("Wish_List"), {{"Item", QString::fromUtf8(item)}, {"Have_Item", have},
                                                    {"Necessity", needed}, {"Category", QString::fromUtf8(category)},
                                                    {"Item_Cost", QString::fromUtf8(cost)}});
        };
        wish("Stroller", false, true, "Travel, outdoor", "12.5");
        wish("bottles", true, false, "", "7");
        wish("Élan crib sheet", false, false, "Bedding", "about $20");
        wish("=cmd|' /C calc'!A0", false, false, "@x", "-5");
        const auto item = [&](const char *name, const char *category, const char *needed, const char *onHand) {
            db.addRow(QStringLiteral("Baby_Items"), {{"Item", QString::fromUtf8(name)},
                                                     {"Category", QString::fromUtf8(category)},
                                                     {"Number_Needed", QString::fromUtf8(needed)},
                                                     {"On_Hand", QString::fromUtf8(onHand)}});
        };
        item("socks", "Baby Clothes", "4", "");
        item("Wipes", "baby misc.", "10", "3");
        item("Maternity jeans", "Maternity Clothes", "2", "1");
        item("Onesies", "Baby Clothes", "6 or 7", "2");
        item("Thermometer", "Medicine", "1", "0");
        item("Bibs", "Baby Misc.", "5", "+5");
        // Ticked on screen but not saved: the export holds what is stored.
        f.w->SSTab1()->setCurrentIndex(4);
        f.w->wishListPage()->t5StrollerChk->setChecked(true);

        const QString target = f.inDocuments(QStringLiteral("lists.csv"));
        QVERIFY(f.choose(Qt::Key_S, target));
        QCOMPARE(f.env.dialogs.fileRequests[0].suggested, f.inDocuments(QStringLiteral("Nurvane lists.csv")));
        QCOMPARE(f.env.dialogs.lastText(),
                 QStringLiteral("The equipment check list, 4 wish-list items and 6 shopping-list items exported."));

        const Item expected[] = {
            {"List", "Item", "Category", "Have Item", "Necessity", "Cost", "Amount Needed", "On Hand"},
            {"Baby Equipment", "Baby Monitor", "", "No", "", "", "", ""},
            {"Baby Equipment", "Baby Swing", "", "No", "", "", "", ""},
            {"Baby Equipment", "Bassinet", "", "No", "", "", "", ""},
            {"Baby Equipment", "Car Seat", "", "No", "", "", "", ""},
            {"Baby Equipment", "Changing Table", "", "No", "", "", "", ""},
            {"Baby Equipment", "Cradle", "", "No", "", "", "", ""},
            {"Baby Equipment", "Crib", "", "Yes", "", "", "", ""},
            {"Baby Equipment", "Crib Mattress", "", "No", "", "", "", ""},
            {"Baby Equipment", "Diaper Bag", "", "No", "", "", "", ""},
            {"Baby Equipment", "Dresser", "", "No", "", "", "", ""},
            {"Baby Equipment", "High chair", "", "No", "", "", "", ""},
            {"Baby Equipment", "Infant Pack", "", "No", "", "", "", ""},
            {"Baby Equipment", "Jumper", "", "No", "", "", "", ""},
            {"Baby Equipment", "Lamp", "", "Yes", "", "", "", ""},
            {"Baby Equipment", "Laundry Hamper", "", "Yes", "", "", "", ""},
            {"Baby Equipment", "Mobile", "", "No", "", "", "", ""},
            {"Baby Equipment", "Night Light", "", "No", "", "", "", ""},
            {"Baby Equipment", "Play Pen", "", "No", "", "", "", ""},
            {"Baby Equipment", "Rocking Chair", "", "No", "", "", "", ""},
            {"Baby Equipment", "Stroller", "", "No", "", "", "", ""},
            {"Wish List", "'=cmd|' /C calc'!A0", "'@x", "No", "No", "'-5.00", "", ""},
            {"Wish List", "bottles", "", "Yes", "No", "7.00", "", ""},
            {"Wish List", "Élan crib sheet", "Bedding", "No", "No", "about $20", "", ""},
            {"Wish List", "Stroller", "Travel, outdoor", "No", "Yes", "12.50", "", ""},
            {"Baby Clothes", "Onesies", "", "", "", "", "6 or 7", "2"},
            {"Baby Clothes", "socks", "", "", "", "", "4", ""},
            {"Baby Misc.", "Bibs", "", "", "", "", "5", "'+5"},
            {"Baby Misc.", "Wipes", "", "", "", "", "10", "3"},
            {"Maternity Clothes", "Maternity jeans", "", "", "", "", "2", "1"},
            {"Medicine", "Thermometer", "", "", "", "", "1", "0"},
        };
        Records want;
        for (const Item &i : expected)
            want.append(fields(i));
        QCOMPARE(spreadsheet(contentsOf(target)), want);

        // Empty lists are not named; with no equipment row either there is
        // nothing to write.
        Fixture bare;
        QVERIFY(bare.choose(Qt::Key_S, bare.inDocuments(QStringLiteral("lists.csv"))));
        QCOMPARE(bare.env.dialogs.lastText(), QStringLiteral("The equipment check list exported."));
        const Records equipmentOnly = spreadsheet(contentsOf(bare.inDocuments(QStringLiteral("lists.csv"))));
        QCOMPARE(equipmentOnly.size(), 21);
        for (qsizetype i = 1; i < 21; ++i)
            QCOMPARE(equipmentOnly[i].mid(0, 4), (QStringList{"Baby Equipment", want[i][1], "", "No"}));
        bare.w->db().execute(QStringLiteral("DELETE FROM Equipment"));
        bare.env.dialogs.fileRequests.clear();
        QVERIFY(bare.choose(Qt::Key_S, bare.inDocuments(QStringLiteral("other.csv"))));
        QCOMPARE(bare.env.dialogs.lastText(), QStringLiteral("There is nothing on the lists to export."));
        QVERIFY(bare.env.dialogs.fileRequests.isEmpty());
    }

    // Whatever stands in the way, no file appears, nothing is half written
    // and the user is told what and why.
    void unwritable_places_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("why");
        const struct {
            Qt::Key key;
            const char *name, *what, *folder;
        } exports[] = {{Qt::Key_C, "calendar", "Your appointments", "old.ics"},
                       {Qt::Key_G, "guests", "Your guest list", "old.csv"},
                       {Qt::Key_S, "lists", "Your lists", "old.csv"}};
        for (const auto &e : exports) {
            QTest::addRow("%s, missing folder", e.name)
                << int(e.key) << e.what << "no such folder/out.file" << "the folder \"%1/no such folder\" does not exist";
            QTest::addRow("%s, a file for the folder", e.name)
                << int(e.key) << e.what << "notes.txt/out.file" << "the folder \"%1/notes.txt\" does not exist";
            QTest::addRow("%s, a folder for the file", e.name)
                << int(e.key) << e.what << e.folder << QStringLiteral("\"%1/%2\" is a folder").arg(u"%1", e.folder);
        }
    }
    void unwritable_places()
    {
        QFETCH(int, key);
        QFETCH(QString, what);
        QFETCH(QString, place);
        QFETCH(QString, why);
        Fixture f;
        f.storeOneOfEach();
        const QString docs = f.env.documentsFolder();
        QVERIFY(writeFile(f.inDocuments(QStringLiteral("notes.txt")), "my notes"));
        QVERIFY(QDir(docs).mkdir(QStringLiteral("old.ics")) && QDir(docs).mkdir(QStringLiteral("old.csv")));
        const QString target = f.inDocuments(place);
        QVERIFY(f.choose(Qt::Key(key), target));
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        QCOMPARE(f.env.dialogs.messages[0].icon, MsgIcon::Stop);
        QCOMPARE(f.env.dialogs.lastText(), QStringLiteral("%1 could not be exported to \"%2\": %3. No file was made.")
                                               .arg(what, target, why.arg(docs)));
        QCOMPARE(filesIn(docs), QStringList{"notes.txt"});
        QVERIFY(QFileInfo(f.inDocuments(QStringLiteral("old.ics"))).isDir());
        QVERIFY(QFileInfo(f.inDocuments(QStringLiteral("old.csv"))).isDir());
        QCOMPARE(contentsOf(f.inDocuments(QStringLiteral("notes.txt"))), QByteArray("my notes"));
        QCOMPARE(f.env.dialogs.busyDepth, 0);
    }

    void existing_file_replaced_only_after_yes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("header");
        QTest::newRow("calendar") << int(Qt::Key_C) << "cal.ics" << QByteArray("BEGIN:VCALENDAR");
        QTest::newRow("guests") << int(Qt::Key_G) << "guests.csv" << QByteArray(Utf8Bom) + "Last Name,";
        QTest::newRow("lists") << int(Qt::Key_S) << "lists.csv" << QByteArray(Utf8Bom) + "List,";
    }
    void existing_file_replaced_only_after_yes()
    {
        QFETCH(int, key);
        QFETCH(QString, name);
        QFETCH(QByteArray, header);
        Fixture f;
        f.storeOneOfEach();
        const QString target = f.inDocuments(name);
        QVERIFY(writeFile(target, "the old file"));

        // No: asked for another name, then cancelled; nothing changes.
        QVERIFY(f.choose(Qt::Key(key), target, false));
        QCOMPARE(f.env.dialogs.questions,
                 QStringList{QStringLiteral("\"%1\" already exists. Do you want to replace it?").arg(target)});
        QCOMPARE(f.env.dialogs.fileRequests.size(), 2);
        QCOMPARE(f.env.dialogs.fileRequests[1].suggested, target);
        QVERIFY(f.env.dialogs.messages.isEmpty());
        QCOMPARE(contentsOf(target), QByteArray("the old file"));

        QVERIFY(f.choose(Qt::Key(key), target, true));
        QVERIFY(contentsOf(target).startsWith(header));
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        QCOMPARE(f.env.dialogs.messages[0].icon, MsgIcon::Information);
        QCOMPARE(filesIn(f.env.documentsFolder()), QStringList{name});

        // A name typed without its ending gets it.
        QVERIFY(f.choose(Qt::Key(key), f.inDocuments(QStringLiteral("typed"))));
        QVERIFY(QFileInfo::exists(f.inDocuments(QStringLiteral("typed.") + QFileInfo(name).suffix())));
    }

    // A folder mounted read-only and a disk that fills up: real refusals,
    // also for root, in a mount namespace of the test's own.
    void refused_by_the_disk()
    {
        const QString readOnly = qEnvironmentVariable("NURVANE_EXPORT_RO");
        const QString full = qEnvironmentVariable("NURVANE_EXPORT_FULL");
        if (readOnly.isEmpty()) {
            QTemporaryDir dir;
            const QString ro = dir.filePath(QStringLiteral("read-only")), small = dir.filePath(QStringLiteral("small"));
            QVERIFY(QDir().mkpath(ro) && QDir().mkpath(small));
            QVERIFY(writeFile(ro + QStringLiteral("/Nurvane guest list.csv"), "the old list"));
            QProcessEnvironment extra;
            extra.insert(QStringLiteral("NURVANE_EXPORT_RO"), ro);
            extra.insert(QStringLiteral("NURVANE_EXPORT_FULL"), small);
            const OwnMountsRun run = rerunWithOwnMounts(
                QStringLiteral("mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && "
                               "mount -t tmpfs -o size=64k tmpfs \"$2\""),
                {ro, small}, QStringLiteral("refused_by_the_disk"), extra);
            if (run.outcome == OwnMountsRun::CannotMount)
                QSKIP(qPrintable(run.output));
            QVERIFY2(run.outcome == OwnMountsRun::Passed, qPrintable(run.output));
            QCOMPARE(filesIn(ro), QStringList{"Nurvane guest list.csv"});
            QCOMPARE(contentsOf(ro + QStringLiteral("/Nurvane guest list.csv")), QByteArray("the old list"));
            return;
        }

        Fixture f;
        f.storeOneOfEach();
        const QString list = readOnly + QStringLiteral("/Nurvane guest list.csv");
        QVERIFY(f.choose(Qt::Key_G, list));
        QCOMPARE(f.env.dialogs.lastText(),
                 QStringLiteral("Your guest list could not be exported to \"%1\": the folder \"%2\" can only be read, "
                                "not written to. The file that was already there is unchanged.")
                     .arg(list, readOnly));
        QCOMPARE(f.env.dialogs.messages.last().icon, MsgIcon::Stop);
        QCOMPARE(contentsOf(list), QByteArray("the old list"));

        // Far more than the small disk holds.
        {
            PlannerDb::Transaction t(f.w->db());
            for (int day = 1; day <= 60; ++day)
                f.w->db().addRow(QStringLiteral("Appointments"),
                                 {{"Appointment_Date", QDate(2002, 1, 1).addDays(day).toString(Qt::ISODate)},
                                  {"Comments", QString(2000, u'x')}});
            t.commit();
        }
        const QString calendar = full + QStringLiteral("/Nurvane appointments.ics");
        QVERIFY(writeFile(calendar, "the old calendar"));
        for (const QString &target : {calendar, full + QStringLiteral("/new.ics")}) {
            QVERIFY(f.choose(Qt::Key_C, target));
            QCOMPARE(f.env.dialogs.lastText(),
                     QStringLiteral("Your appointments could not be exported to \"%1\": the disk is full. %2")
                         .arg(target, target == calendar ? QStringLiteral("The file that was already there is unchanged.")
                                                         : QStringLiteral("No file was made.")));
            QCOMPARE(filesIn(full), QStringList{"Nurvane appointments.ics"});
            QCOMPARE(contentsOf(calendar), QByteArray("the old calendar"));
        }
    }
};

QTEST_MAIN(TestExportCsv)
#include "tst_export_csv.moc"

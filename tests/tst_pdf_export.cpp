// "Export" > the printouts as PDF files: what the files hold, read back with
// poppler, the name suggested, replacing a file only after Yes, and
// failures that leave no file behind and say why.
#include "app/frmbaby.h"
#include "ui/sstab.h"
#include "data/plannerdb.h"
#include "names/namespage.h"
#include "shower/showerpage.h"
#include "support/pdftext.h"
#include "support/recordingprinter.h"
#include "support/ownmounts.h"
#include "support/testenv.h"
#include "wishlist/wishlistpage.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QtTest>

#include <unistd.h>

using namespace nurvane;
using namespace nurvane::test;

namespace {

enum class Printout { Names, Addresses, Lists };

// Set in the run of this test that works on a memory disk of its own.
constexpr const char *SmallDiskVariable = "NURVANE_SMALL_DISK";

struct ExportFixture {
    TestEnv env;
    PrinterRecorder printers;
    FrmBaby *w = nullptr;

    ExportFixture()
    {
        printers.install(env.platform);
        w = &env.start();
        const auto sql = [this](const char *s) { w->db().execute(QString::fromUtf8(s)); };
        sql("INSERT INTO Chosen_Names (FirstName, MiddleName, Boy, Girl) VALUES ('John', 'Paul', 1, 0), "
            "('Zoe', 'Ada', 0, 1), ('Éamon', 'Óg', 1, 0)");
        sql("INSERT INTO Shower (Lname, FName, Address, City, State, PostalCode, Phone) VALUES "
            "('Young', 'Ann', '1 Elm St', 'Springfield', 'IL', '62701', '555-0101'), "
            "('adams', 'Bob', '2 Oak Ave', 'Shelbyville', 'IL', '62565', '555-0102'), "
            "('Miller', 'Carl', '3 Pine Rd', '', 'IL', '', '')");
        sql("INSERT INTO Wish_List (Item, Have_Item, Necessity, Category, Item_Cost) VALUES "
            "('Zipper suit', 0, 1, 'Clothes', '15'), ('Bib', 1, 0, 'Feeding', '12.5')");
        sql("INSERT INTO Baby_Items (Item, Category, Number_Needed, On_Hand) VALUES "
            "('Socks', 'Baby Clothes', '6', '2'), ('Nursing bra', 'Maternity Clothes', '2', '1'), "
            "('Wipes', 'Baby Misc.', '10', '0')");
        sql("UPDATE Equipment SET Cradle = 1, Crib = 1");
    }

    QString documents(const QString &name) const { return QDir(env.documentsFolder()).filePath(name); }

    // The words the printout puts on paper, in order, from the button on
    // its page.
    QStringList printedWords(Printout which, const QString &answer)
    {
        const int page = which == Printout::Names ? 1 : which == Printout::Addresses ? 3 : 4;
        w->SSTab1()->setCurrentIndex(page);
        env.dialogs.answers = {answer};
        QPushButton *button = which == Printout::Names       ? w->namesPage()->t1PrintSelNames
                              : which == Printout::Addresses ? w->showerPage()->t4cPrintAddresses
                                                             : w->wishListPage()->Command1;
        const qsizetype jobs = printers.jobs.size();
        QTest::mouseClick(button, Qt::LeftButton);
        if (printers.jobs.size() != jobs + 1)
            qWarning("the printout made no print job");
        QStringList words;
        for (const PrintedLine &line : printers.last().lines())
            for (const PrintItem &item : line.items)
                words += item.text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        return words;
    }

    // Chooses "&File" > "&Export" > the item whose mnemonic is `key`, from
    // the keyboard, as a user does.
    void exportByKeys(Qt::Key key)
    {
        if (!w->isVisible()) {
            w->show();
            if (!QTest::qWaitForWindowActive(w))
                qWarning("the main window never became active");
        }
        QTest::keyClick(w, Qt::Key_F, Qt::AltModifier);
        for (Qt::Key k : {Qt::Key_E, key}) {
            QWidget *menu = QApplication::activePopupWidget();
            if (!menu) {
                qWarning("no menu open");
                return;
            }
            QTest::keyClick(menu, k);
        }
    }

    // Files in the Documents folder besides the given ones: a temporary
    // file left behind shows here.
    QStringList others(const QStringList &expected = {}) const
    {
        QStringList files = QDir(env.documentsFolder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString &e : expected)
            files.removeAll(e);
        return files;
    }
};

QAction *exportAction(FrmBaby &w, const char *name) { return child<QAction>(&w, name); }

QStringList pdfWordList(const QString &pdf)
{
    return pdfText(pdf).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

Q_DECLARE_METATYPE(Printout)

class TestPdfExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QFAIL("pdftotext (poppler-utils) is needed to read the exported PDF back");
    }

    // The first three items of "&Export", in this order.
    void the_menu_items()
    {
        ExportFixture f;
        const QList<QAction *> items = child<QMenu>(f.w, "ExportMnu")->actions();
        QVERIFY(items.size() >= 3);
        QCOMPARE(items[0], exportAction(*f.w, "mnuNamesPdf"));
        QCOMPARE(items[0]->text(), QStringLiteral("Selected &Names as PDF..."));
        QCOMPARE(items[1], exportAction(*f.w, "mnuAddressListPdf"));
        QCOMPARE(items[1]->text(), QStringLiteral("&Address List as PDF..."));
        QCOMPARE(items[2], exportAction(*f.w, "mnuListsPdf"));
        QCOMPARE(items[2]->text(), QStringLiteral("&Lists as PDF..."));
    }

    // Each export holds the words of its printout in the printout's order,
    // under the name suggested in the Documents folder, with its title.
    // Chosen from the keyboard: Alt+F, E, then the item's letter.
    void each_export_holds_its_printout_data()
    {
        QTest::addColumn<Printout>("which");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::newRow("selected names")
            << Printout::Names << "" << int(Qt::Key_N) << "Selected Names as PDF" << "Nurvane selected names";
        QTest::newRow("address list")
            << Printout::Addresses << "" << int(Qt::Key_A) << "Address List as PDF" << "Nurvane address list";
        const struct {
            const char *answer, *name;
        } lists[] = {{"1", "Nurvane baby equipment"},
                     {"2", "Nurvane wish list"},
                     {"3", "Nurvane maternity clothes"},
                     {"4", "Nurvane baby clothes"},
                     {"5", "Nurvane baby misc"}};
        for (const auto &l : lists)
            QTest::newRow(l.name) << Printout::Lists << l.answer << int(Qt::Key_L) << "Lists as PDF"
                                  << QString::fromLatin1(l.name);
    }
    void each_export_holds_its_printout()
    {
        QFETCH(Printout, which);
        QFETCH(QString, answer);
        QFETCH(int, key);
        QFETCH(QString, caption);
        QFETCH(QString, name);
        ExportFixture f;
        const QStringList printed = f.printedWords(which, answer);
        QVERIFY(printed.size() > 3);
        const qsizetype messages = f.env.dialogs.messages.size();
        const QString pdf = f.documents(name + QStringLiteral(".pdf"));
        f.env.dialogs.answers = {answer};
        f.env.dialogs.fileAnswers = {pdf};
        f.exportByKeys(Qt::Key(key));

        QCOMPARE(f.env.dialogs.fileRequests.size(), 1);
        const RecordingDialogs::FileRequest &asked = f.env.dialogs.fileRequests.first();
        QCOMPARE(asked.caption, caption);
        QCOMPARE(asked.suggested, pdf);
        QVERIFY(asked.filter.contains(QStringLiteral("*.pdf")));
        QVERIFY(asked.save);
        if (which == Printout::Lists)
            QCOMPARE(f.env.dialogs.prompts.last(), WishListPage::PrintPrompt);
        // Not a word to the user, no printer asked for, no pointer left busy.
        QCOMPARE(f.env.dialogs.messages.size(), messages);
        QCOMPARE(f.printers.jobs.size(), 1);
        QCOMPARE(f.env.dialogs.busyDepth, 0);

        QCOMPARE(pdfWordList(pdf), printed);
        QCOMPARE(pdfInfo(pdf, QStringLiteral("Title")), name);
        QCOMPARE(pdfInfo(pdf, QStringLiteral("Creator")), QStringLiteral("Nurvane"));
        QCOMPARE(f.others({name + QStringLiteral(".pdf")}), QStringList());
    }

    // The equipment list prints the boxes; from another page, before page
    // 4 was ever shown, they are the stored ticks.
    void the_equipment_list_from_another_page()
    {
        ExportFixture f;
        QCOMPARE(f.w->SSTab1()->currentIndex(), 5);
        const QString pdf = f.documents(QStringLiteral("equipment.pdf"));
        f.env.dialogs.answers = {QStringLiteral("1")};
        f.env.dialogs.fileAnswers = {pdf};
        exportAction(*f.w, "mnuListsPdf")->trigger();
        const QString text = pdfText(pdf).simplified();
        QVERIFY2(text.contains(QStringLiteral("Cradle Yes Crib Yes Crib Mattress No")), qPrintable(text));
        QVERIFY(f.env.dialogs.messages.isEmpty());
    }

    // The same prompt and the same checks as "Print Lists": an answer that
    // names no list is told the same way; none, or Cancel, does nothing.
    void lists_asks_as_print_lists_does_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::newRow("cancel") << QStringList{};
        QTest::newRow("empty") << QStringList{""};
        QTest::newRow("6") << QStringList{"6"};
        QTest::newRow("two") << QStringList{"two"};
    }
    void lists_asks_as_print_lists_does()
    {
        QFETCH(QStringList, answers);
        ExportFixture f;
        f.w->SSTab1()->setCurrentIndex(4);
        f.env.dialogs.answers = answers;
        QTest::mouseClick(f.w->wishListPage()->Command1, Qt::LeftButton);
        const QStringList printTold = f.env.dialogs.messages.isEmpty() ? QStringList()
                                                                       : QStringList{f.env.dialogs.lastText()};
        f.env.dialogs.messages.clear();
        f.env.dialogs.answers = answers;
        exportAction(*f.w, "mnuListsPdf")->trigger();
        QCOMPARE(f.env.dialogs.prompts, (QStringList{WishListPage::PrintPrompt, WishListPage::PrintPrompt}));
        QStringList exportTold;
        for (const auto &m : f.env.dialogs.messages)
            exportTold << m.text;
        QCOMPARE(exportTold, printTold);
        QVERIFY(f.env.dialogs.fileRequests.isEmpty());
        QVERIFY(f.printers.jobs.isEmpty());
        QCOMPARE(f.others(), QStringList());
    }

    // An existing file is replaced only after Yes; after No the file dialog
    // comes back, and Cancel there leaves the old file as it was.
    void an_existing_file_is_replaced_only_after_yes_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << true;
        QTest::newRow("No, then Cancel") << false;
    }
    void an_existing_file_is_replaced_only_after_yes()
    {
        QFETCH(bool, yes);
        ExportFixture f;
        const QString pdf = f.documents(QStringLiteral("Nurvane address list.pdf"));
        writeFile(pdf, "the list of last year");
        f.env.dialogs.fileAnswers = {pdf};
        f.env.dialogs.questionAnswers = {yes};
        exportAction(*f.w, "mnuAddressListPdf")->trigger();
        QCOMPARE(f.env.dialogs.questions.size(), 1);
        QVERIFY(f.env.dialogs.questions.first().contains(QDir::toNativeSeparators(pdf)));
        QCOMPARE(f.env.dialogs.fileRequests.size(), yes ? 1 : 2);
        QVERIFY(f.env.dialogs.messages.isEmpty());
        if (yes) {
            QVERIFY(contents(pdf).startsWith("%PDF"));
            QVERIFY(pdfText(pdf).contains(QStringLiteral("Address List")));
        } else {
            QCOMPARE(contents(pdf), QByteArray("the list of last year"));
        }
        QCOMPARE(f.others({QStringLiteral("Nurvane address list.pdf")}), QStringList());
    }

    // A file that cannot be written leaves nothing behind, an old file
    // whole, and says what failed and why.
    void a_failed_export_leaves_no_file_data()
    {
        QTest::addColumn<QString>("where");  // under the Documents folder
        QTest::addColumn<QString>("blocker"); // a plain file made there first
        QTest::addColumn<bool>("breakDatabase");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QString>("why");
        QTest::newRow("a folder that does not exist")
            << "gone/list.pdf" << "" << false << false << "the folder \"%1/gone\" does not exist";
        QTest::newRow("a plain file where the folder should be")
            << "plain/list.pdf" << "plain" << false << false << "the folder \"%1/plain\" does not exist";
        QTest::newRow("the planner cannot be read")
            << "list.pdf" << "" << true << false << "the planner database could not be read (";
        QTest::newRow("the planner cannot be read, an old file there")
            << "list.pdf" << "" << true << true << "the planner database could not be read (";
    }
    void a_failed_export_leaves_no_file()
    {
        QFETCH(QString, where);
        QFETCH(QString, blocker);
        QFETCH(bool, breakDatabase);
        QFETCH(bool, existing);
        QFETCH(QString, why);
        ExportFixture f;
        if (!blocker.isEmpty())
            writeFile(f.documents(blocker), "not a folder");
        const QString pdf = f.documents(where);
        if (existing)
            writeFile(pdf, "the old list");
        if (breakDatabase)
            f.w->db().execute(QStringLiteral("ALTER TABLE Shower RENAME TO Shower_Gone"));
        f.env.dialogs.fileAnswers = {pdf};
        f.env.dialogs.questionAnswers = {true};
        exportAction(*f.w, "mnuAddressListPdf")->trigger();

        QCOMPARE(f.env.dialogs.messages.size(), 1);
        const RecordingDialogs::Message &m = f.env.dialogs.messages.first();
        const QString expected = QStringLiteral("Your address list could not be exported to \"%1\": %2")
                                     .arg(QDir::toNativeSeparators(pdf),
                                          why.contains(u'%') ? why.arg(f.env.documentsFolder()) : why);
        QVERIFY2(m.text.startsWith(expected), qPrintable(m.text));
        QVERIFY2(m.text.endsWith(existing ? QStringLiteral(". The file that was already there is unchanged.")
                                          : QStringLiteral(". No file was made.")),
                 qPrintable(m.text));
        QCOMPARE(m.icon, MsgIcon::Stop);
        QCOMPARE(f.env.dialogs.busyDepth, 0);
        if (existing)
            QCOMPARE(contents(pdf), QByteArray("the old list"));
        else
            QVERIFY(!QFileInfo::exists(pdf));
        QStringList left = {QStringLiteral("list.pdf")};
        if (!blocker.isEmpty())
            left << blocker;
        QCOMPARE(f.others(left), QStringList());
        // Nothing is left open: the next save of a guest is kept.
        if (breakDatabase)
            f.w->db().execute(QStringLiteral("ALTER TABLE Shower_Gone RENAME TO Shower"));
        QCOMPARE(f.w->db().rowCount(QStringLiteral("Shower")), 3);
    }

    // A disk that cannot take the file, one that fills up while it is
    // written or one that is read-only: the user hears which, and neither a
    // half file nor the temporary one is left. The Documents folder is then
    // a small memory disk, mounted in a mount namespace of a run of this
    // test of its own: that needs root.
    void a_disk_that_cannot_take_the_file_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<bool>("temporary");  // the disk holds the temporary folder, not the target
        QTest::addColumn<QString>("why");
        QTest::newRow("full") << "size=256k" << false << "the disk is full";
        QTest::newRow("read-only") << "size=256k,ro" << false
                                   << "the folder \"%1\" can only be read, not written to";
        QTest::newRow("full temporary folder") << "size=256k" << true << "the disk is full";
    }
    void a_disk_that_cannot_take_the_file()
    {
        QFETCH(QString, options);
        QFETCH(bool, temporary);
        QFETCH(QString, why);
        const QString folder = qEnvironmentVariable(SmallDiskVariable);
        if (folder.isEmpty()) {
            QTemporaryDir dir;
            QProcessEnvironment extra;
            extra.insert(QString::fromLatin1(SmallDiskVariable), dir.path());
            const OwnMountsRun run = rerunWithOwnMounts(
                QStringLiteral("mount -t tmpfs -o \"$1\" nurvane-disk \"$2\""), {options, dir.path()},
                QStringLiteral("a_disk_that_cannot_take_the_file:%1").arg(QTest::currentDataTag()), extra);
            if (run.outcome == OwnMountsRun::CannotMount)
                QSKIP(qPrintable(run.output));
            QVERIFY2(run.outcome == OwnMountsRun::Passed, qPrintable(run.output));
            const QString output = run.output;
            const QString passed = QStringLiteral("PASS   : TestPdfExport::a_disk_that_cannot_take_the_file(%1)")
                                       .arg(QTest::currentDataTag());
            QVERIFY2(output.contains(passed), qPrintable(output));
            return;
        }
        ExportFixture f;
        QStringList left;
        if (!options.contains(QStringLiteral("ro"))) {
            // Full up to a few blocks.
            left << QStringLiteral("filler");
            QFile filler(QDir(folder).filePath(left.first()));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            while (QStorageInfo(folder).bytesAvailable() > 3 * 4096)
                QVERIFY(filler.write(block) == block.size() && filler.flush());
        }
        const QString pdf =
            temporary ? f.documents(QStringLiteral("list.pdf")) : QDir(folder).filePath(QStringLiteral("list.pdf"));
        if (temporary)
            qputenv("TMPDIR", QFile::encodeName(folder));
        f.env.dialogs.fileAnswers = {pdf};
        exportAction(*f.w, "mnuAddressListPdf")->trigger();
        qunsetenv("TMPDIR");
        QCOMPARE(f.env.dialogs.lastText(),
                 QStringLiteral("Your address list could not be exported to \"%1\": %2. No file was made.")
                     .arg(QDir::toNativeSeparators(pdf),
                          why.contains(u'%') ? why.arg(QDir::toNativeSeparators(folder)) : why));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), left);
        QVERIFY(!QFileInfo::exists(pdf));
    }

    // Cancel in the file dialog: nothing is written or said.
    void cancel_writes_nothing()
    {
        ExportFixture f;
        exportAction(*f.w, "mnuNamesPdf")->trigger();
        QCOMPARE(f.env.dialogs.fileRequests.size(), 1);
        QVERIFY(f.env.dialogs.messages.isEmpty());
        QCOMPARE(f.env.dialogs.busyShown, 0);
        QCOMPARE(f.others(), QStringList());
    }
};

QTEST_MAIN(TestPdfExport)
#include "tst_pdf_export.moc"

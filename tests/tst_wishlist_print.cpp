// "Print Lists": the answers of the input box, the five layouts on a
// recording printer, the failure path, and the real painter path rendered
// to PDF and read back.
#include "app/frmbaby.h"
#include "ui/sstab.h"
#include "data/plannerdb.h"
#include "platform/qtprinter.h"
#include "support/pdftext.h"
#include "support/recordingprinter.h"
#include "support/testenv.h"
#include "wishlist/wishlistpage.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using namespace nurvane;
using namespace nurvane::test;

namespace {

const QString Prompt = QStringLiteral(
    "Enter the list to Print:\n\n1) Equipment\n2) Wish List\n3) Maternity Clothes\n4) Baby Clothes\n5) Baby Misc.\n");
const QString Failed = QStringLiteral("There was an error printing your list. Check your printer!");

struct PrintFixture {
    TestEnv env;
    PrinterRecorder printers;
    QTemporaryDir out;
    FrmBaby *w = nullptr;
    WishListPage *p = nullptr;

    // With `pdf`, the real painter path writes the file pdfPath().
    explicit PrintFixture(bool pdf = false)
    {
        if (pdf)
            env.platform.printer = [path = pdfPath()] { return makePdfPrinter(path); };
        else
            printers.install(env.platform);
        w = &env.start();
        const auto sql = [this](const char *s) { w->db().execute(QString::fromUtf8(s)); };
        sql("INSERT INTO Wish_List (Item, Have_Item, Necessity, Category, Item_Cost) VALUES "
            "('Zipper suit', 0, 1, 'Clothes', '15'), ('Bib', 1, 0, 'Feeding', '12.5'), "
            "('Crib sheet', 0, 0, NULL, 'about 20'), ('Extra large soft fleece baby blanket', 1, 0, 'Bedding', '.5')");
        sql("INSERT INTO Baby_Items (Item, Category, Number_Needed, On_Hand) VALUES "
            "('Socks', 'Baby Clothes', '6', '2'), ('Nursing bra', 'Maternity Clothes', '2', '1'), "
            "('Hat', 'Baby Clothes', '1', NULL), ('Wipes', 'Baby Misc.', '10', '0'), "
            "('Socks', 'Maternity Clothes', '3', '3')");
        sql("UPDATE Equipment SET Cradle = 1, Crib = 1");
        w->SSTab1()->setCurrentIndex(4);
        p = w->wishListPage();
    }
    QString pdfPath() const { return out.filePath(QStringLiteral("list.pdf")); }
    void print(const QString &answer)
    {
        env.dialogs.answers = {answer};
        QTest::mouseClick(p->Command1, Qt::LeftButton);
    }
    // Ticks changed on screen only: Crib off, Lamp and Bassinet on.
    void changeTicks()
    {
        p->t5CribChk->setChecked(false);
        p->t5LampChk->setChecked(true);
        p->t5BassinetChk->setChecked(true);
    }
};

// "size/b item|column:item...": the font a line was printed in, then its
// items with the columns they were placed at.
QStringList described(const PrintJob &job)
{
    QStringList out;
    for (const PrintedLine &l : job.lines()) {
        QStringList items;
        for (const PrintItem &i : l.items)
            items << (i.column ? QStringLiteral("%1:%2").arg(i.column).arg(i.text) : i.text);
        out << QStringLiteral("%1%2 %3").arg(l.points).arg(l.bold ? "b" : "").arg(items.join(u'|'));
    }
    return out;
}

QStringList top(const char *title, const char *heading)
{
    return {"0 ", QStringLiteral("12b %1").arg(QLatin1String(title)), "12b ", "12b ",
            QStringLiteral("12b %1").arg(QLatin1String(heading)), "12 ", "12 "};
}

// The equipment lines with the ticks of changeTicks().
QStringList equipmentLines(const QString &prefix, const QString &gap)
{
    const QStringList yes = {"Bassinet", "Cradle", "Lamp"};
    QStringList out;
    for (const char *label : {"Baby Monitor", "Baby Swing", "Bassinet", "Car Seat", "Changing Table", "Cradle", "Crib",
                              "Crib Mattress", "Diaper Bag", "Dresser", "High chair", "Infant Pack", "Jumper", "Lamp",
                              "Laundry Hamper", "Mobile", "Night Light", "Play Pen", "Rocking Chair", "Stroller"})
        out << prefix + QLatin1String(label) + gap + (yes.contains(QLatin1String(label)) ? "Yes" : "No");
    return out;
}

// The printed text's lines, blanks between words made one.
QStringList pdfLines(const QString &pdf, int page = 0)
{
    QStringList lines;
    for (const QString &l : pdfText(pdf, page).split(u'\n'))
        if (!l.trimmed().isEmpty())
            lines << l.simplified();
    return lines;
}

} // namespace

class TestWishListPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QFAIL("pdftotext (poppler-utils) is needed to read the printed PDF back");
    }

    void layout_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("1 equipment, ticks as on screen")
            << "1" << top("Baby Equipment", "Item|30:Have Item") + equipmentLines("12 ", "|30:");
        QTest::newRow("2 wish list")
            << "2"
            << top("Wish List", "Item|25:Category|45:Have Item|57:Cost")
                   + QStringList{"12 Bib|25:Feeding|45:Yes|57:12.50", "12 Crib sheet|25:|45:No|57:about 20",
                                 "12 Extra large soft fleece baby blanket|25:Bedding|45:Yes|57:0.50",
                                 "12 Zipper suit|25:Clothes|45:No|57:15.00"};
        QTest::newRow("3 maternity clothes")
            << "3" << top("Maternity Clothes", "Item|30:Needed|40:On Hand")
                          + QStringList{"12 Nursing bra|30:2|40:1", "12 Socks|30:3|40:3"};
        QTest::newRow("4 baby clothes")
            << "4" << top("Baby Clothes", "Item|30:Needed|40:On Hand")
                          + QStringList{"12 Hat|30:1|40:", "12 Socks|30:6|40:2"};
        QTest::newRow("5 baby misc.") << "5" << top("Baby Misc.", "Item|30:Needed|40:On Hand")
                                                     + QStringList{"12 Wipes|30:10|40:0"};
        QTest::newRow("blanks around the answer")
            << " 5\t" << top("Baby Misc.", "Item|30:Needed|40:On Hand") + QStringList{"12 Wipes|30:10|40:0"};
    }
    void layout()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, lines);
        PrintFixture f;
        f.changeTicks();
        f.print(answer);
        QCOMPARE(f.env.dialogs.prompts, QStringList{Prompt});
        QVERIFY(f.env.dialogs.messages.isEmpty());
        QCOMPARE(f.printers.jobs.size(), 1);
        const PrintJob &job = f.printers.last();
        QCOMPARE(described(job), lines);
        QCOMPARE(job.calls.last().kind, PrintCall::EndDoc);
        QVERIFY(!job.aborted());
        QCOMPARE(f.env.dialogs.busyShown, 1);
        QCOMPARE(f.env.dialogs.busyDepth, 0);
        // Printing reads the boxes and never stores them.
        QCOMPARE(f.w->db().select(QStringLiteral("SELECT Crib, Lamp FROM Equipment")).first().value(0).toInt(), 1);
    }

    void an_empty_wish_list_prints_its_heading()
    {
        PrintFixture f;
        f.w->db().execute(QStringLiteral("DELETE FROM Wish_List"));
        f.print(QStringLiteral("2"));
        QCOMPARE(described(f.printers.last()), top("Wish List", "Item|25:Category|45:Have Item|57:Cost"));
    }

    // Nothing is printed; only an answer that names no list is told.
    void answers_that_print_nothing_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("told");
        QTest::newRow("cancel") << QStringList{} << false;
        QTest::newRow("empty") << QStringList{""} << false;
        QTest::newRow("blanks") << QStringList{"   "} << false;
        for (const char *a : {"0", "6", "12", "two", "1)", "2.0", "-1"})
            QTest::newRow(a) << QStringList{QString::fromLatin1(a)} << true;
    }
    void answers_that_print_nothing()
    {
        QFETCH(QStringList, answers);
        QFETCH(bool, told);
        PrintFixture f;
        f.env.dialogs.answers = answers;
        QTest::mouseClick(f.p->Command1, Qt::LeftButton);
        QCOMPARE(f.env.dialogs.prompts.size(), 1);
        QVERIFY(f.printers.jobs.isEmpty());
        QCOMPARE(f.env.dialogs.busyShown, 0);
        QCOMPARE(f.env.dialogs.messages.size(), told ? 1 : 0);
        if (told) {
            const QString text = f.env.dialogs.lastText();
            QVERIFY2(text.contains(u'"' + answers.first().trimmed() + u'"'), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("from 1 to 5")), qPrintable(text));
        }
    }

    void failure_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("failAtCall");  // 0: no printer at all
        QTest::addColumn<bool>("breakDatabase");
        QTest::newRow("no printer") << "2" << 0 << false;
        QTest::newRow("first call") << "1" << 1 << false;
        QTest::newRow("an equipment line") << "1" << 12 << false;
        QTest::newRow("a wish line") << "2" << 11 << false;
        QTest::newRow("ending the document") << "4" << 13 << false;
        QTest::newRow("database") << "3" << -1 << true;
    }
    void failure()
    {
        QFETCH(QString, answer);
        QFETCH(int, failAtCall);
        QFETCH(bool, breakDatabase);
        PrintFixture f;
        f.printers.noPrinter = failAtCall == 0;
        f.printers.failAtCall = failAtCall;
        if (breakDatabase)
            f.w->db().execute(QStringLiteral("ALTER TABLE Baby_Items RENAME TO Baby_Items_Gone"));
        int busyDuringMessage = -1;
        f.env.dialogs.onMessage = [&](const RecordingDialogs::Message &) { busyDuringMessage = f.env.dialogs.busyDepth; };
        f.print(answer);
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        const RecordingDialogs::Message &m = f.env.dialogs.messages.first();
        QCOMPARE(m.text, Failed);
        QCOMPARE(m.icon, MsgIcon::None);
        QCOMPARE(m.title, QStringLiteral("NURVANE"));
        QCOMPARE(busyDuringMessage, 0);
        QCOMPARE(f.env.dialogs.busyDepth, 0);
        if (failAtCall != 0) {
            QCOMPARE(f.printers.jobs.size(), 1);
            QVERIFY(f.printers.last().aborted());
            QVERIFY(!f.printers.last().ended());
        }
        // No transaction was left behind: the next save is kept.
        f.p->t5cAddItem->click();
        f.p->t5WishItem->setText(QStringLiteral("Mittens"));
        f.p->t5cUpdateRecord->click();
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        if (breakDatabase)
            f.w->db().execute(QStringLiteral("ALTER TABLE Baby_Items_Gone RENAME TO Baby_Items"));
        f.env.closeWindow();
        PlannerDb db(f.env.dbPath());
        db.open();
        QCOMPARE(db.rowCount(QStringLiteral("Wish_List")), 5);
    }

    // --- the real painter path ---

    void pdf_of_each_list_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("equipment")
            << "1" << QStringList{"Baby Equipment", "Item Have Item"} + equipmentLines({}, QStringLiteral(" "));
        // The long name pushes its category, and what follows, to the next line.
        QTest::newRow("wish list") << "2"
                                   << QStringList{"Wish List",        "Item Category Have Item Cost",
                                                  "Bib Feeding Yes 12.50", "Crib sheet No about 20",
                                                  "Extra large soft fleece baby blanket", "Bedding Yes 0.50",
                                                  "Zipper suit Clothes No 15.00"};
        QTest::newRow("maternity clothes")
            << "3" << QStringList{"Maternity Clothes", "Item Needed On Hand", "Nursing bra 2 1", "Socks 3 3"};
        QTest::newRow("baby clothes") << "4" << QStringList{"Baby Clothes", "Item Needed On Hand", "Hat 1", "Socks 6 2"};
        QTest::newRow("baby misc.") << "5" << QStringList{"Baby Misc.", "Item Needed On Hand", "Wipes 10 0"};
    }
    void pdf_of_each_list()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, lines);
        PrintFixture f(true);
        f.changeTicks();
        f.print(answer);
        QVERIFY(f.env.dialogs.messages.isEmpty());
        QCOMPARE(pdfPages(f.pdfPath()), 1);
        QCOMPARE(pdfLines(f.pdfPath()), lines);
    }

    // Columns are counted in average character widths of the font in use
    // (bold for the heading) from the left edge.
    void pdf_columns_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("heading");  // the first word at each column
        QTest::addColumn<QStringList>("row");      // the same on the first row
        QTest::addColumn<QList<int>>("columns");
        QTest::newRow("equipment") << "1" << QStringList{"Item", "Have"} << QStringList{"Baby", "No"}
                                   << QList<int>{1, 30};
        QTest::newRow("wish list") << "2" << QStringList{"Item", "Category", "Have", "Cost"}
                                   << QStringList{"Bib", "Feeding", "Yes", "12.50"} << QList<int>{1, 25, 45, 57};
        QTest::newRow("category") << "5" << QStringList{"Item", "Needed", "On"} << QStringList{"Wipes", "10", "0"}
                                  << QList<int>{1, 30, 40};
    }
    void pdf_columns()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, heading);
        QFETCH(QStringList, row);
        QFETCH(QList<int>, columns);
        PrintFixture f(true);
        f.print(answer);
        const QList<Word> words = pdfWords(f.pdfPath());
        const Word item = word(words, heading.first());
        // The first of each text below the heading, so on the first row.
        QList<Word> below;
        for (const Word &w : words)
            if (w.y > item.y)
                below << w;
        const auto placed = [&](const QList<Word> &in, const QStringList &texts) {
            const Word first = word(in, texts.first());
            const double unit = (word(in, texts[1]).x - first.x) / (columns[1] - 1);
            QVERIFY(unit > 0);
            for (int i = 0; i < columns.size(); ++i) {
                const Word w = word(in, texts[i]);
                QVERIFY2(qAbs(w.x - (item.x + unit * (columns[i] - 1))) < 0.5, qPrintable(texts[i]));
                QCOMPARE(w.y, first.y);
            }
        };
        placed(words, heading);
        placed(below, row);
    }

    void a_long_wish_item_pushes_its_category_to_the_next_line()
    {
        PrintFixture f(true);
        f.print(QStringLiteral("2"));
        const QList<Word> words = pdfWords(f.pdfPath());
        const Word name = word(words, QStringLiteral("blanket")), category = word(words, QStringLiteral("Bedding"));
        const Word column = word(words, QStringLiteral("Feeding"));
        QVERIFY(category.y > name.y);
        QVERIFY(qAbs(category.x - column.x) < 0.5);
    }

    // On paper, too, the lists keep the order they have on screen and the
    // guest list has: accents and letter case decide only between names
    // that are otherwise the same.
    void printed_in_the_lists_order_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("wish list") << "2";
        QTest::newRow("a category list") << "5";
    }
    void printed_in_the_lists_order()
    {
        QFETCH(QString, answer);
        PrintFixture f;
        PlannerDb &db = f.w->db();
        db.execute(QStringLiteral("DELETE FROM Wish_List"));
        db.execute(QStringLiteral("DELETE FROM Baby_Items"));
        for (const char *name : {"Zebra", "Éclair", "apple", "Ärmel", "eclair", "Ångström", "Öl"}) {
            db.addRow(QStringLiteral("Wish_List"), {{QStringLiteral("Item"), QString::fromUtf8(name)}});
            db.addRow(QStringLiteral("Baby_Items"), {{QStringLiteral("Item"), QString::fromUtf8(name)},
                                                     {QStringLiteral("Category"), QStringLiteral("Baby Misc.")}});
        }
        f.print(answer);
        QVERIFY(f.env.dialogs.messages.isEmpty());
        QStringList items;
        for (const PrintedLine &l : f.printers.last().lines().mid(7))
            items << l.items.first().text;
        QCOMPARE(items, (QStringList{"Ångström", "apple", "Ärmel", "eclair", "Éclair", "Öl", "Zebra"}));
    }

    // A long list goes on over as many pages as the printer's page makes
    // it, each starting with the title and the heading line; an item whose
    // category went to the next line keeps that line on its page.
    void a_long_list_goes_on_under_its_heading_data()
    {
        QTest::addColumn<QPageLayout>("paper");
        QTest::addColumn<int>("pages");
        QTest::newRow("A4") << printerPage(QPageSize::A4, 36) << 2;
        QTest::newRow("Letter") << printerPage(QPageSize::Letter, 36) << 2;
        QTest::newRow("Letter, 1 inch") << printerPage(QPageSize::Letter, 72) << 3;
    }
    void a_long_list_goes_on_under_its_heading()
    {
        QFETCH(QPageLayout, paper);
        QFETCH(int, pages);
        PrintFixture f(true);
        f.env.platform.printer = [path = f.pdfPath(), paper] { return makePdfPrinter(path, paper); };
        PlannerDb &db = f.w->db();
        db.execute(QStringLiteral("DELETE FROM Wish_List"));
        {
            PlannerDb::Transaction t(db);
            // Every seventh name is too long for its column.
            for (int i = 75; i >= 1; --i)
                db.addRow(QStringLiteral("Wish_List"),
                          {{QStringLiteral("Item"), QStringLiteral("Item%1%2").arg(i, 3, 10, QLatin1Char('0'))
                                                        .arg(i % 7 ? "" : " with a name far too long for its column")},
                           {QStringLiteral("Category"), QStringLiteral("Cat%1").arg(i, 3, 10, QLatin1Char('0'))},
                           {QStringLiteral("Item_Cost"), QStringLiteral("1")}});
            t.commit();
        }
        f.print(QStringLiteral("2"));
        QVERIFY(f.env.dialogs.messages.isEmpty());
        QCOMPARE(pdfPages(f.pdfPath()), pages);
        const QRectF area = paper.paintRect(QPageLayout::Point);
        static const QRegularExpression item(QStringLiteral("^Item(\\d{3})")),
            category(QStringLiteral("Cat(\\d{3}) No 1\\.00$"));
        QList<int> seen, expected;
        for (int page = 1; page <= pages; ++page) {
            const QStringList lines = pdfLines(f.pdfPath(), page);
            QCOMPARE(lines.mid(0, 2), (QStringList{"Wish List", "Item Category Have Item Cost"}));
            const QList<int> items = numbersIn(lines, item);
            QCOMPARE(numbersIn(lines, category), items);
            seen += items;
            QVERIFY(lowestWordBottom(f.pdfPath(), page) <= area.bottom() + 0.5);
        }
        for (int i = 1; i <= 75; ++i)
            expected << i;
        QCOMPARE(seen, expected);
    }
};

QTEST_MAIN(TestWishListPrint)
#include "tst_wishlist_print.moc"

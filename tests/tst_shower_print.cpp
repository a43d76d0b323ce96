// Printing the address list: the layout and the pages on a recording
// printer, the failure path, and the real painter path rendered to PDF and
// read back.
#include "app/frmbaby.h"
#include "ui/sstab.h"
#include "data/plannerdb.h"
#include "platform/qtprinter.h"
#include "shower/showerpage.h"
#include "support/pagecheck.h"
#include "support/pdftext.h"
#include "support/recordingprinter.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using namespace nurvane;
using namespace nurvane::test;

namespace {

const QString Failed =
    QStringLiteral("There was an error printing your address list. Check your printer and try again!");

// Last name, first name, address, city, state, postal code, phone.
using Row = QStringList;

const Row Young{"Young", "Ann", "1 Elm St", "Springfield", "IL", "62701", "555-0101"};
const Row Adams{"adams", "Bob", "2 Oak Ave", "Shelbyville", "IL", "62565", "555-0102"};
const Row Miller{"Miller", "Carl", "3 Pine Rd", "", "IL", "", ""};

QList<Row> numbered(int count)
{
    QList<Row> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({QStringLiteral("Guest%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Pat"),
                     QStringLiteral("%1 Main St").arg(i), QStringLiteral("Town"), QStringLiteral("ST"),
                     QStringLiteral("%1").arg(10000 + i), QStringLiteral("555-%1").arg(i, 4, 10, QLatin1Char('0'))});
    return rows;
}

struct PrintFixture {
    TestEnv env;
    PrinterRecorder printers;
    FrmBaby *w = nullptr;
    ShowerPage *p = nullptr;

    explicit PrintFixture(bool recording = true)
    {
        if (recording)
            printers.install(env.platform);
    }
    void start(const QList<Row> &guests)
    {
        w = &env.start();
        {
            PlannerDb::Transaction t(w->db());
            const QStringList columns = {"Lname", "FName", "Address", "City", "State", "PostalCode", "Phone"};
            for (const Row &g : guests) {
                PlannerDb::Values values;
                for (qsizetype i = 0; i < columns.size(); ++i)
                    values.append({columns[i], g[i]});
                w->db().addRow(QStringLiteral("Shower"), values);
            }
            t.commit();
        }
        w->SSTab1()->setCurrentIndex(3);
        p = w->showerPage();
    }
    void print() { QTest::mouseClick(p->t4cPrintAddresses, Qt::LeftButton); }
    // What the page shows, to see that printing changes none of it.
    QStringList page() const
    {
        QStringList s = lineTexts(p->t4GuestsLst);
        for (QLineEdit *e : p->findChildren<QLineEdit *>())
            s << e->objectName() + u'=' + e->text() + (e->isEnabled() ? "" : " (locked)");
        s << QString::number(p->t4GuestsLst->currentRow());
        s << QString::number(p->t4AnnouncementChk->isChecked()) << QString::number(p->t4ThankyouChk->isChecked())
          << QString::number(p->t4cDeleteRecord->isVisible()) << QString::number(p->NewGuest);
        return s;
    }
};

// "size/b items": the font a line was printed in, then its items, each
// after its print column.
QString described(const PrintedLine &l)
{
    QStringList items;
    for (const PrintItem &i : l.items)
        items << (i.column == 0 ? i.text : QStringLiteral("@%1:%2").arg(i.column).arg(i.text));
    return QStringLiteral("%1%2 %3").arg(l.points).arg(l.bold ? "b" : "").arg(items.join(u'|'));
}

QStringList described(const QList<PrintedLine> &lines)
{
    QStringList out;
    for (const PrintedLine &l : lines)
        out << described(l);
    return out;
}

QStringList heading(double before)
{
    const QString b = QString::number(before);
    return {b + " ", b + " ", "12b Address List", "10b ", "10b ", "10b Name|@30:Address|@64:Phone"};
}

QStringList block(const Row &g)
{
    return {"10 ", QStringLiteral("10 %1 %2|@30:%3").arg(g[0], g[1], g[2]),
            QStringLiteral("10 @30:%1, %2 %3|@64:%4").arg(g[3], g[4], g[5], g[6])};
}

// The printed lines of each page of a recorded job.
QList<QStringList> pages(const PrintJob &job)
{
    QList<QStringList> out{{}};
    PrintJob page;
    for (const PrintCall &c : job.calls) {
        if (c.kind == PrintCall::NewPage)
            out.append(QStringList());
        page.calls.append(c);
        if (c.kind == PrintCall::Line)
            out.last().append(described(page.lines().last()));
    }
    return out;
}

// The non-empty lines of a PDF page, blanks between words made single.
QStringList pdfLines(const QString &pdf, int page)
{
    QStringList lines;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString &l : pdfText(pdf, page).split(u'\n'))
        if (!l.trimmed().isEmpty())
            lines << l.trimmed().replace(blanks, QStringLiteral(" "));
    return lines;
}

} // namespace

class TestShowerPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QFAIL("pdftotext (poppler-utils) is needed to read the printed PDF back");
    }

    // Ordered by last name and first name, letter case ignored; empty
    // columns keep their separators.
    void layout()
    {
        PrintFixture f;
        f.start({Young, Adams, Miller, {"Émile", "Zola", "", "", "", "", ""}, {"miller", "Anna", "", "", "", "", ""}});
        f.print();
        QVERIFY(f.env.dialogs.messages.isEmpty());
        QCOMPARE(f.printers.jobs.size(), 1);
        const PrintJob &job = f.printers.last();
        QCOMPARE(described(job.lines()),
                 heading(0) + block(Adams) + block({"Émile", "Zola", "", "", "", "", ""})
                     + block({"miller", "Anna", "", "", "", "", ""}) + block(Miller) + block(Young));
        QVERIFY(job.ended());
        QVERIFY(!job.aborted());
        QCOMPARE(job.calls.last().kind, PrintCall::EndDoc);
        QCOMPARE(f.env.dialogs.busyShown, 1);
        QCOMPARE(f.env.dialogs.busyDepth, 0);
    }

    // Twenty guests a page, and a new page only when a guest follows.
    void pages_data()
    {
        QTest::addColumn<int>("guests");
        for (int n : {0, 1, 20, 21, 40, 41})
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void pages()
    {
        QFETCH(int, guests);
        PrintFixture f;
        const QList<Row> rows = numbered(guests);
        f.start(rows);
        f.print();
        const QList<QStringList> printed = ::pages(f.printers.last());
        const int expectedPages = std::max(1, (guests + GuestsPerPage - 1) / GuestsPerPage);
        QCOMPARE(printed.size(), expectedPages);
        for (int page = 0; page < expectedPages; ++page) {
            QStringList expected = heading(page == 0 ? 0 : 10);
            for (int i = page * GuestsPerPage; i < std::min(guests, (page + 1) * GuestsPerPage); ++i)
                expected += block(rows[i]);
            QCOMPARE(printed[page], expected);
        }
        QVERIFY(f.printers.last().ended());
    }

    // Any failure of the printer or the database: the job is dropped, the
    // pointer restored before the stop message, and the page unchanged.
    void failure_data()
    {
        QTest::addColumn<int>("failAtCall");  // 0: no printer at all
        QTest::addColumn<bool>("breakDatabase");
        QTest::newRow("no printer") << 0 << false;
        QTest::newRow("first call") << 1 << false;
        QTest::newRow("a guest line") << 12 << false;
        QTest::newRow("the new page") << 71 << false;
        QTest::newRow("ending the document") << 85 << false;
        QTest::newRow("database") << -1 << true;
    }
    void failure()
    {
        QFETCH(int, failAtCall);
        QFETCH(bool, breakDatabase);
        PrintFixture f;
        f.printers.noPrinter = failAtCall == 0;
        f.printers.failAtCall = failAtCall;
        f.start(numbered(21));
        f.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.w));
        QVERIFY(clickLine(f.p->t4GuestsLst, 1));
        f.p->t4Address->setText(QStringLiteral("typed, not saved"));
        if (breakDatabase)
            f.w->db().execute(QStringLiteral("ALTER TABLE Shower RENAME TO Shower_Gone"));
        const QStringList before = f.page();
        int busyDuringMessage = -1;
        f.env.dialogs.onMessage = [&](const RecordingDialogs::Message &) {
            busyDuringMessage = f.env.dialogs.busyDepth;
        };
        f.print();
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        const RecordingDialogs::Message &m = f.env.dialogs.messages.first();
        QCOMPARE(m.text, Failed);
        QCOMPARE(m.icon, MsgIcon::Stop);
        QCOMPARE(m.title, QStringLiteral("NURVANE"));
        QCOMPARE(busyDuringMessage, 0);
        QCOMPARE(f.env.dialogs.busyShown, 1);
        if (failAtCall > 0) {
            QCOMPARE(f.printers.jobs.size(), 1);
            QVERIFY(f.printers.last().aborted());
            QVERIFY(!f.printers.last().ended());
        }
        QCOMPARE(f.page(), before);
        // The transaction ended: the next save works and is kept.
        if (!breakDatabase) {
            QTest::mouseClick(f.p->t4cUpdateRecord, Qt::LeftButton);
            QCOMPARE(f.env.dialogs.messages.size(), 1);
            const auto rows = f.w->db().select(QStringLiteral("SELECT Address FROM Shower WHERE Lname = 'Guest002'"));
            QCOMPARE(rows.first().value(0).toString(), QStringLiteral("typed, not saved"));
        }
    }

    // --- the real painter path ---

    void pdf_holds_the_guests_in_order()
    {
        PrintFixture f(false);
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("addresses.pdf"));
        f.env.platform.printer = [pdf] { return makePdfPrinter(pdf); };
        f.start({Young, Adams, Miller});
        f.print();
        QVERIFY(f.env.dialogs.messages.isEmpty());
        QCOMPARE(pdfPages(pdf), 1);
        QCOMPARE(pdfLines(pdf, 1), (QStringList{"Address List", "Name Address Phone", "adams Bob 2 Oak Ave",
                                                "Shelbyville, IL 62565 555-0102", "Miller Carl 3 Pine Rd", ", IL",
                                                "Young Ann 1 Elm St", "Springfield, IL 62701 555-0101"}));
        // Each column starts at one place on every guest's lines.
        const QList<Word> words = pdfWords(pdf);
        const double addressColumn = word(words, "2").x, phoneColumn = word(words, "555-0102").x;
        QVERIFY(addressColumn > word(words, "Bob").x);
        for (const char *w : {"Shelbyville,", "1", "Springfield,", "3"})
            QVERIFY2(qAbs(word(words, w).x - addressColumn) < 0.5, w);
        QVERIFY(qAbs(word(words, "555-0101").x - phoneColumn) < 0.5);
        QVERIFY(qAbs(word(words, "adams").x - word(words, "Name").x) < 0.5);
    }

    // A name past column 30 puts the address on the next line, at column
    // 30, and the rest of its block one line further down.
    void a_long_name_pushes_the_address_down()
    {
        PrintFixture f(false);
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("long.pdf"));
        f.env.platform.printer = [pdf] { return makePdfPrinter(pdf); };
        f.start({{"Featherstonehaugh-Montgomery", "Bartholomew", "4 Long Rd", "Dover", "DE", "19901", "555-0104"},
                 {"Zed", "Ann", "5 Short St", "Ely", "NV", "89301", "555-0105"}});
        f.print();
        const QList<Word> words = pdfWords(pdf);
        const Word name = word(words, "Featherstonehaugh-Montgomery"),
                   street = word(words, "4"), city = word(words, "Dover,"), next = word(words, "Zed"),
                   nextStreet = word(words, "5");
        QVERIFY(qAbs(street.x - nextStreet.x) < 0.5);
        QVERIFY(qAbs(city.x - street.x) < 0.5);
        QCOMPARE(nextStreet.y, next.y);
        const double line = (city.y - street.y);
        QVERIFY(line > 5);
        QVERIFY(qAbs((street.y - name.y) - line) < 0.5);
        // An empty line, then the next guest.
        QVERIFY(qAbs((next.y - city.y) - 2 * line) < 0.5);
    }

    // As many whole guests a page as the printer's page holds, at most 20,
    // under the heading on every page. 66 lines of 10 points need about
    // 761 pt: A4 with half-inch margins leaves 770 pt, Letter 720 pt.
    void pdf_pages_data()
    {
        QTest::addColumn<QPageLayout>("paper");
        QTest::addColumn<int>("guests");
        QTest::addColumn<int>("longName");  // this guest's name runs past column 30; 0: none
        QTest::addColumn<QList<int>>("perPage");
        const QPageLayout a4 = printerPage(QPageSize::A4, 36), letter = printerPage(QPageSize::Letter, 36);
        QTest::newRow("A4, 20 guests") << a4 << 20 << 0 << QList<int>{20};
        QTest::newRow("A4, 21 guests") << a4 << 21 << 0 << QList<int>{20, 1};
        QTest::newRow("Letter, 20 guests") << letter << 20 << 0 << QList<int>{18, 2};
        QTest::newRow("Letter, 40 guests") << letter << 40 << 0 << QList<int>{18, 18, 4};
        // Four lines do not fit below the 19th block: the 20th goes on.
        QTest::newRow("A4, the 20th guest a line longer") << a4 << 20 << 20 << QList<int>{19, 1};
        QTest::newRow("Letter, the 18th guest a line longer") << letter << 20 << 18 << QList<int>{18, 2};
    }
    void pdf_pages()
    {
        QFETCH(QPageLayout, paper);
        QFETCH(int, guests);
        QFETCH(int, longName);
        QFETCH(QList<int>, perPage);
        PrintFixture f(false);
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("pages.pdf"));
        f.env.platform.printer = [pdf, paper] { return makePdfPrinter(pdf, paper); };
        QList<Row> rows = numbered(guests);
        if (longName > 0)
            rows[longName - 1][1] = QStringLiteral("Pat-Alexandra-Bartholomew");
        f.start(rows);
        f.print();
        QVERIFY(f.env.dialogs.messages.isEmpty());
        QCOMPARE(pdfPages(pdf), perPage.size());
        const QSizeF size = pdfPageSize(pdf), expected = paper.fullRect(QPageLayout::Point).size();
        QVERIFY(qAbs(size.width() - expected.width()) < 0.5 && qAbs(size.height() - expected.height()) < 0.5);
        // A guest's name line and the line with the city, whose postal code
        // carries the guest's number, on the same page.
        static const QRegularExpression name(QStringLiteral("^Guest(\\d{3}) Pat")),
            city(QStringLiteral("^Town, ST 1(\\d{4}) "));
        QList<int> all;
        for (int page = 1; page <= perPage.size(); ++page) {
            const QStringList lines = pdfLines(pdf, page);
            QCOMPARE(lines.mid(0, 2), (QStringList{"Address List", "Name Address Phone"}));
            const QList<int> names = numbersIn(lines, name);
            QCOMPARE(numbersIn(lines, city), names);
            QCOMPARE(names.size(), perPage[page - 1]);
            all += names;
            QVERIFY(lowestWordBottom(pdf, page) <= paper.paintRect(QPageLayout::Point).bottom() + 0.5);
        }
        QCOMPARE(all.size(), guests);
        for (int i = 0; i < guests; ++i)
            QCOMPARE(all[i], i + 1);
    }

    // The real default printer on a machine that has none.
    void no_default_printer()
    {
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("this machine has a default printer; the test would print on it");
        PrintFixture f(false);
        f.env.platform.printer = [] { return makeDefaultPrinter(); };
        f.start({Young});
        f.print();
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        QCOMPARE(f.env.dialogs.lastText(), Failed);
        QCOMPARE(f.env.dialogs.messages.first().icon, MsgIcon::Stop);
        QCOMPARE(f.env.dialogs.busyDepth, 0);
    }
};

QTEST_MAIN(TestShowerPrint)
#include "tst_shower_print.moc"

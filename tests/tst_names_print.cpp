// Printing the kept names: the layout on a recording printer, the failure
// path, and the real painter path rendered to PDF and read back.
#include "app/frmbaby.h"
#include "ui/sstab.h"
#include "data/plannerdb.h"
#include "names/namespage.h"
#include "platform/qtprinter.h"
#include "support/pdftext.h"
#include "support/recordingprinter.h"
#include "support/testenv.h"

#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using namespace nurvane;
using namespace nurvane::test;

namespace {

const QString Warning = QStringLiteral(
    "Make sure that your printer is turned on and ready to print. This program will only print one page of "
    "selected names.");
const QString Failed =
    QStringLiteral("There was an error printing your selected names list.  Check your printer and try again.");

struct Kept {
    QString first, middle;
    bool boy;
};

struct PrintFixture {
    TestEnv env;
    PrinterRecorder printers;
    FrmBaby *w = nullptr;

    explicit PrintFixture(bool recording = true)
    {
        if (recording)
            printers.install(env.platform);
    }
    NamesPage *start(const QList<Kept> &kept)
    {
        w = &env.start();
        for (const Kept &k : kept)
            w->db().addRow(QStringLiteral("Chosen_Names"),
                           {{QStringLiteral("FirstName"), k.first},
                            {QStringLiteral("MiddleName"), k.middle},
                            {k.boy ? QStringLiteral("Boy") : QStringLiteral("Girl"), true}});
        w->SSTab1()->setCurrentIndex(1);
        return w->namesPage();
    }
    void print() { QTest::mouseClick(w->namesPage()->t1PrintSelNames, Qt::LeftButton); }
};

// "size/b text": the font a line was printed in, then its text.
QStringList described(const PrintJob &job)
{
    QStringList out;
    for (const PrintedLine &l : job.lines())
        out << QStringLiteral("%1%2 %3").arg(l.points).arg(l.bold ? "b" : "").arg(l.text());
    return out;
}

const QStringList Heading = {"0 ", "16b Selected Baby Names", "16b ", "16b "};

} // namespace

class TestNamesPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QFAIL("pdftotext (poppler-utils) is needed to read the printed PDF back");
    }

    void layout_data()
    {
        QTest::addColumn<QList<Kept>>("kept");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("nothing kept") << QList<Kept>{} << Heading;
        QTest::newRow("only girls' names")
            << QList<Kept>{{"Anna", "Marie", false}, {"Zoe", "", false}}
            << Heading + QStringList{"14b ", "14b Girl's Names", "14b ", "14 Anna Marie", "14 Zoe "};
        QTest::newRow("only boys' names")
            << QList<Kept>{{"John", "Paul", true}}
            << Heading + QStringList{"14b Boy's Names", "14b ", "14 John Paul"};
        // In the order the table holds them, a name kept twice twice.
        QTest::newRow("both")
            << QList<Kept>{{"Zoe", "Ada", false}, {"John", "Paul", true}, {"Anna", "Marie", false},
                           {"Aidan", "", true}, {"Zoe", "Ada", false}}
            << Heading
                   + QStringList{"14b Boy's Names", "14b ", "14 John Paul", "14 Aidan ", "14 ", "14b Girl's Names",
                                 "14b ", "14 Zoe Ada", "14 Anna Marie", "14 Zoe Ada"};
    }
    void layout()
    {
        QFETCH(QList<Kept>, kept);
        QFETCH(QStringList, lines);
        PrintFixture f;
        f.start(kept);
        int jobsWhenWarned = -1;
        f.env.dialogs.onMessage = [&](const RecordingDialogs::Message &) {
            if (jobsWhenWarned < 0)
                jobsWhenWarned = int(f.printers.jobs.size());
        };
        f.print();
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        QCOMPARE(f.env.dialogs.messages.first().text, Warning);
        QCOMPARE(f.env.dialogs.messages.first().icon, MsgIcon::Information);
        QCOMPARE(f.env.dialogs.messages.first().title, QStringLiteral("NURVANE"));
        QCOMPARE(jobsWhenWarned, 0);
        QCOMPARE(f.printers.jobs.size(), 1);
        const PrintJob &job = f.printers.last();
        QCOMPARE(described(job), lines);
        QVERIFY(job.ended());
        QVERIFY(!job.aborted());
        QCOMPARE(job.calls.last().kind, PrintCall::EndDoc);
        QCOMPARE(f.env.dialogs.busyShown, 1);
        QCOMPARE(f.env.dialogs.busyDepth, 0);
    }

    void failure_data()
    {
        QTest::addColumn<int>("failAtCall");  // 0: no printer at all
        QTest::addColumn<bool>("breakDatabase");
        QTest::newRow("no printer") << 0 << false;
        QTest::newRow("first call") << 1 << false;
        QTest::newRow("a name line") << 11 << false;
        QTest::newRow("ending the document") << 19 << false;
        QTest::newRow("database") << -1 << true;
    }
    void failure()
    {
        QFETCH(int, failAtCall);
        QFETCH(bool, breakDatabase);
        PrintFixture f;
        f.printers.noPrinter = failAtCall == 0;
        f.printers.failAtCall = failAtCall;
        f.start({{"John", "Paul", true}, {"Anna", "Marie", false}, {"Zoe", "", false}});
        if (breakDatabase)
            f.w->db().execute(QStringLiteral("ALTER TABLE Chosen_Names RENAME TO Chosen_Names_Gone"));
        int busyDuringMessage = -1;
        f.env.dialogs.onMessage = [&](const RecordingDialogs::Message &m) {
            if (m.icon == MsgIcon::Stop)
                busyDuringMessage = f.env.dialogs.busyDepth;
        };
        f.print();
        QCOMPARE(f.env.dialogs.messages.size(), 2);
        QCOMPARE(f.env.dialogs.messages.first().text, Warning);
        const RecordingDialogs::Message &m = f.env.dialogs.messages.last();
        QCOMPARE(m.text, Failed);
        QCOMPARE(m.icon, MsgIcon::Stop);
        QCOMPARE(m.title, QStringLiteral("NURVANE"));
        QCOMPARE(busyDuringMessage, 0);
        QCOMPARE(f.env.dialogs.busyDepth, 0);
        if (failAtCall > 0) {
            QCOMPARE(f.printers.jobs.size(), 1);
            QVERIFY(f.printers.last().aborted());
            QVERIFY(!f.printers.last().ended());
        }
        // The transaction ended: the next action works and is kept.
        if (!breakDatabase) {
            NamesPage *p = f.w->namesPage();
            p->t1FnameCombo->setEditText(QStringLiteral("Kelly"));
            QTest::mouseClick(p->ct1Select, Qt::LeftButton);
            f.env.closeWindow();
            PlannerDb db(f.env.dbPath());
            db.open();
            QCOMPARE(db.rowCount(QStringLiteral("Chosen_Names")), 4);
        }
    }

    // --- the real painter path ---

    void pdf_holds_the_title_and_the_names_in_order()
    {
        PrintFixture f(false);
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("names.pdf"));
        f.env.platform.printer = [pdf] { return makePdfPrinter(pdf); };
        f.start({{"Zoe", "Ada", false}, {"John", "Paul", true}, {"Anna", "Marie", false}, {"Éamon", "Óg", true}});
        f.print();
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        QCOMPARE(pdfPages(pdf), 1);
        QStringList lines;
        for (const QString &l : pdfText(pdf).split(u'\n'))
            if (!l.trimmed().isEmpty())
                lines << l.trimmed();
        QCOMPARE(lines, (QStringList{"Selected Baby Names", "Boy's Names", "John Paul", "Éamon Óg", "Girl's Names",
                                     "Zoe Ada", "Anna Marie"}));
    }

    void a_long_list_goes_on_to_page_2()
    {
        PrintFixture f(false);
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("long.pdf"));
        f.env.platform.printer = [pdf] { return makePdfPrinter(pdf); };
        QList<Kept> kept;
        for (int i = 1; i <= 90; ++i)
            kept.append({QStringLiteral("Girl%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Middle"), false});
        f.start(kept);
        f.print();
        QCOMPARE(f.env.dialogs.messages.size(), 1);
        QCOMPARE(pdfPages(pdf), 2);
        const QString one = pdfText(pdf, 1), two = pdfText(pdf, 2);
        QVERIFY(one.contains(QStringLiteral("Selected Baby Names")));
        QVERIFY(!two.contains(QStringLiteral("Selected Baby Names")));
        // Every name once and in order, page 2 going on where page 1 stopped.
        const QRegularExpression re(QStringLiteral("Girl(\\d{3}) Middle"));
        QList<int> onOne, onTwo;
        for (const auto &m : re.globalMatch(one))
            onOne << m.captured(1).toInt();
        for (const auto &m : re.globalMatch(two))
            onTwo << m.captured(1).toInt();
        QVERIFY(!onOne.isEmpty() && !onTwo.isEmpty());
        QList<int> all = onOne + onTwo, expected;
        for (int i = 1; i <= 90; ++i)
            expected << i;
        QCOMPARE(all, expected);
        // ... at the top of the page: above where the title stood on page 1.
        const Word title = word(pdfWords(pdf, 1), QStringLiteral("Selected"));
        const Word first = word(pdfWords(pdf, 2), QStringLiteral("Girl%1").arg(onTwo.first(), 3, 10, QLatin1Char('0')));
        QVERIFY(first.y >= 0);
        QVERIFY2(first.y < title.y, qPrintable(QStringLiteral("%1 %2").arg(first.y).arg(title.y)));
    }

    void a_pdf_that_cannot_be_written_is_a_print_failure()
    {
        PrintFixture f(false);
        f.env.platform.printer = [] { return makePdfPrinter(QStringLiteral("/nonexistent-folder/names.pdf")); };
        f.start({{"John", "Paul", true}});
        f.print();
        QCOMPARE(f.env.dialogs.lastText(), Failed);
        QCOMPARE(f.env.dialogs.busyDepth, 0);
    }

    void columns_count_in_average_character_widths()
    {
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("columns.pdf"));
        std::unique_ptr<TextPrinter> printer = makePdfPrinter(pdf);
        printer->setFontSize(10);
        printer->printLine({{0, "Name"}, {30, "Address"}, {59, "Phone"}});
        // Past column 30 already: the address goes to column 30 of the next line.
        printer->printLine({{0, "Bartholomew-Featherstonehaugh Montgomery-Smythe"}, {30, "Street"}});
        printer->printLine({{0, "Last"}});
        printer->endDoc();
        const QList<Word> words = pdfWords(pdf);
        const Word name = word(words, "Name"), address = word(words, "Address"), phone = word(words, "Phone");
        const Word longName = word(words, "Bartholomew-Featherstonehaugh"), street = word(words, "Street");
        const Word last = word(words, "Last");
        QPrinter probe(QPrinter::HighResolution);
        probe.setOutputFormat(QPrinter::PdfFormat);
        QFont font(QGuiApplication::font().family());
        font.setPointSizeF(10);
        const double average = QFontMetricsF(QFont(font, &probe), &probe).averageCharWidth() * 72 / probe.resolution();
        QVERIFY2(qAbs((address.x - name.x) / 29 - average) < 0.02 * average,
                 qPrintable(QStringLiteral("%1 %2").arg((address.x - name.x) / 29).arg(average)));
        QVERIFY(qAbs((phone.x - name.x) - 2 * (address.x - name.x)) < 0.5);
        QCOMPARE(name.y, address.y);
        QVERIFY(longName.y > name.y);
        QVERIFY(street.y > longName.y);
        QVERIFY(qAbs(street.x - address.x) < 0.5);
        const double lineHeight = longName.y - name.y;
        QVERIFY(qAbs((street.y - longName.y) - lineHeight) < 0.5);
        QVERIFY(qAbs((last.y - street.y) - lineHeight) < 0.5);
        QCOMPARE(last.x, name.x);
    }

    void an_aborted_job_prints_nothing()
    {
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("aborted.pdf"));
        std::unique_ptr<TextPrinter> printer = makePdfPrinter(pdf);
        printer->printLine({{0, "half"}});
        printer->abort();
        printer.reset();
        QVERIFY(!QFile::exists(pdf));
    }
};

QTEST_MAIN(TestNamesPrint)
#include "tst_names_print.moc"

// The paper printouts are laid out on: which paper is chosen, and that the
// painter path draws on it and knows where its pages end.
#include "platform/qtprinter.h"
#include "support/pdftext.h"

#include <QPrinterInfo>
#include <QProcess>
#include <QtTest>

using namespace nurvane;
using namespace nurvane::test;

namespace {

// A child run of this program that only reports the PDF page it would use.
constexpr const char *ProbeVariable = "NURVANE_PDF_PAGE_PROBE";

QString describedPage(const QPageLayout &page)
{
    const QMarginsF m = page.margins(QPageLayout::Point);
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(page.pageSize().key())
        .arg(m.left())
        .arg(m.top())
        .arg(m.right())
        .arg(m.bottom());
}

} // namespace

class TestPaper : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QFAIL("pdftotext (poppler-utils) is needed to read the printed PDF back");
    }

    void the_printer_paper_or_the_region_paper_data()
    {
        QTest::addColumn<QPageSize>("printer");  // invalid: no default printer
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QPageSize>("paper");
        const QPageSize none, letter(QPageSize::Letter), a4(QPageSize::A4);
        QTest::newRow("A5 printer, US") << QPageSize(QPageSize::A5) << QLocale(QLocale::English, QLocale::UnitedStates)
                                        << QPageSize(QPageSize::A5);
        QTest::newRow("Letter printer, Germany")
            << letter << QLocale(QLocale::German, QLocale::Germany) << letter;
        QTest::newRow("A4 printer, US") << a4 << QLocale(QLocale::English, QLocale::UnitedStates) << a4;
        QTest::newRow("none, US") << none << QLocale(QLocale::English, QLocale::UnitedStates) << letter;
        QTest::newRow("none, Germany") << none << QLocale(QLocale::German, QLocale::Germany) << a4;
        QTest::newRow("none, French Canada") << none << QLocale(QLocale::French, QLocale::Canada) << letter;
        QTest::newRow("none, Mexico") << none << QLocale(QLocale::Spanish, QLocale::Mexico) << letter;
        QTest::newRow("none, United Kingdom") << none << QLocale(QLocale::English, QLocale::UnitedKingdom) << a4;
        QTest::newRow("none, Spain") << none << QLocale(QLocale::Spanish, QLocale::Spain) << a4;
        QTest::newRow("none, C") << none << QLocale::c() << a4;
    }
    void the_printer_paper_or_the_region_paper()
    {
        QFETCH(QPageSize, printer);
        QFETCH(QLocale, locale);
        QFETCH(QPageSize, paper);
        const QPageSize chosen = printoutPaper(printer, locale);
        QVERIFY2(chosen.isEquivalentTo(paper), qPrintable(chosen.name()));
    }

    // What a PDF export uses, from the locale of the system it runs on and
    // with no printer to ask.
    void a_pdf_without_a_printer_takes_the_region_paper_data()
    {
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QString>("page");
        QTest::newRow("en_US") << "en_US.UTF-8" << "Letter 36 36 36 36";
        QTest::newRow("fr_CA") << "fr_CA.UTF-8" << "Letter 36 36 36 36";
        QTest::newRow("de_DE") << "de_DE.UTF-8" << "A4 36 36 36 36";
        QTest::newRow("C") << "C" << "A4 36 36 36 36";
    }
    void a_pdf_without_a_printer_takes_the_region_paper()
    {
        QFETCH(QString, lcAll);
        QFETCH(QString, page);
        QTemporaryDir dir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(ProbeVariable), QStringLiteral("1"));
        env.insert(QStringLiteral("LC_ALL"), lcAll);
        env.insert(QStringLiteral("LANG"), lcAll);
        env.remove(QStringLiteral("LANGUAGE"));
        // A print server that is not there: no default printer.
        env.insert(QStringLiteral("CUPS_SERVER"), dir.filePath(QStringLiteral("no-cups.sock")));
        QProcess probe;
        probe.setProcessEnvironment(env);
        probe.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(probe.waitForFinished(30000));
        QCOMPARE(probe.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(), page);
    }

    // The page the printer reports is the page drawn on: its size, the top
    // left corner of its printable area, and its bottom, which the document
    // can ask about before it prints a line.
    void the_pdf_follows_the_printer_page_data()
    {
        QTest::addColumn<QPageLayout>("page");
        QTest::newRow("Letter, half-inch margins") << printerPage(QPageSize::Letter, 36);
        QTest::newRow("A4, half-inch margins") << printerPage(QPageSize::A4, 36);
        QTest::newRow("Letter, a quarter inch at the sides, half an inch at top and bottom")
            << QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(18, 36, 18, 36),
                           QPageLayout::Point);
        QTest::newRow("A5, 1 cm") << QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait,
                                                 QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    }
    void the_pdf_follows_the_printer_page()
    {
        QFETCH(QPageLayout, page);
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("page.pdf"));
        const std::unique_ptr<TextPrinter> printer = makePdfPrinter(pdf, page);
        printer->setFontSize(10);
        int lines = 0;
        while (printer->fitsOnPage({{{0, QStringLiteral("Line%1").arg(lines + 1)}}}))
            printer->printLine({{0, QStringLiteral("Line%1").arg(++lines)}});
        // One line left would not take a block of two, nor a line whose
        // first item runs past the next column.
        QVERIFY(lines > 10);
        printer->printLine({{0, QStringLiteral("Next")}});
        printer->endDoc();

        QCOMPARE(pdfPages(pdf), 2);
        const QRectF paper = page.fullRect(QPageLayout::Point), area = page.paintRect(QPageLayout::Point);
        const QSizeF size = pdfPageSize(pdf);
        QVERIFY2(qAbs(size.width() - paper.width()) < 0.5 && qAbs(size.height() - paper.height()) < 0.5,
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        const QList<Word> one = pdfWords(pdf, 1);
        QCOMPARE(one.size(), lines);
        const Word first = word(one, QStringLiteral("Line1")), last = one.last();
        QCOMPARE(last.text, QStringLiteral("Line%1").arg(lines));
        QVERIFY2(qAbs(first.x - area.left()) < 1, qPrintable(QString::number(first.x)));
        QVERIFY2(first.y >= area.top() && first.y < area.top() + 10, qPrintable(QString::number(first.y)));
        const double line = (last.y - first.y) / (lines - 1);
        QVERIFY2(last.bottom <= area.bottom(), qPrintable(QString::number(last.bottom)));
        // No room was left for one more line.
        QVERIFY(last.bottom + line > area.bottom() - 3);
        const Word next = word(pdfWords(pdf, 2), QStringLiteral("Next"));
        QCOMPARE(next.y, first.y);
    }

    // Whether a block fits counts every line it will take: the column rule
    // that moves an item to the next line included.
    void a_block_fits_only_with_all_its_lines()
    {
        QTemporaryDir out;
        const std::unique_ptr<TextPrinter> printer =
            makePdfPrinter(out.filePath(QStringLiteral("fits.pdf")), printerPage(QPageSize::Letter, 36));
        printer->setFontSize(10);
        const QList<PrintItem> one = {{0, QStringLiteral("one line")}};
        while (printer->fitsOnPage({one, one}))
            printer->printLine(one);
        // Room for one line, not two.
        QVERIFY(printer->fitsOnPage({one}));
        QVERIFY(printer->fitsOnPage({{}}));
        QVERIFY(!printer->fitsOnPage({one, one}));
        QVERIFY(!printer->fitsOnPage({{}, {}}));
        QVERIFY(!printer->fitsOnPage(
            {{{0, QStringLiteral("A name far longer than thirty columns of text")}, {30, QStringLiteral("Street")}}}));
        QVERIFY(printer->fitsOnPage({{{0, QStringLiteral("Short")}, {30, QStringLiteral("Street")}}}));
        // Asking prints nothing.
        printer->printLine(one);
        QVERIFY(!printer->fitsOnPage({one}));
        printer->abort();
    }

    void a_pdf_carries_its_title_and_creator()
    {
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("titled.pdf"));
        const std::unique_ptr<TextPrinter> printer =
            makePdfPrinter(pdf, printerPage(QPageSize::A4, 36), QStringLiteral("Nurvane address list"));
        printer->printLine({{0, QStringLiteral("Address List")}});
        printer->endDoc();
        QCOMPARE(pdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("Nurvane address list"));
        QCOMPARE(pdfInfo(pdf, QStringLiteral("Creator")), QStringLiteral("Nurvane"));
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(ProbeVariable)) {
        QGuiApplication app(argc, argv);
        std::printf("%s\n", qPrintable(describedPage(pdfPageLayout())));
        return 0;
    }
    QApplication app(argc, argv);
    TestPaper test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_paper.moc"

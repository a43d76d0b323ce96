// The "Win.ini" reader and writer: what reads as a setting, and that a write
// changes one line, keeps every other byte, and never destroys a file.
#include "platform/winini.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace nurvane;

namespace {

const QByteArray Absent = QByteArrayLiteral("<absent>");

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : Absent;
}

void put(const QString &path, const QByteArray &bytes)
{
    if (bytes == Absent)
        return;
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestProfile : public QObject {
    Q_OBJECT
private slots:
    void read_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("expected");
        QTest::newRow("absent file") << Absent << "";
        QTest::newRow("empty file") << QByteArray() << "";
        QTest::newRow("absent section") << QByteArray("[Other]\nModem=3\n") << "";
        QTest::newRow("key in another section only") << QByteArray("[Modem Port]\nSpeed=1\n[Other]\nModem=3\n") << "";
        QTest::newRow("key before any section") << QByteArray("Modem=3\n[Modem Port]\n") << "";
        QTest::newRow("plain") << QByteArray("[Modem Port]\nModem=3\n") << "3";
        QTest::newRow("other letter case") << QByteArray("[MODEM port]\nmoDEM=2\n") << "2";
        QTest::newRow("blanks around value and names")
            << QByteArray("  [ Modem Port ]  \n\t Modem \t=  \t4 \t \n") << "4";
        QTest::newRow("CRLF lines") << QByteArray("[Modem Port]\r\nModem=1\r\n") << "1";
        QTest::newRow("no newline at the end") << QByteArray("[Modem Port]\nModem=1") << "1";
        QTest::newRow("UTF-8 BOM") << QByteArray("\xEF\xBB\xBF[Modem Port]\nModem=2\n") << "2";
        QTest::newRow("empty value") << QByteArray("[Modem Port]\nModem=\n") << "";
        QTest::newRow("30 characters, 19 taken")
            << QByteArray("[Modem Port]\nModem=123456789012345678901234567890\n") << "1234567890123456789";
        QTest::newRow("value kept as text") << QByteArray("[Modem Port]\nModem=3x ; com3\n") << "3x ; com3";
        QTest::newRow("comment is no key") << QByteArray("[Modem Port]\n;Modem=4\nModem=2\n") << "2";
        QTest::newRow("first of two sections") << QByteArray("[Modem Port]\nModem=1\n[modem port]\nModem=2\n") << "1";
        QTest::newRow("first of two keys") << QByteArray("[Modem Port]\nModem=1\nMODEM=2\n") << "1";
        QTest::newRow("line without =") << QByteArray("[Modem Port]\ngarbage\nModem=3\n") << "3";
        QTest::newRow("binary file") << QByteArray("[Modem Port]\nModem=3\n\0\x01\x02", 24) << "";
        QTest::newRow("UTF-16 file") << QByteArray("\xFF\xFE[\0M\0", 6) << "";
    }
    void read()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Win.ini"));
        put(path, file);
        WinIni ini(path);
        QCOMPARE(ini.read(QStringLiteral("Modem Port"), QStringLiteral("Modem")), expected);
        QCOMPARE(contents(path), file); // reading never changes the file
    }

    void write_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("new file created") << Absent << "2" << QByteArray("[Modem Port]\nModem=2\n");
        QTest::newRow("empty value") << Absent << "" << QByteArray("[Modem Port]\nModem=\n");
        QTest::newRow("section appended, others and comments kept")
            << QByteArray("; my settings\n[windows]\nload=\n\n[Other]\nx=1\n") << "3"
            << QByteArray("; my settings\n[windows]\nload=\n\n[Other]\nx=1\n[Modem Port]\nModem=3\n");
        QTest::newRow("no newline at the end")
            << QByteArray("[Other]\nx=1") << "1" << QByteArray("[Other]\nx=1\n[Modem Port]\nModem=1\n");
        QTest::newRow("key changed in place, spelling kept")
            << QByteArray("[windows]\nload=\n; keep me\n[MODEM PORT]\n; port\nmodem = 3\nOther=9\n\n[Last]\ny=2\n")
            << "2"
            << QByteArray("[windows]\nload=\n; keep me\n[MODEM PORT]\n; port\nmodem = 2\nOther=9\n\n[Last]\ny=2\n");
        QTest::newRow("key added after the section's last key")
            << QByteArray("[Modem Port]\nSpeed=2400\n\n; next\n[Next]\nz=0\n") << "4"
            << QByteArray("[Modem Port]\nSpeed=2400\nModem=4\n\n; next\n[Next]\nz=0\n");
        QTest::newRow("key added to an empty last section")
            << QByteArray("[a]\n[Modem Port]") << "1" << QByteArray("[a]\n[Modem Port]\nModem=1\n");
        QTest::newRow("CRLF kept")
            << QByteArray("[Modem Port]\r\nModem=3\r\n[x]\r\ny=1\r\n") << "2"
            << QByteArray("[Modem Port]\r\nModem=2\r\n[x]\r\ny=1\r\n");
        QTest::newRow("CRLF used for new lines")
            << QByteArray("[x]\r\ny=1\r\n") << "2" << QByteArray("[x]\r\ny=1\r\n[Modem Port]\r\nModem=2\r\n");
        QTest::newRow("only the first section changed")
            << QByteArray("[Modem Port]\nModem=1\n[Modem Port]\nModem=1\n") << "3"
            << QByteArray("[Modem Port]\nModem=3\n[Modem Port]\nModem=1\n");
        QTest::newRow("bytes that are not UTF-8 kept")
            << QByteArray("; caf\xE9\n[Modem Port]\nModem=1\n") << "2"
            << QByteArray("; caf\xE9\n[Modem Port]\nModem=2\n");
    }
    void write()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        // The user's folder may not exist yet.
        const QString path = dir.filePath(QStringLiteral("Nurvane/Win.ini"));
        if (before != Absent)
            QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Nurvane")));
        put(path, before);
        WinIni ini(path);
        QVERIFY2(ini.write(QStringLiteral("Modem Port"), QStringLiteral("Modem"), value),
                 qPrintable(ini.errorString()));
        QCOMPARE(contents(path), after);
        QCOMPARE(ini.read(QStringLiteral("Modem Port"), QStringLiteral("Modem")), value);
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Win.ini")});
    }

    void write_replaces_the_file_in_one_step()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Win.ini"));
        put(path, "[Modem Port]\nModem=1\n");
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        WinIni ini(path);
        QVERIFY(ini.write(QStringLiteral("Modem Port"), QStringLiteral("Modem"), QStringLiteral("2")));
        // The old file was never truncated or rewritten in place: a reader
        // (or a crash) sees either the whole old text or the whole new one.
        QCOMPARE(old.readAll(), QByteArray("[Modem Port]\nModem=1\n"));
        QCOMPARE(contents(path), QByteArray("[Modem Port]\nModem=2\n"));
    }

    void write_failure_loses_nothing_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::newRow("folder is a regular file") << "blocked";
        QTest::newRow("Win.ini is a folder") << "folder";
        QTest::newRow("binary file") << "binary";
        QTest::newRow("value with a line break") << "newline";
    }
    void write_failure_loses_nothing()
    {
        QFETCH(QString, setup);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("Win.ini"));
        QString keep = path;
        QByteArray kept = "[Modem Port]\nModem=1\n";
        QString value = QStringLiteral("2");
        if (setup == u"blocked") {
            keep = dir.filePath(QStringLiteral("Nurvane"));
            kept = "not a folder";
            path = keep + QStringLiteral("/Win.ini");
        } else if (setup == u"folder") {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Win.ini")));
            keep = path + QStringLiteral("/inside");
            kept = "left alone";
        } else if (setup == u"binary") {
            kept = QByteArray("[Modem Port]\nModem=1\n\0\xFF", 23);
        } else {
            value = QStringLiteral("2\n[Evil]\nx=1");
        }
        put(keep, kept);

        WinIni ini(path);
        QVERIFY(!ini.write(QStringLiteral("Modem Port"), QStringLiteral("Modem"), value));
        QVERIFY(!ini.errorString().isEmpty());
        QCOMPARE(contents(keep), kept);
        if (setup != u"newline")
            QCOMPARE(ini.read(QStringLiteral("Modem Port"), QStringLiteral("Modem")), QString());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestProfile)
#include "tst_profile.moc"

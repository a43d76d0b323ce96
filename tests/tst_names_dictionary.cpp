// The name dictionary the program ships, as the origin filter offers it.
#include "data/referencedata.h"
#include "names/namespage.h"

#include <QSet>
#include <QtTest>

using namespace nurvane;

class TestNamesDictionary : public QObject {
    Q_OBJECT
    QList<NameRecord> names_;

private slots:
    void initTestCase()
    {
        const QString text = shippedNames();
        QVERIFY2(!text.isEmpty(), "the resource :/data/names.tsv is missing or empty");
        QList<int> bad;
        names_ = parseNames(text, &bad);
        QStringList numbers;
        for (int line : bad.mid(0, 20))
            numbers << QString::number(line);
        QVERIFY2(bad.isEmpty(), qPrintable(QStringLiteral("%1 lines not of the form Name, B|G|BG, Origin, Meaning: %2")
                                               .arg(bad.size())
                                               .arg(numbers.join(u", "))));
    }

    void holds_enough_names() { QVERIFY2(names_.size() >= 1500, qPrintable(QString::number(names_.size()))); }

    void every_field_is_filled_and_every_origin_known()
    {
        const QSet<QString> origins(NamesPage::Origins.cbegin(), NamesPage::Origins.cend());
        QStringList faults;
        for (const NameRecord &n : names_) {
            const QString row = n.name + u'\t' + n.origin + u'\t' + n.meaning;
            if (n.name.trimmed().isEmpty() || n.meaning.trimmed().isEmpty() || n.origin.isEmpty())
                faults << QStringLiteral("empty field: ") + row;
            else if (n.name != n.name.trimmed() || n.meaning != n.meaning.trimmed())
                faults << QStringLiteral("blank at an end: ") + row;
            if (!origins.contains(n.origin))
                faults << QStringLiteral("unknown origin: ") + row;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 20).join(u'\n')));
    }

    void no_row_twice()
    {
        QSet<QString> rows, nameAndOrigin;
        QStringList twice, sameNameAndOrigin;
        for (const NameRecord &n : names_) {
            const QString sex = QString::fromLatin1(n.boy ? "B" : "") + QString::fromLatin1(n.girl ? "G" : "");
            const QString row = QStringList{n.name, sex, n.origin, n.meaning}.join(u'\t');
            if (rows.contains(row))
                twice << row;
            rows.insert(row);
            // The same name twice in one origin's list, with two meanings.
            const QString key = n.name + u'\t' + n.origin;
            if (nameAndOrigin.contains(key))
                sameNameAndOrigin << key;
            nameAndOrigin.insert(key);
        }
        QVERIFY2(twice.isEmpty(), qPrintable(twice.mid(0, 20).join(u'\n')));
        QVERIFY2(sameNameAndOrigin.isEmpty(), qPrintable(sameNameAndOrigin.mid(0, 20).join(u'\n')));
    }

    void every_origin_has_boys_and_girls_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<int>("atLeast");
        for (const QString &o : NamesPage::Origins)
            // Aramaic has few names in use; it needs some of each.
            QTest::newRow(qPrintable(o)) << o << (o == u"Aramaic" ? 1 : 10);
    }
    void every_origin_has_boys_and_girls()
    {
        QFETCH(QString, origin);
        QFETCH(int, atLeast);
        int boys = 0, girls = 0;
        for (const NameRecord &n : names_) {
            if (n.origin != origin)
                continue;
            boys += n.boy;
            girls += n.girl;
        }
        QVERIFY2(boys >= atLeast, qPrintable(QStringLiteral("%1 boys' names").arg(boys)));
        QVERIFY2(girls >= atLeast, qPrintable(QStringLiteral("%1 girls' names").arg(girls)));
    }
};

QTEST_GUILESS_MAIN(TestNamesDictionary)
#include "tst_names_dictionary.moc"

// The order of the sorted lists, against its definition: texts compared
// without accents in folded case, the collator deciding between texts that
// are otherwise the same, and equal texts keeping the order they came in.
#include "ui/listorder.h"

#include <QCollator>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <numeric>

using namespace nurvane;

namespace {

QString definitionFolded(const QString &s)
{
    QString bare;
    for (QChar c : s.normalized(QString::NormalizationForm_D))
        if (!c.isMark())
            bare.append(c);
    return bare.toCaseFolded();
}

QList<qsizetype> definitionOrder(const QStringList &texts)
{
    QList<qsizetype> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    const QCollator collator{QLocale()};
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        if (const int c = definitionFolded(texts.at(a)).compare(definitionFolded(texts.at(b))))
            return c < 0;
        return collator.compare(texts.at(a), texts.at(b)) < 0;
    });
    return order;
}

} // namespace

class TestListOrder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void order_is_its_definition_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("case and accents") << QStringList{"eve", "Eve", "Ève", "EVE", "ève", "evE", "Eva", "éva"};
        QTest::newRow("long shared prefixes")
            << QStringList{"Abercrombie-Smith", "abercrombie-smith", "Abercrombie Smith", "Abercrombie-Smyth",
                           "Abercrombie", "ABERCROMBIE-SMITHE", "Abercrombie-Smïth"};
        QTest::newRow("blanks, punctuation, digits, empty")
            << QStringList{"", " ", "Van Dyke", "Vandyke", "van dyke", "O'Neil", "ONeil", "o'neil", "10 Downing",
                           "9 Elms", "", "_x", "[a]", "a"};
        QTest::newRow("beyond the first plane and other scripts")
            << QStringList{"Zoë 🌱", "Zoe 🌱", "Zoë", "Ωmega", "ωmega", "Łukasz", "Lukasz", "Straße", "STRASSE",
                           "Ærø", "aero", "İstanbul", "istanbul"};
        QTest::newRow("equal texts keep their places") << QStringList{"Ann", "ann", "Ann", "ANN", "ann", "Ann"};
        QRandomGenerator g(11);
        const QStringList parts = {"a", "A", "é", "É", "e", "ss", "ß", " ", "-", "z", "Z", "ö", "o", "O"};
        QStringList mixed;
        for (int i = 0; i < 3000; ++i) {
            QString s;
            for (int n = g.bounded(12); n >= 0; --n)
                s += parts.at(g.bounded(int(parts.size())));
            mixed << s;
        }
        QTest::newRow("3,000 random mixes") << mixed;
    }
    void order_is_its_definition()
    {
        QFETCH(QStringList, texts);
        const QList<qsizetype> order = definitionOrder(texts);
        QCOMPARE(ListOrder::order(texts), order);
        QStringList expected;
        for (qsizetype i : order)
            expected << texts.at(i);
        QCOMPARE(ListOrder::sorted(texts), expected);
        QStringList inPlace = texts;
        ListOrder::sortInPlace(inPlace);
        QCOMPARE(inPlace, expected);
    }
};

QTEST_MAIN(TestListOrder)
#include "tst_listorder.moc"

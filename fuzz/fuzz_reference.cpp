// The name dictionary and tips formats over any text: every line is either
// a name or reported, and what was read writes back and reads the same.
#include "data/referencedata.h"
#include "fuzz/fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    using namespace nurvane;
    const QString text = fuzzText(data, size);

    QList<int> bad;
    const QList<NameRecord> names = parseNames(text, &bad);
    qsizetype lines = 0;
    for (QStringView l : QStringView(text).tokenize(u'\n'))
        if (!(l.endsWith(u'\r') ? l.chopped(1) : l).isEmpty())
            ++lines;
    FUZZ_CHECK(names.size() + bad.size() == lines, text);

    // Each line ends in CR LF, so a field that ends in a CR keeps it.
    QString written;
    for (const NameRecord &n : names)
        written += QStringLiteral("%1\t%2\t%3\t%4\r\n")
                       .arg(n.name, QLatin1String(n.boy && n.girl ? "BG" : n.boy ? "B" : "G"), n.origin, n.meaning);
    QList<int> badAgain;
    const QList<NameRecord> again = parseNames(written, &badAgain);
    FUZZ_CHECK(badAgain.isEmpty() && again.size() == names.size(), written);
    for (qsizetype i = 0; i < names.size(); ++i)
        FUZZ_CHECK(again[i].name == names[i].name && again[i].boy == names[i].boy && again[i].girl == names[i].girl
                       && again[i].origin == names[i].origin && again[i].meaning == names[i].meaning,
                   names[i].name);

    const QList<TipRecord> tips = parseTips(text);
    for (const TipRecord &t : tips) {
        FUZZ_CHECK(t.title == t.title.trimmed(), t.title);
        FUZZ_CHECK(!t.text.startsWith(u'\n') && !t.text.endsWith(u'\n'), t.text);
    }
    return 0;
}

#include "data/referencedata.h"

#include "data/plannerdb.h"

#include <QFile>

#include <algorithm>

// The schema and reference data live in the static library's resources,
// which the linker keeps only when they are named.
static void initDataResources() { Q_INIT_RESOURCE(data); }

namespace nurvane {

void ensureReferenceResources()
{
    static const bool done = [] { initDataResources(); return true; }();
    (void)done;
}

namespace {

QString resourceText(const QString &name)
{
    ensureReferenceResources();
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

void trimBlankLines(QStringList &lines)
{
    while (!lines.isEmpty() && lines.first().trimmed().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
}

} // namespace

QList<TipRecord> parseTips(const QString &text)
{
    QList<TipRecord> tips;
    QStringList body;
    QString title;
    bool inRecord = false;
    const auto flush = [&] {
        if (!inRecord)
            return;
        trimBlankLines(body);
        tips.append({title, body.join(u'\n')});
        body.clear();
    };
    for (const QString &line : text.split(u'\n')) {
        QString l = line;
        if (l.endsWith(u'\r'))
            l.chop(1);
        if (l.startsWith(QStringLiteral("@@ "))) {
            flush();
            title = l.mid(3).trimmed();
            inRecord = true;
        } else if (inRecord) {
            body.append(l);
        }
    }
    flush();
    return tips;
}

QList<NameRecord> parseNames(const QString &text, QList<int> *bad)
{
    QList<NameRecord> names;
    names.reserve(text.count(u'\n') + 1);
    int lineNo = 0;
    // Views into the text: no copy of a line or a field is made on the way.
    for (QStringView l : QStringView(text).tokenize(u'\n')) {
        ++lineNo;
        if (l.endsWith(u'\r'))
            l.chop(1);
        if (l.isEmpty())
            continue;
        QStringView f[4];
        int n = 0;
        for (QStringView field : l.tokenize(u'\t')) {
            if (n == 4) {
                n = 5;
                break;
            }
            f[n++] = field;
        }
        const bool sexOk = n == 4 && (f[1] == u"B" || f[1] == u"G" || f[1] == u"BG");
        if (!sexOk) {
            if (bad)
                bad->append(lineNo);
            continue;
        }
        names.append({f[0].toString(), f[1].contains(u'B'), f[1].contains(u'G'), f[2].toString(), f[3].toString()});
    }
    return names;
}

QString shippedTips() { return resourceText(QStringLiteral(":/data/tips.txt")); }
QString shippedNames() { return resourceText(QStringLiteral(":/data/names.tsv")); }

namespace {

void appendJsonText(QString &out, const QString &text)
{
    const auto needsEscape = [](QChar c) { return c == u'"' || c == u'\\' || c.unicode() < 0x20; };
    out += u'"';
    // Runs with nothing to escape are copied whole.
    auto run = text.cbegin();
    for (auto at = std::find_if(run, text.cend(), needsEscape); at != text.cend();
         at = std::find_if(run, text.cend(), needsEscape)) {
        out += QStringView(run, at);
        if (at->unicode() < 0x20)
            out += QStringLiteral("\\u%1").arg(at->unicode(), 4, 16, QLatin1Char('0'));
        else
            (out += u'\\') += *at;
        run = at + 1;
    }
    out += QStringView(run, text.cend());
    out += u'"';
}

// All rows in one statement: they travel as one JSON array of arrays, which
// the engine unpacks itself. Binding values one at a time through the
// driver costs more than storing them.
void insertRows(PlannerDb &db, const QString &table, const QStringList &columns, const QString &rows)
{
    QStringList picks;
    for (int i = 0; i < columns.size(); ++i)
        picks << QStringLiteral("json_extract(value, '$[%1]')").arg(i);
    db.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM json_each(?)")
                   .arg(table, columns.join(QStringLiteral(", ")), picks.join(QStringLiteral(", "))),
               {rows});
}

} // namespace

void loadReferenceData(PlannerDb &db, const QList<TipRecord> &tips, const QList<NameRecord> &names)
{
    PlannerDb::Transaction t(db);
    QString rows = QStringLiteral("[");
    for (const TipRecord &tip : tips) {
        rows += rows.size() > 1 ? QStringLiteral(",[") : QStringLiteral("[");
        appendJsonText(rows, tip.title);
        rows += u',';
        appendJsonText(rows, tip.text);
        rows += u']';
    }
    rows += u']';
    insertRows(db, QStringLiteral("Tips"), {QStringLiteral("Tip"), QStringLiteral("TipNotes")}, rows);

    rows = QStringLiteral("[");
    rows.reserve(names.size() * 64);
    for (const NameRecord &n : names) {
        rows += rows.size() > 1 ? QStringLiteral(",[") : QStringLiteral("[");
        appendJsonText(rows, n.name);
        rows += n.boy ? QStringLiteral(",1") : QStringLiteral(",0");
        rows += n.girl ? QStringLiteral(",1,") : QStringLiteral(",0,");
        appendJsonText(rows, n.origin);
        rows += u',';
        appendJsonText(rows, n.meaning);
        rows += u']';
    }
    rows += u']';
    insertRows(db, QStringLiteral("Baby_Name"),
               {QStringLiteral("Name"), QStringLiteral("Boy"), QStringLiteral("Girl"), QStringLiteral("Origin"),
                QStringLiteral("Meaning")},
               rows);
    t.commit();
}

} // namespace nurvane

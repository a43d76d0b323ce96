#include "data/referencedata.h"

#include "data/plannerdb.h"

#include <QFile>
#include <QSqlQuery>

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
    int lineNo = 0;
    for (const QString &line : text.split(u'\n')) {
        ++lineNo;
        QString l = line;
        if (l.endsWith(u'\r'))
            l.chop(1);
        if (l.isEmpty())
            continue;
        const QStringList f = l.split(u'\t');
        const bool sexOk = f.size() == 4 && (f[1] == u"B" || f[1] == u"G" || f[1] == u"BG");
        if (!sexOk) {
            if (bad)
                bad->append(lineNo);
            continue;
        }
        names.append({f[0], f[1].contains(u'B'), f[1].contains(u'G'), f[2], f[3]});
    }
    return names;
}

QString shippedTips() { return resourceText(QStringLiteral(":/data/tips.txt")); }
QString shippedNames() { return resourceText(QStringLiteral(":/data/names.tsv")); }

void loadReferenceData(PlannerDb &db, const QList<TipRecord> &tips, const QList<NameRecord> &names)
{
    PlannerDb::Transaction t(db);
    QSqlQuery q(db.database());
    q.prepare(QStringLiteral("INSERT INTO Tips (Tip, TipNotes) VALUES (?, ?)"));
    for (const TipRecord &tip : tips) {
        q.addBindValue(tip.title);
        q.addBindValue(tip.text);
        if (!q.exec())
            throw PlannerDb::errorFrom(q.lastError(), db.path());
    }
    q.prepare(QStringLiteral("INSERT INTO Baby_Name (Name, Boy, Girl, Origin, Meaning) VALUES (?, ?, ?, ?, ?)"));
    for (const NameRecord &n : names) {
        q.addBindValue(n.name);
        q.addBindValue(n.boy ? 1 : 0);
        q.addBindValue(n.girl ? 1 : 0);
        q.addBindValue(n.origin);
        q.addBindValue(n.meaning);
        if (!q.exec())
            throw PlannerDb::errorFrom(q.lastError(), db.path());
    }
    t.commit();
}

} // namespace nurvane

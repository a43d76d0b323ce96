#pragma once
#include <QList>
#include <QString>

namespace nurvane {

class PlannerDb;

struct TipRecord {
    QString title;
    QString text;
};

struct NameRecord {
    QString name;
    bool boy = false;
    bool girl = false;
    QString origin;
    QString meaning;
};

// Records start with a line "@@ Title"; the body runs to the next one.
QList<TipRecord> parseTips(const QString &text);
// One name a line: Name, B|G|BG, Origin, Meaning, separated by tabs. Lines
// that do not have that shape are reported in `bad` (1-based numbers).
QList<NameRecord> parseNames(const QString &text, QList<int> *bad = nullptr);

// Makes the shipped resources (schema, tips, names) reachable.
void ensureReferenceResources();

// The shipped tips, page instructions and name dictionary.
QString shippedTips();
QString shippedNames();

// Fills a newly created planner database with the shipped reference rows.
void loadReferenceData(PlannerDb &db, const QList<TipRecord> &tips, const QList<NameRecord> &names);

} // namespace nurvane

#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QListWidget;
class QListWidgetItem;
class QObject;

namespace nurvane {

// The list of keys on a record page (appointments, guests, wish-list items).
// A line starts with its record's key; the program changes the list without
// the page ever seeing those changes as a click on a line.

// The key of a list line: its text before the first blank (all of it when
// it has none).
QString keyOfLine(const QString &line);

// A line whose row travels with it: the text is for display only, and the
// key (a row id or a stored value) finds the row again.
struct KeyedLine {
    QString text;
    QVariant key;
};

// Adds the lines at the end, in their order, in one step.
void appendLines(QListWidget *list, const QStringList &lines);
void appendLines(QListWidget *list, const QList<KeyedLine> &lines);
// Empties the list and fills it with the lines; no line is selected after.
void replaceLines(QListWidget *list, const QStringList &lines);
void replaceLines(QListWidget *list, const QList<KeyedLine> &lines);

// The key a keyed line carries; invalid for none.
QVariant lineKey(const QListWidgetItem *line);
// Removes one line; the others stay as they are and none is selected.
void removeLine(QListWidget *list, QListWidgetItem *line);
// Leaves no line selected (as a new record starts); this is no click.
void selectNoLine(QListWidget *list);

// The selected line, or none.
QListWidgetItem *selectedLine(const QListWidget *list);

// Runs `onClick` whenever the user picks a line: a mouse press on a line
// (the one already highlighted too) or a selection with the keys. The
// list's own changes of selection (while being filled, or after a line is
// removed) do not count.
void onLineClicked(QListWidget *list, QObject *receiver, std::function<void()> onClick);

} // namespace nurvane

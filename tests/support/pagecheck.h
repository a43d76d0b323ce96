#pragma once
#include <QRect>
#include <QString>
#include <QStringList>

class QListWidget;
class QWidget;

namespace nurvane {
class PlannerDb;
}

namespace nurvane::test {

// Page layout tables: each row a control's object name, its caption and
// its box in twips.
void addLayoutColumns();
void addLayoutRow(const char *name, const char *caption, QRect twipsBox);
// The caption a user or a screen reader meets: a button's or a label's
// text (rich text as plain text), a field's accessible name.
QString captionOf(const QWidget *w);

// The controls Tab can reach on a page as it is shown: an editable
// drop-down counts once, not its typing part.
QList<QWidget *> tabStops(QWidget *page);

// The texts of a list's lines, top to bottom.
QStringList lineTexts(const QListWidget *list);
// Picks a line with the mouse, as a user does; false when there is none.
bool clickLine(QListWidget *list, int row);

// Every row a query returns, as it lies in the file: its columns joined by
// "|", a missing value as "<null>".
QStringList storedRows(const PlannerDb &db, const QString &sql);

} // namespace nurvane::test

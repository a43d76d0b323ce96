#include "appointments/recordlist.h"

#include <QListWidget>
#include <QSignalBlocker>

namespace nurvane {

QString keyOfLine(const QString &line)
{
    const qsizetype blank = line.indexOf(u' ');
    return blank < 0 ? line : line.left(blank);
}

void appendLines(QListWidget *list, const QStringList &lines)
{
    const QSignalBlocker quiet(list);
    list->addItems(lines);
}

void replaceLines(QListWidget *list, const QStringList &lines)
{
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(lines);
}

void removeLine(QListWidget *list, QListWidgetItem *line)
{
    if (!line)
        return;
    const QSignalBlocker quiet(list);
    // A single-selection view selects a neighbour of a removed current line;
    // the user picked none.
    delete list->takeItem(list->row(line));
    list->clearSelection();
    list->setCurrentItem(nullptr);
}

QListWidgetItem *selectedLine(const QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void onLineClicked(QListWidget *list, QObject *receiver, std::function<void()> onClick)
{
    // Selection, not the current row: a list that receives the focus makes
    // its first line current without anyone picking it.
    QObject::connect(list, &QListWidget::itemSelectionChanged, receiver, [list, onClick] {
        if (selectedLine(list))
            onClick();
    });
}

} // namespace nurvane

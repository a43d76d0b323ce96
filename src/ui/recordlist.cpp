#include "ui/recordlist.h"

#include <QEvent>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTimer>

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

namespace {
void addKeyed(QListWidget *list, const QList<KeyedLine> &lines)
{
    for (const KeyedLine &l : lines) {
        auto *item = new QListWidgetItem(l.text);
        item->setData(Qt::UserRole, l.key);
        list->addItem(item);
    }
}
} // namespace

void appendLines(QListWidget *list, const QList<KeyedLine> &lines)
{
    const QSignalBlocker quiet(list);
    addKeyed(list, lines);
}

void replaceLines(QListWidget *list, const QList<KeyedLine> &lines)
{
    const QSignalBlocker quiet(list);
    list->clear();
    addKeyed(list, lines);
}

QVariant lineKey(const QListWidgetItem *line)
{
    return line ? line->data(Qt::UserRole) : QVariant();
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

namespace {

// A view makes its first line current when it receives the focus with none
// picked, and the first arrow key would then move past that line.
class NoLineOnFocus : public QObject {
public:
    explicit NoLineOnFocus(QListWidget *list) : QObject(list), list_(list) { list->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, list_, [list = list_] {
                if (selectedLine(list) || !list->currentItem())
                    return;
                const QSignalBlocker quiet(list);
                list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
            });
        return QObject::eventFilter(watched, event);
    }

private:
    QListWidget *list_;
};

} // namespace

void onLineClicked(QListWidget *list, QObject *receiver, std::function<void()> onClick)
{
    new NoLineOnFocus(list);
    // Selection, not the current row: a list that receives the focus makes
    // its first line current without anyone picking it.
    QObject::connect(list, &QListWidget::itemSelectionChanged, receiver, [list, onClick] {
        if (selectedLine(list))
            onClick();
    });
}

} // namespace nurvane

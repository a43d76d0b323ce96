#include "ui/recordlist.h"

#include <QEvent>
#include <QListWidget>
#include <QMouseEvent>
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
    // All lines in one insertion, then their keys. A key is no part of what
    // the list shows, so nobody is told of it line by line.
    const int first = list->count();
    QStringList texts;
    texts.reserve(lines.size());
    for (const KeyedLine &l : lines)
        texts.append(l.text);
    list->addItems(texts);
    const QSignalBlocker quiet(list->model());
    for (int i = 0; i < lines.size(); ++i)
        list->item(first + i)->setData(Qt::UserRole, lines.at(i).key);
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
    selectNoLine(list);
}

void selectNoLine(QListWidget *list)
{
    const QSignalBlocker quiet(list);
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
// picked, and the first arrow key would then move past that line. It also
// tells of no press on the line already selected, which changes no
// selection; the press is noted here before the view sees it.
class LineWatch : public QObject {
public:
    explicit LineWatch(QListWidget *list) : QObject(list), list_(list), viewport_(list->viewport())
    {
        list->installEventFilter(this);
        viewport_->installEventFilter(this);
    }
    // The line under the last mouse press was already selected.
    bool pressOnSelected = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The viewport is compared by its address: it also sees events while
        // the list is being destroyed.
        if (watched == viewport_ && event->type() == QEvent::MouseButtonPress) {
            const QListWidgetItem *line = list_->itemAt(static_cast<QMouseEvent *>(event)->position().toPoint());
            pressOnSelected = line && line->isSelected();
        }
        if (watched == list_ && event->type() == QEvent::FocusIn)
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
    QObject *viewport_;
};

} // namespace

void onLineClicked(QListWidget *list, QObject *receiver, std::function<void()> onClick)
{
    auto *watch = new LineWatch(list);
    // Selection, not the current row: a list that receives the focus makes
    // its first line current without anyone picking it.
    QObject::connect(list, &QListWidget::itemSelectionChanged, receiver, [list, onClick] {
        if (selectedLine(list))
            onClick();
    });
    QObject::connect(list, &QListWidget::itemPressed, receiver, [list, watch, onClick](QListWidgetItem *line) {
        if (watch->pressOnSelected && line->isSelected() && line == selectedLine(list))
            onClick();
        watch->pressOnSelected = false;
    });
}

} // namespace nurvane

#pragma once
#include "timers/timerrules.h"
#include "ui/pagecontext.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace nurvane {

class DbError;

// What the contraction timer and the kick counter share: a window of its own
// beside the main window, large controls, a ticker for the running time,
// Space and Enter for the main action, and changes stored one by one.
class TimerWindow : public QWidget {
    Q_OBJECT
public:
    TimerWindow(PageContext &ctx, const char *name, const QString &title);

    // Shows what the planner holds now. A failure to read is told when
    // `tell` is set; the window then keeps what it showed.
    void reload(bool tell = true);
    // The planner changed: shown again unless this window made the change.
    void plannerChanged();

signals:
    // A screen reader has been told of the value's new text.
    void announced(QLabel *value);

protected:
    // Reads the window's rows and shows them; throws DbError.
    virtual void load() = 0;
    // What Space and Enter do where no other button has the focus.
    virtual void mainAction() = 0;
    // The ticker's step; how long until the next one (ms).
    virtual int ticked() = 0;
    // Where the keyboard starts when the window comes up.
    virtual QWidget *startingFocus() const = 0;

    // Runs one change to the planner. On failure the user is told
    // `notStored` and why, and the window shows what is stored.
    bool store(const QString &notStored, const std::function<void()> &change);
    // The same for a change to the row `id`, which is `newestId`, the newest
    // the window shows. `change` is false when the row had ended or gone
    // meanwhile; then, too, the window shows what is stored, and this is false.
    bool storeOnNewest(const QString &notStored, qint64 id, qint64 newestId, const std::function<bool()> &change);
    // The moment to store for an event now (see nextStamp); remembered as
    // this run's latest once `stamped` is called with it.
    QDateTime stampNow(const QDateTime &latestStored) const;
    void stamped(const QDateTime &moment);
    QDateTime wallNow() const;
    qint64 monotonicNow() const;
    // Keeps the window from getting too small for its wrapped texts; run
    // when they change.
    void fitTexts();
    // The newest row, while it has not ended, is the one being timed; one
    // this window already times keeps its monotonic measure.
    template <class Row>
    void followNewest(RunningSpan &running, const QList<Row> &newestFirst) const
    {
        if (newestFirst.isEmpty() || !newestFirst.first().running())
            running = {};
        else if (const Row &r = newestFirst.first(); !running.isValid() || running.id() != r.id)
            running = RunningSpan::resumed(r.id, r.start, wallNow(), monotonicNow());
    }
    // Starts the ticker again at once (after a user's action).
    void tickSoon();

    PageContext &ctx_;

    // Builders for the controls both windows use.
    QPushButton *button(const char *name, const QString &caption, double scale = 1);
    QLabel *label(const char *name, const QString &text, double scale = 1);
    // A value a screen reader hears as "caption value" when asked, and is
    // told of only when `announce` is called, not at every tick.
    QLabel *valueLabel(const char *name, const QString &caption, double scale);
    void announce(QLabel *value);
    static void setValueCaption(QLabel *value, const QString &caption);
    // A list of columns, reached by the keyboard through `caption`.
    QTreeWidget *list(const char *name, QLabel *caption, const QStringList &headers);

    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    QString reason(const DbError &e) const;
    void tick();

    QTimer ticker_;
    std::optional<Stamp> lastStamp_;
    bool sized_ = false;
};

// One line of a list, with the row's id in its first column.
QTreeWidgetItem *listLine(const QStringList &texts, qint64 id);
qint64 lineId(const QTreeWidgetItem *line);

// A stored moment as a list shows it: local time, with the local date in
// front when it is not `today`.
QString momentText(const QDateTime &utc, const QDate &today);

} // namespace nurvane

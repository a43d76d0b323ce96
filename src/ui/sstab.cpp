#include "ui/sstab.h"

#include "ui/accessibility.h"
#include "ui/widgets.h"

#include <QKeyEvent>
#include <QShortcut>

namespace nurvane {

SSTab::SSTab(const QStringList &captions, QSize size, int pageAreaHeight, QWidget *parent)
    : QWidget(parent), stack_(new QStackedWidget(this)), group_(new QButtonGroup(this))
{
    setFixedSize(size);
    stack_->setGeometry(0, 0, size.width(), pageAreaHeight);
    stack_->setFrameStyle(QFrame::Box | QFrame::Raised);
    // The tabs sit in a row of their own, which a screen reader is told is
    // the page tab list.
    auto *tabRow = new QWidget(this);
    tabRow->setObjectName(QStringLiteral("SSTab1Tabs"));
    tabRow->setGeometry(0, pageAreaHeight, size.width(), size.height() - pageAreaHeight);
    const int rows = 2, perRow = (captions.size() + 1) / rows;
    const int tabHeight = (size.height() - pageAreaHeight) / rows;
    const int tabWidth = size.width() / perRow;
    for (int i = 0; i < captions.size(); ++i) {
        const QString plain = plainCaption(captions[i]);
        auto *page = new QWidget;
        page->setAccessibleName(plain);
        stack_->addWidget(page);
        pages_ << page;

        auto *tab = new QToolButton(tabRow);
        tab->setText(captions[i]);
        tab->setCheckable(true);
        tab->setAutoRaise(false);
        tab->setFocusPolicy(Qt::TabFocus);
        tab->setAccessibleName(plain);
        const int row = i / perRow, col = i % perRow;
        const int w = col == perRow - 1 ? size.width() - col * tabWidth : tabWidth;
        tab->setGeometry(col * tabWidth, row * tabHeight, w, tabHeight);
        group_->addButton(tab, i);
        pressOnEnter(tab);
        tab->installEventFilter(this);
        // The page in front is told by its tab's bold caption.
        connect(tab, &QToolButton::toggled, tab, [tab](bool on) {
            QFont f = tab->font();
            f.setBold(on);
            tab->setFont(f);
        });
        tabs_ << tab;
    }
    announceAsPageTabs(tabRow, group_->buttons());
    connect(group_, &QButtonGroup::idClicked, this, &SSTab::setCurrentIndex);
    // Keyboard users switch pages as in any tabbed window, from anywhere in
    // it. Shift+Tab is written with Tab: X11 reports Ctrl+Shift+Tab as
    // Shift+Backtab, which a Backtab sequence does not match.
    const std::pair<QKeyCombination, int> steps[] = {
        {Qt::CTRL | Qt::Key_Tab, 1},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1},
        {Qt::CTRL | Qt::Key_PageDown, 1},
        {Qt::CTRL | Qt::Key_PageUp, -1},
    };
    for (const auto &[keys, delta] : steps) {
        auto *shortcut = new QShortcut(QKeySequence(keys), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, delta = delta] { stepPage(delta); });
    }
    if (!tabs_.isEmpty())
        tabs_.first()->setChecked(true);
}

QWidget *SSTab::page(int index) const { return pages_.value(index); }

void SSTab::stepPage(int delta)
{
    const int n = count();
    setCurrentIndex(((currentIndex() + delta) % n + n) % n);
    if (QWidget *first = firstControl(currentIndex()))
        first->setFocus(Qt::ShortcutFocusReason);
}

QWidget *SSTab::firstControl(int index) const
{
    QWidget *page = pages_.value(index);
    if (!page)
        return nullptr;
    // The focus chain runs through the whole window; a page built late sits
    // at its end.
    for (QWidget *w = page->nextInFocusChain(); w != page; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
            && w->isVisibleTo(page))
            return w;
    return nullptr;
}

bool SSTab::eventFilter(QObject *watched, QEvent *event)
{
    const int from = tabs_.indexOf(static_cast<QToolButton *>(watched));
    if (event->type() != QEvent::KeyPress || from < 0)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    // Along the tabs, whichever has the focus, wrapping round; up and down
    // cross to the other row of three.
    const int n = count(), perRow = (n + 1) / 2;
    int to;
    switch (key->key()) {
    case Qt::Key_Left: to = (from + n - 1) % n; break;
    case Qt::Key_Right: to = (from + 1) % n; break;
    case Qt::Key_Up:
    case Qt::Key_Down: to = (from + perRow) % n; break;
    case Qt::Key_Home: to = 0; break;
    case Qt::Key_End: to = n - 1; break;
    default: return false;
    }
    setCurrentIndex(to);
    tabs_[to]->setFocus(Qt::TabFocusReason);
    return true;
}

int SSTab::currentIndex() const { return stack_->currentIndex(); }

void SSTab::setCurrentIndex(int index)
{
    if (index < 0 || index >= pages_.size())
        return;
    tabs_[index]->setChecked(true);
    if (index == stack_->currentIndex())
        return;
    stack_->setCurrentIndex(index);
    emit currentChanged(index);
}

} // namespace nurvane

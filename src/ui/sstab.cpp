#include "ui/sstab.h"

#include "ui/accessibility.h"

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
    // Keyboard users switch pages as in any tabbed window.
    auto *next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    next->setContext(Qt::WindowShortcut);
    connect(next, &QShortcut::activated, this, [this] { setCurrentIndex((currentIndex() + 1) % count()); });
    // Written with Tab: X11 reports Ctrl+Shift+Tab as Shift+Backtab, which a
    // Backtab sequence does not match.
    auto *prev = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), this);
    prev->setContext(Qt::WindowShortcut);
    connect(prev, &QShortcut::activated, this,
            [this] { setCurrentIndex((currentIndex() + count() - 1) % count()); });
    if (!tabs_.isEmpty())
        tabs_.first()->setChecked(true);
}

QWidget *SSTab::page(int index) const { return pages_.value(index); }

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

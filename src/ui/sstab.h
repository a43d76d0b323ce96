#pragma once
#include <QButtonGroup>
#include <QList>
#include <QStackedWidget>
#include <QToolButton>
#include <QWidget>

namespace nurvane {

// A six-page tab control with its tabs in two rows of three along the
// bottom edge (QTabWidget has no two-row mode). Page contents are placed
// relative to the control's top left corner.
class SSTab : public QWidget {
    Q_OBJECT
public:
    // captions as stored: "&&" shows as "&"
    SSTab(const QStringList &captions, QSize size, int pageAreaHeight, QWidget *parent = nullptr);
    QWidget *page(int index) const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    int count() const { return pages_.size(); }
    QToolButton *tabButton(int index) const { return tabs_.value(index); }
    // Brings the page `delta` steps on (wrapping round) to the front and
    // gives the keyboard to its first control.
    void stepPage(int delta);
    // The control Tab reaches first on a page, if any.
    QWidget *firstControl(int index) const;
signals:
    // Raised whenever another page comes to the front.
    void currentChanged(int index);
protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
private:
    QStackedWidget *stack_;
    QButtonGroup *group_;
    QList<QWidget *> pages_;
    QList<QToolButton *> tabs_;
};

} // namespace nurvane

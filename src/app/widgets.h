#pragma once
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>

namespace nurvane {

// A label that reacts to a click, as the calendar values and the weight-gain
// percentage do.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();
protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            emit clicked();
        QLabel::mouseReleaseEvent(e);
    }
};

// A plain rectangle framing a group of fields; it never takes a click.
class RectShape : public QFrame {
    Q_OBJECT
public:
    explicit RectShape(QWidget *parent) : QFrame(parent)
    {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
};

} // namespace nurvane

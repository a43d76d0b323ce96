#include "app/firstpaint.h"

#include <QMetaObject>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace nurvane {

namespace {
class FirstPaint : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Queued: the children are painted and the window flushed first.
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::fputs("painted\n", stdout);
                    std::fflush(stdout);
                    // Nothing is open for writing at this point; ending here
                    // keeps the measured process to its start-up alone.
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, e);
    }

private:
    bool seen_ = false;
};
} // namespace

void reportFirstPaint(QWidget *window)
{
    if (qEnvironmentVariableIsSet("NURVANE_REPORT_FIRST_PAINT"))
        window->installEventFilter(new FirstPaint(window));
}

} // namespace nurvane

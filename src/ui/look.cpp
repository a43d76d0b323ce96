#include "ui/look.h"

#include <QApplication>
#include <QFontDatabase>
#include <QScreen>
#include <QWidget>

namespace nurvane {

void applyNurvaneLook(QApplication &app)
{
    QFont font = app.font();
    // Liberation Sans keeps the metrics the fixed layout was drawn for.
    if (QFontDatabase::families().contains(QStringLiteral("Liberation Sans")))
        font.setFamily(QStringLiteral("Liberation Sans"));
    font.setPointSize(8);
    app.setFont(font);
}

QFont arialFont(QFont font)
{
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        const QString twin = QStringLiteral("Liberation Sans");
        return installed.contains(QStringLiteral("Arial")) || !installed.contains(twin) ? QStringLiteral("Arial") : twin;
    }();
    font.setFamily(family);
    return font;
}

void centreOnScreen(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->geometry();
    const QSize outer = window->frameGeometry().size();
    window->move(s.left() + (s.width() - outer.width()) / 2, s.top() + (s.height() - outer.height()) / 2);
}

} // namespace nurvane

// What the export tests share: choosing an item of File > Export with the
// keyboard, and looking at what was left in a folder.
#pragma once
#include "app/frmbaby.h"
#include "support/testenv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QtTest>

namespace nurvane::test {

inline QMenu *openPopup()
{
    QCoreApplication::processEvents();
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

// Alt+F, E, then the item's mnemonic, as a user picks it; false (with a
// warning) when a menu did not open on the way.
inline bool chooseExport(FrmBaby &w, Qt::Key mnemonic)
{
    if (!w.isVisible()) {
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            return false;
    }
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_F, Qt::AltModifier);
    QMenu *file = openPopup();
    if (!file || file->objectName() != u"FileMnu") {
        qWarning("Alt+F did not open the File menu");
        return false;
    }
    QTest::keyClick(file, Qt::Key_E);
    QMenu *exports = openPopup();
    if (!exports || exports->objectName() != u"ExportMnu") {
        qWarning("E did not open the Export menu");
        return false;
    }
    QTest::keyClick(exports, mnemonic);
    QCoreApplication::processEvents();
    if (QApplication::activePopupWidget()) {
        qWarning("a menu stayed open");
        return false;
    }
    return true;
}

// Everything in `folder`, to see that no partial file was left behind.
inline QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

inline QByteArray contentsOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace nurvane::test

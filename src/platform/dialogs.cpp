#include "platform/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

namespace nurvane {

QString quotedForMessage(const QString &text)
{
    constexpr qsizetype Shown = 60;
    if (text.size() <= Shown)
        return text;
    qsizetype cut = Shown;
    // Never split a surrogate pair.
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QChar(0x2026);
}

QString askFileToWrite(Dialogs &dialogs, const QString &caption, const QString &suggested, const QString &filter,
                       const QString &suffix)
{
    QString proposed = suggested;
    for (;;) {
        QString chosen = dialogs.saveFileName(caption, proposed, filter);
        if (chosen.isEmpty())
            return {};
        if (!suffix.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
            chosen += suffix;
        if (!QFileInfo::exists(chosen))
            return chosen;
        if (dialogs.question(QStringLiteral("\"%1\" already exists. Do you want to replace it?")
                                 .arg(QDir::toNativeSeparators(chosen))))
            return chosen;
        proposed = chosen;
    }
}

namespace {

// Messages quote what the user typed; a name that looks like markup is
// still shown as typed.
int runBox(const QString &text, MsgIcon icon, const QString &title, QMessageBox::StandardButtons buttons,
           QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Stop: box.setIcon(QMessageBox::Critical); break;
    }
    box.setStandardButtons(buttons);
    box.setDefaultButton(defaultButton);
    // A message must be readable even while the busy pointer is up.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int answer = box.exec();
    if (busy)
        QApplication::restoreOverrideCursor();
    return answer;
}

} // namespace

void QtDialogs::message(const QString &text, MsgIcon icon, const QString &title)
{
    runBox(text, icon, title, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtDialogs::question(const QString &text, MsgIcon icon, const QString &title)
{
    return runBox(text, icon, title, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

QString QtDialogs::saveFileName(const QString &caption, const QString &suggested, const QString &filter)
{
    // The replace question is asked by askFileToWrite, the same way
    // everywhere.
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, suggested, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString QtDialogs::openFileName(const QString &caption, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder, filter);
}

QString QtDialogs::inputBox(const QString &prompt, const QString &title, const QString &defaultAnswer)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                                 QLineEdit::Normal, defaultAnswer, &ok);
    return ok ? answer : QString();
}

void QtDialogs::beep() { QApplication::beep(); }

void QtDialogs::setBusy(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace nurvane

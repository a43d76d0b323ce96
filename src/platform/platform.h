#pragma once
#include <QString>
#include <functional>
#include <memory>

namespace nurvane {

class Dialogs;
class Clock;
class TextPrinter;
class SerialLine;
class ProfileFile;

// Everything the program reaches outside itself, handed to FrmBaby by main()
// or by a test.
struct Platform {
    Dialogs *dialogs = nullptr;
    Clock *clock = nullptr;
    SerialLine *serial = nullptr;
    ProfileFile *profile = nullptr;
    // A fresh printer object for each print job.
    std::function<std::unique_ptr<TextPrinter>()> printer;
    // The program's own folder; the planner database lives there when it can.
    QString programFolder;
    // Fallback when programFolder cannot be written.
    QString userDataFolder;
    std::function<bool(const QString &folder)> folderWritable;
    // Where files the user saves (exports, backups) are suggested.
    QString documentsFolder;
    // Opens the planner database without write access (for tests of a
    // read-only file; root ignores file modes).
    bool readOnlyDatabase = false;
    // How long a planner database held by another program is waited for.
    int databaseBusyTimeoutMs = 3000;
};

} // namespace nurvane

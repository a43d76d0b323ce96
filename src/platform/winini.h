#pragma once
#include "platform/profilefile.h"

#include <memory>

namespace nurvane {

// An initialisation file read the way the Windows profile service reads it:
// section and key in any letter case, blanks around the value ignored, at
// most 19 characters taken. A write changes only the one key's line and
// replaces the file in one step, so no other line is ever lost.
class WinIni : public ProfileFile {
public:
    explicit WinIni(QString path);
    QString read(const QString &section, const QString &key) const override;
    bool write(const QString &section, const QString &key, const QString &value) override;
    QString errorString() const override { return error_; }
    const QString &path() const { return path_; }

    static constexpr int MaxValueLength = 19;

private:
    QString path_;
    QString error_;
};

// ~/.config/Nurvane/Win.ini (the configuration folder of the platform).
QString userWinIniPath();
std::unique_ptr<ProfileFile> makeUserWinIni();

} // namespace nurvane

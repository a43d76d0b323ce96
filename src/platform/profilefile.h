#pragma once
#include <QString>

namespace nurvane {

// One key of one section of the initialisation file "Win.ini".
class ProfileFile {
public:
    virtual ~ProfileFile() = default;
    // Empty when the file, section or key is absent or the file cannot be read.
    virtual QString read(const QString &section, const QString &key) const = 0;
    virtual bool write(const QString &section, const QString &key, const QString &value) = 0;
    // Why the last write failed, as a sentence for the user.
    virtual QString errorString() const { return {}; }
};

} // namespace nurvane

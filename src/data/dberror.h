#pragma once
#include <QString>
#include <stdexcept>

namespace nurvane {

// Engine error numbers the pages tell apart.
enum DbErrorNumber {
    ErrKeyEmpty = 3058,
    ErrConversion = 3421,
    ErrDuplicateKey = 3022,
    ErrReadOnly = 3027,
    ErrLocked = 3260,
    ErrOther = 3000,
};

class DbError : public std::runtime_error {
public:
    DbError(int number, const QString &text)
        : std::runtime_error(text.toStdString()), number_(number), text_(text) {}
    int number() const { return number_; }
    const QString &text() const { return text_; }
private:
    int number_;
    QString text_;
};

// The planner database cannot be used at all; the text says which file and
// why, in plain words.
class DbOpenError : public std::runtime_error {
public:
    explicit DbOpenError(const QString &text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString &text() const { return text_; }
private:
    QString text_;
};

} // namespace nurvane

#pragma once

#include <utility>

#include <QString>

namespace kalvor {

// What a step of the data layer did: it succeeded, or it failed and says why in SQLite's words
// or the program's. Every step that can fail returns one; nothing is kept for asking later.
class [[nodiscard]] DataResult
{
public:
    static DataResult success() { return DataResult(); }
    static DataResult failure(QString why) { return DataResult(std::move(why), true); }

    bool ok() const { return !m_failed; }
    const QString &error() const { return m_error; }

private:
    DataResult() = default;
    DataResult(QString why, bool failed) : m_error(std::move(why)), m_failed(failed) {}

    QString m_error;
    bool m_failed = false;
};

// A step that gives something: the value, or the failure that stands in its place.
template <typename T> class [[nodiscard]] DataValue
{
public:
    DataValue(T value) : m_value(std::move(value)), m_result(DataResult::success()) {}
    DataValue(DataResult failure) : m_result(std::move(failure)) {}

    bool ok() const { return m_result.ok(); }
    const DataResult &result() const { return m_result; }
    T &value() { return m_value; }

private:
    T m_value{};
    DataResult m_result;
};

} // namespace kalvor

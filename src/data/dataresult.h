#pragma once

#include <optional>
#include <utility>

#include <QString>

#include "core/text/catalogue.h"

namespace kalvor {

// What a step of the data layer did: it succeeded, or it failed and says why in SQLite's words
// or the program's. Every step that can fail returns one; nothing is kept for asking later.
class [[nodiscard]] DataResult
{
public:
    static DataResult success() { return DataResult(); }
    static DataResult failure(QString why) { return DataResult(std::move(why), true); }
    // The program's own words, read in the user's language; what they name (%1) is the error.
    static DataResult failure(TextId why, QString detail = {})
    {
        DataResult result(std::move(detail), true);
        result.m_reason = why;
        return result;
    }

    bool ok() const { return !m_failed; }
    const QString &error() const { return m_error; }
    // The explanation in a language: the program's words where it gave them, else the error.
    QString explanation(Language language) const
    {
        if (!m_reason)
            return m_error;
        const std::string_view text = textOf(*m_reason, language);
        const QString words = QString::fromUtf8(text.data(), qsizetype(text.size()));
        return m_error.isEmpty() ? words : words.arg(m_error);
    }

private:
    DataResult() = default;
    DataResult(QString why, bool failed) : m_error(std::move(why)), m_failed(failed) {}

    QString m_error;
    std::optional<TextId> m_reason;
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

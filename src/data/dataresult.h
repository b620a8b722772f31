#pragma once

#include <optional>
#include <utility>

#include <QString>
#include <QStringList>

#include "core/text/catalogue.h"

namespace kalvor {

// What a step of the data layer did: it succeeded, or it failed and says why in SQLite's words
// or the program's (an id, read in the reader's language). Every step that can fail returns one;
// nothing is kept for asking later.
class [[nodiscard]] DataResult
{
public:
    static DataResult success() { return DataResult(); }
    static DataResult failure(QString why) { return DataResult(std::move(why), true); }
    // The program's own words, read in the user's language; what they name (%1, %2, ...) are
    // the fillings, kept as they are: a table, a column, a number, what SQLite said.
    static DataResult failure(TextId why, QStringList fillings = {})
    {
        DataResult result(QString(), true);
        result.m_reason = why;
        result.m_fillings = std::move(fillings);
        return result;
    }
    static DataResult failure(TextId why, const QString &detail)
    {
        return failure(why, detail.isEmpty() ? QStringList() : QStringList{detail});
    }

    bool ok() const { return !m_failed; }
    // The explanation in English, for logs and the command line.
    QString error() const { return explanation(Language::English); }
    // The explanation in a language: the program's words where it gave them, else the error.
    QString explanation(Language language) const
    {
        if (!m_reason)
            return m_error;
        const std::string_view text = textOf(*m_reason, language);
        // In one pass, so that a filling that holds "%2" itself stays as it is.
        QString words;
        for (size_t i = 0; i < text.size(); ++i) {
            const size_t number = i + 1 < text.size() ? size_t(text[i + 1] - '1') : 9;
            if (text[i] == '%' && number < 9 && number < size_t(m_fillings.size())) {
                words += m_fillings[qsizetype(number)];
                ++i;
                continue;
            }
            size_t end = i + 1;
            while (end < text.size() && text[end] != '%')
                ++end;
            words += QString::fromUtf8(text.data() + i, qsizetype(end - i));
            i = end - 1;
        }
        return words;
    }

private:
    DataResult() = default;
    DataResult(QString why, bool failed) : m_error(std::move(why)), m_failed(failed) {}

    QString m_error;
    std::optional<TextId> m_reason;
    QStringList m_fillings;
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

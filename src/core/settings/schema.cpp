/*
 * Finds settings columns by name and builds the factory settings as the editors show them. Both
 * walk kSettingsColumns in table order, so an index found here can be used as a SettingsColumn
 * value.
 */
#include "schema.h"

#include "core/numbers/numbertext.h"

namespace kalvor {

namespace {

// Folds only ASCII A to Z; every other byte is compared as it is.
char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace

int findSettingsColumn(std::string_view name)
{
    for (int i = 0; i < kSettingsColumnCount; ++i) {
        if (equalIgnoringCase(kSettingsColumns[static_cast<size_t>(i)].name, name))
            return i;
    }
    return -1;
}

SettingsTexts factorySettingsTexts(std::string_view separator)
{
    SettingsTexts defaults;
    for (int i = 0; i < kSettingsColumnCount; ++i) {
        const ColumnInfo &column = kSettingsColumns[static_cast<size_t>(i)];
        std::string text(column.defaults);
        // Only Float columns take the separator: "0.0234" with "," becomes "0,0234", while
        // "Default" and a Boolean "0" stay as they are.
        if (column.type == ColumnType::Float)
            text = swapDecimalMark(std::move(text), ".", separator);
        defaults.texts[static_cast<size_t>(i)] = std::move(text);
    }
    return defaults;
}

} // namespace kalvor

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalvor::cli {

// Writes one JSON object into a string: keys and values in the order given, commas managed.
class JsonWriter
{
public:
    explicit JsonWriter(std::string &out) : m_out(out) {}

    JsonWriter &beginObject(std::string_view key = {});
    JsonWriter &endObject();
    // An array's members are written without keys.
    JsonWriter &beginArray(std::string_view key);
    JsonWriter &endArray();
    JsonWriter &field(std::string_view key, std::string_view text);
    JsonWriter &field(std::string_view key, const char *text)
    {
        return field(key, std::string_view(text));
    }
    JsonWriter &field(std::string_view key, double number);
    JsonWriter &field(std::string_view key, int number);
    JsonWriter &field(std::string_view key, bool flag);
    JsonWriter &null(std::string_view key);

private:
    void key(std::string_view name);
    void string(std::string_view text);

    std::string &m_out;
    std::vector<bool> m_hasMembers;
    std::vector<bool> m_isArray;
};

} // namespace kalvor::cli

/*
 * Appends JSON text to a caller-owned string as the calls arrive. Two parallel stacks, one entry
 * per open object or array, record whether that container already holds a member and whether it is
 * an array. Every value goes through key(), which writes the separating comma and, inside an
 * object, the quoted name. string() escapes quotes, backslashes and control bytes, and replaces
 * each byte that starts no valid UTF-8 sequence. Each begin call must be matched by its end call,
 * innermost first.
 */
#include "json.h"

#include <charconv>
#include <cmath>

namespace kalvor::cli {

namespace {

// Length of the valid UTF-8 sequence at text[i], 0 if there is none.
size_t utf8SequenceLength(std::string_view text, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    unsigned min = 0;
    unsigned codePoint = 0;
    if (lead < 0x80)
        return 1;
    // Leads 0xC0 and 0xC1 could only encode overlong two-byte forms, so the range starts at 0xC2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, min = 0x80, codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, min = 0x800, codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, min = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    // min rejects overlong forms: E0 80 80 decodes to 0, below 0x800. Surrogates and F4 90 80 80
    // (0x110000) are rejected too.
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

JsonWriter &JsonWriter::beginObject(std::string_view name)
{
    // The outermost object has no enclosing container, so it takes no key.
    if (!m_hasMembers.empty())
        key(name);
    m_out += '{';
    m_hasMembers.push_back(false);
    m_isArray.push_back(false);
    return *this;
}

JsonWriter &JsonWriter::endObject()
{
    m_out += '}';
    m_hasMembers.pop_back();
    m_isArray.pop_back();
    return *this;
}

JsonWriter &JsonWriter::beginArray(std::string_view name)
{
    key(name);
    m_out += '[';
    m_hasMembers.push_back(false);
    m_isArray.push_back(true);
    return *this;
}

JsonWriter &JsonWriter::endArray()
{
    m_out += ']';
    m_hasMembers.pop_back();
    m_isArray.pop_back();
    return *this;
}

JsonWriter &JsonWriter::field(std::string_view name, std::string_view text)
{
    key(name);
    string(text);
    return *this;
}

JsonWriter &JsonWriter::field(std::string_view name, double number)
{
    key(name);
    // JSON has no literal for NaN or infinity, so these are written as null.
    if (!std::isfinite(number)) {
        m_out += "null";
        return *this;
    }
    char buffer[32];
    // to_chars without a format gives the shortest text that reads back as the same double.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
    m_out.append(buffer, end);
    return *this;
}

JsonWriter &JsonWriter::field(std::string_view name, int number)
{
    key(name);
    m_out += std::to_string(number);
    return *this;
}

JsonWriter &JsonWriter::field(std::string_view name, bool flag)
{
    key(name);
    m_out += flag ? "true" : "false";
    return *this;
}

JsonWriter &JsonWriter::null(std::string_view name)
{
    key(name);
    m_out += "null";
    return *this;
}

void JsonWriter::key(std::string_view name)
{
    // Every member but a container's first is preceded by a comma.
    if (m_hasMembers.back())
        m_out += ',';
    m_hasMembers.back() = true;
    if (m_isArray.back())
        return;
    string(name);
    m_out += ':';
}

void JsonWriter::string(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    m_out += '"';
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        const size_t length = utf8SequenceLength(text, i);
        if (length == 0) {
            m_out += "\\ufffd"; // not UTF-8: shown as the replacement character
            ++i;
            continue;
        }
        if (c == '"' || c == '\\') {
            m_out += '\\';
            m_out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            m_out += "\\u00";
            m_out += kHex[(c >> 4) & 0xF];
            m_out += kHex[c & 0xF];
        } else {
            m_out.append(text, i, length);
        }
        i += length;
    }
    m_out += '"';
}

} // namespace kalvor::cli

/*
 * Turns a message id into text in one of two ways. Ids in the field table name a message field,
 * and the text comes from that field's catalogue entry. Any other id is looked up in
 * kMessageTexts, and its pattern is filled with the subject and the detail. The field table is
 * searched first, so an id listed in both gets its catalogue text. An id listed in neither, such
 * as MessageId::None, yields an empty string.
 */
#include "messages.h"

namespace kalvor {

namespace {

// Links a message id to the screen and field name under which findCatalogueEntry keeps its text.
struct FieldMessage
{
    MessageId id;
    Screen screen;
    std::string_view field;
};

constexpr FieldMessage kFieldMessages[] = {
    {MessageId::CalculateResults, Screen::Standard12266, "Message_CalculateResults"},
    {MessageId::CommonAll1, Screen::Standard60534_4, "Message_CommonAll1"},
    {MessageId::CommonAll2, Screen::Standard60534_4, "Message_CommonAll2"},
    {MessageId::CommonAll3, Screen::Standard60534_4, "Message_CommonAll3"},
    {MessageId::CommonAll4, Screen::Standard60534_4, "Message_CommonAll4"},
    {MessageId::Common1_4_1, Screen::Standard60534_4, "Message_Common1_4_1"},
    {MessageId::Common1_4_2, Screen::Standard60534_4, "Message_Common1_4_2"},
    {MessageId::Common1_4_3, Screen::Standard60534_4, "Message_Common1_4_3"},
    {MessageId::Common1_4_4, Screen::Standard60534_4, "Message_Common1_4_4"},
    {MessageId::Common1_4_5, Screen::Standard60534_4, "Message_Common1_4_5"},
    {MessageId::Common1_4_6, Screen::Standard60534_4, "Message_Common1_4_6"},
    {MessageId::Liquid1, Screen::Standard60534_4, "Message_Liquid1"},
    {MessageId::Liquid2, Screen::Standard60534_4, "Message_Liquid2"},
    {MessageId::Liquid3, Screen::Standard60534_4, "Message_Liquid3"},
    {MessageId::Liquid4, Screen::Standard60534_4, "Message_Liquid4"},
    {MessageId::Liquid5, Screen::Standard60534_4, "Message_Liquid5"},
    {MessageId::Liquid6, Screen::Standard60534_4, "Message_Liquid6"},
    {MessageId::Liquid7, Screen::Standard60534_4, "Message_Liquid7"},
    {MessageId::Common5, Screen::Standard60534_4, "Message_Common5"},
};

// A linear search that returns the first entry with that id, or null when the id has no field.
const FieldMessage *findFieldMessage(MessageId id)
{
    for (const FieldMessage &message : kFieldMessages) {
        if (message.id == id)
            return &message;
    }
    return nullptr;
}

} // namespace

std::string_view messageField(MessageId id)
{
    const FieldMessage *message = findFieldMessage(id);
    return message ? message->field : std::string_view();
}

std::string messageText(MessageId id, Language language, std::string_view subject,
                        std::string_view detail)
{
    if (const FieldMessage *message = findFieldMessage(id)) {
        const CatalogueEntry *entry = findCatalogueEntry(message->screen, message->field);
        // Subject and detail go unused on this path, so catalogue texts get no substitution. A
        // missing catalogue entry gives an empty string.
        return entry ? std::string(entry->text(language)) : std::string();
    }
    // The entries are scanned in order and the first one with the id is used. Any language other
    // than German reads the English pattern.
    for (const MessageText &message : kMessageTexts) {
        if (message.id != id)
            continue;
        // One pass, so that a subject holding "%r" stays as it is.
        const std::string_view pattern =
            language == Language::German ? message.german : message.english;
        std::string text;
        // A '%' followed by anything but 's' or 'r', or standing last, is copied as it is. For
        // example, "'%s' is not a valid floating point value" with the subject "1,2x" becomes
        // "'1,2x' is not a valid floating point value".
        for (size_t i = 0; i < pattern.size(); ++i) {
            if (pattern[i] == '%' && i + 1 < pattern.size() &&
                (pattern[i + 1] == 's' || pattern[i + 1] == 'r')) {
                text += pattern[i + 1] == 's' ? subject : detail;
                ++i;
            } else {
                text += pattern[i];
            }
        }
        return text;
    }
    return {};
}

} // namespace kalvor

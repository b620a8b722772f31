/*
 * Turns a MessageId into message text in a given language. Messages that appear on a calculator
 * screen live in the catalogue under a Message_ target. kFieldMessages maps their ids to that
 * screen and target, and messageText reads them from there. The remaining messages carry both
 * texts here in kOwnMessages, and the first "%s" in them is replaced with a subject. messageField
 * returns only the catalogue target of an id.
 */
#include "messages.h"

namespace kalvor {

namespace {

// The catalogue key, a screen and a target name, under which the text of an id is stored.
struct FieldMessage
{
    MessageId id;
    Screen screen;
    std::string_view field;
};

// The field names must match the catalogue targets character for character; if one does not,
// messageText returns an empty string for that id.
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

// A message with its own texts, for ids that have no catalogue entry.
struct OwnMessage
{
    MessageId id;
    std::string_view english;
    std::string_view german;
};

// "%s" stands for the subject.
constexpr OwnMessage kOwnMessages[] = {
    {MessageId::InvalidNumber, "'%s' is not a valid floating point value",
     "'%s' ist kein gültiger Gleitkommawert"},
    {MessageId::ZeroInletPressure, "Pamb + P in is 0: the pressure ratio has no value",
     "P umg + P ein ist 0: das Druckverhältnis hat keinen Wert"},
    {MessageId::ZeroXT, "XT must not be 0", "XT darf nicht 0 sein"},
    {MessageId::ZeroMolarMass, "M in Gas Settings must not be 0",
     "M in Einstellung\\Gas darf nicht 0 sein"},
    {MessageId::ZeroGasTemperature, "T1 in Gas Settings must not be 0",
     "T1 in Einstellung\\Gas darf nicht 0 sein"},
    {MessageId::ZeroCompressibility, "Z1 in Gas Settings must not be 0",
     "Z1 in Einstellung\\Gas darf nicht 0 sein"},
    {MessageId::NegativeGasRoot,
     "The gas flow needs the square root of a negative number: check Pamb and the Gas Settings",
     "Der Gasdurchfluss braucht die Wurzel einer negativen Zahl: P umg und Einstellung\\Gas "
     "prüfen"},
    {MessageId::ZeroCriticalPressure, "Pc in Liquid Settings must not be 0",
     "Pc in Einstellung\\Flüssigkeit darf nicht 0 sein"},
    {MessageId::NegativeVapourRatio, "Pv / Pc in Liquid Settings must not be negative",
     "Pv / Pc in Einstellung\\Flüssigkeit darf nicht negativ sein"},
    {MessageId::ZeroLiquidDensity, "P1 in Liquid Settings must not be 0",
     "P1 in Einstellung\\Flüssigkeit darf nicht 0 sein"},
    {MessageId::NegativeLiquidRoot,
     "The liquid flow needs the square root of a negative number: check Pamb and the Liquid "
     "Settings",
     "Der Flüssigkeitsdurchfluss braucht die Wurzel einer negativen Zahl: P umg und "
     "Einstellung\\Flüssigkeit prüfen"},
    {MessageId::ResultTooLarge, "The result is too large to show",
     "Das Ergebnis ist zu groß für die Anzeige"},
};

// Linear search that returns a pointer into the static table, or nullptr when the id is not
// listed.
const FieldMessage *findFieldMessage(MessageId id)
{
    for (const FieldMessage &message : kFieldMessages) {
        if (message.id == id)
            return &message;
    }
    return nullptr;
}

} // namespace

// Own-text ids and unknown ids give an empty view.
std::string_view messageField(MessageId id)
{
    const FieldMessage *message = findFieldMessage(id);
    return message ? message->field : std::string_view();
}

std::string messageText(MessageId id, Language language, std::string_view subject)
{
    // Catalogue messages come first and contain no "%s", so the subject is not used for them.
    if (const FieldMessage *message = findFieldMessage(id)) {
        const CatalogueEntry *entry = findCatalogueEntry(message->screen, message->field);
        // An id listed in kFieldMessages but missing from the catalogue gives an empty string; it
        // never falls through to kOwnMessages.
        return entry ? std::string(entry->text(language)) : std::string();
    }
    for (const OwnMessage &message : kOwnMessages) {
        if (message.id != id)
            continue;
        // Any language other than German gets the English text.
        std::string text(language == Language::German ? message.german : message.english);
        // Only the first "%s" is replaced, by the subject as given. For example, InvalidNumber
        // with the subject 1,2x gives "'1,2x' is not a valid floating point value". A text without
        // "%s" keeps its wording.
        if (const size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, subject);
        return text;
    }
    // Ids found in neither table give an empty string.
    return {};
}

} // namespace kalvor

#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "catalogue.h"

// What a calculation reports when it cannot give a result. The calculations return a code; the
// windows show the current text of the message field that the code names, the command line the
// English text.
namespace kalvor {

enum class MessageId {
    None,
    // Message fields of the calculator windows.
    CalculateResults, // EN 12266: no test medium selected
    CommonAll1,
    CommonAll2,
    CommonAll3,
    CommonAll4,
    Common1_4_1,
    Common1_4_2,
    Common1_4_3,
    Common1_4_4,
    Common1_4_5,
    Common1_4_6,
    Liquid1,
    Liquid2,
    Liquid3,
    Liquid4,
    Liquid5,
    Liquid6,
    Liquid7,
    Common5,
    // Inputs that leave a formula without a value.
    InvalidNumber, // the subject is the text that did not parse
    ZeroInletPressure,
    ZeroXT,
    ZeroMolarMass,
    ZeroGasTemperature,
    ZeroCompressibility,
    NegativeGasRoot,
    ZeroCriticalPressure,
    NegativeVapourRatio,
    ZeroLiquidDensity,
    NegativeLiquidRoot,
    ResultTooLarge,
    // Runs refused rather than answered wrongly.
    RateNotSelected,  // EN 12266: no rate from A to G
    SeatOutsideTable, // class VI: subject and detail the table's bounds in mm
    SeatTableEmpty,   // class VI: no rows to interpolate in
    NegativeN9,       // a limit below zero, and the setting or row that makes it so
    NegativeN1,
    NegativeFP,
    NegativeSeatFactor, // subject: the seat diameter of the row at fault
    NegativeLimit,      // none of the above found
    SizeNotNominal,     // subject: the size given ("DN 110"); detail: the nearest sizes
    LeakNegative,       // a leak rate to convert below zero
    // A measured leak that cannot be judged.
    MeasuredNegative,
    MeasuredTime,
    MeasuredVolume,
    MeasuredUnitMissing,
    // The program's own texts: the settings file, failed saves, questions and buttons. The
    // subject is the file, the detail what the file or SQLite said.
    SettingsFileUnusable,
    SettingsFileReadOnly,
    SettingsNotSaved,
    SeatTableNotSaved,
    InputsNotSaved,
    RecordNotSaved,
    RecordNotDeleted,
    RecordsUnusable,
    RecordsUnreadable, // the list
    RecordUnreadable,  // detail: the record's number and why
    RecordsLeftOut,    // subject: the file written; detail: the numbers left out
    ExportFailed,      // subject: the file written to
    DeleteRecord,
    ButtonYes,
    ButtonNo,
    ButtonOk,
};

// A run's outcome: MessageId::None when it gave a result.
struct CalcStatus
{
    MessageId message = MessageId::None;
    std::string subject; // the offending text, for InvalidNumber
    std::string detail;  // a second value the message names

    CalcStatus() = default;
    CalcStatus(MessageId id, std::string subjectText = {}, std::string detailText = {})
        : message(id), subject(std::move(subjectText)), detail(std::move(detailText))
    {
    }

    bool ok() const { return message == MessageId::None; }
};

// The texts of the messages that have no field of their own, with "%s" for the subject and "%r"
// for the detail.
struct MessageText
{
    MessageId id;
    std::string_view english;
    std::string_view german;
};

extern const std::span<const MessageText> kMessageTexts;

// The message field that shows the message ("Message_CommonAll1"); empty for the messages that
// have no field of their own.
std::string_view messageField(MessageId id);

// The text in a language, with the subject put in for "%s" and the detail for "%r".
std::string messageText(MessageId id, Language language, std::string_view subject = {},
                        std::string_view detail = {});

} // namespace kalvor

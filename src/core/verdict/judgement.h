#pragma once

#include <optional>
#include <string_view>

// What a test record says of a valve.
namespace kalvor {

enum class Judgement {
    NotJudged, // nothing was measured
    Pass,
    Fail,
};

// A record's verdict as the records table keeps it: "Pass", "Fail", empty when not judged.
std::string_view storedJudgement(Judgement judgement);

// A kept verdict read back; nothing for another word (an older version's, read as it was saved).
std::optional<Judgement> judgementOfStored(std::string_view text);

} // namespace kalvor

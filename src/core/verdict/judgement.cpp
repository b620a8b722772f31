/*
 * Converts a verdict to the word the records table keeps and back, with NotJudged stored as an
 * empty string.
 */
#include "judgement.h"

namespace kalvor {

namespace {

constexpr std::string_view kPass = "Pass";
constexpr std::string_view kFail = "Fail";

} // namespace

std::string_view storedJudgement(Judgement judgement)
{
    switch (judgement) {
    case Judgement::Pass:
        return kPass;
    case Judgement::Fail:
        return kFail;
    case Judgement::NotJudged:
        break;
    }
    return {};
}

std::optional<Judgement> judgementOfStored(std::string_view text)
{
    if (text == kPass)
        return Judgement::Pass;
    if (text == kFail)
        return Judgement::Fail;
    if (text.empty())
        return Judgement::NotJudged;
    // Any other word, including "pass" in lower case, gives nothing.
    return std::nullopt;
}

} // namespace kalvor

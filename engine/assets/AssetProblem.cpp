/*
 * Turns asset problems into lines of text, into JSON for tools and into the message of AssetError.
 * All three use AssetProblem::ToString for the line itself, so a problem reads the same in each.
 */
#include "engine/assets/AssetProblem.h"

#include <nlohmann/json.hpp>

std::string AssetProblem::ToString() const {
    std::string out = File;
    if (Line > 0) {
        out += ':';
        out += std::to_string(Line);
        out += ':';
        out += std::to_string(Column > 0 ? Column : 1);
    }
    out += ": error: ";
    if (!Where.empty()) out += Where + ": ";
    out += Reason;
    return out;
}

std::string ToString(const AssetProblems& problems) {
    std::string out;
    for (const AssetProblem& p : problems) {
        if (!out.empty()) out += '\n';
        out += p.ToString();
    }
    return out;
}

std::string ToJson(const AssetProblems& problems, const std::string& root) {
    // The column follows the same rule as in ToString, but is 0 whenever the line is unknown.
    nlohmann::json list = nlohmann::json::array();
    for (const AssetProblem& p : problems)
        list.push_back({{"file", p.File},
                        {"line", p.Line},
                        {"column", p.Line > 0 ? (p.Column > 0 ? p.Column : 1) : 0},
                        {"path", p.Where},
                        {"message", p.Reason},
                        {"text", p.ToString()}});
    const nlohmann::json out = {{"root", root}, {"errors", problems.size()}, {"problems", std::move(list)}};
    // Replacement characters for bytes that are not UTF-8: a file name or key straight from the data.
    return out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The base class is initialised before the member, so the text is built before the list is moved
// away.
AssetError::AssetError(AssetProblems problems)
    : std::runtime_error(::ToString(problems)), mProblems(std::move(problems)) {
}

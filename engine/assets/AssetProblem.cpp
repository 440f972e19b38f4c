/*
 * Formats located asset problems as text, one line each, and gives an exception that text along
 * with the list.
 */
#include "engine/assets/AssetProblem.h"

std::string AssetProblem::ToString() const {
    std::string out = File;
    if (Line > 0) {
        out += ':';
        out += std::to_string(Line);
        out += ':';
        out += std::to_string(Column);
    }
    out += ": ";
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

// Bases are initialised before members, so the text is built before the list is moved.
AssetError::AssetError(AssetProblems problems)
    : std::runtime_error(::ToString(problems)), mProblems(std::move(problems)) {
}

/*
 * Stores the problems the checks report in the order they arrive and counts them by kind, so that
 * the run can decide which ones make it fail.
 */
#include "LintReport.h"

#include <algorithm>

void LintReport::content(const std::string& file, std::string message)
{
    _problems.push_back({file, std::move(message), ProblemKind::Content});
}

void LintReport::missingAsset(const std::string& file, std::string message)
{
    _problems.push_back({file, std::move(message), ProblemKind::MissingAsset});
}

std::size_t LintReport::count(ProblemKind kind) const
{
    return static_cast<std::size_t>(
        std::count_if(_problems.begin(), _problems.end(), [kind](const LintProblem& p) { return p.kind == kind; }));
}

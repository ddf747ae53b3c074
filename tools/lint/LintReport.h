#pragma once
// What the content linter found. Content problems (shapes, ids, references,
// limits, maps) always fail a run; missing assets (pictures, armatures,
// sounds that other work still has to deliver) fail it only when asked for.
#include <cstddef>
#include <string>
#include <vector>

enum class ProblemKind { Content, MissingAsset };

struct LintProblem {
    std::string file;
    std::string message;
    ProblemKind kind;
};

class LintReport {
public:
    void content(const std::string& file, std::string message);
    void missingAsset(const std::string& file, std::string message);

    const std::vector<LintProblem>& problems() const { return _problems; }
    std::size_t count(ProblemKind kind) const;

    // Counts the files the run looked at, for the summary line.
    void checkedFile() { ++_filesChecked; }
    std::size_t filesChecked() const { return _filesChecked; }

private:
    std::vector<LintProblem> _problems;
    std::size_t _filesChecked = 0;
};

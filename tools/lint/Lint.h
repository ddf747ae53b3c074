#pragma once
// One run of the content linter over a resource folder.
#include <ostream>
#include <string>

struct LintOptions {
    std::string resources;  // the folder holding the pack
    bool assets = false;    // missing pictures, armatures and sounds fail the run too
};

// Prints each problem as "FILE: problem" and, when there is none, a one-line
// summary. Returns the exit code: 0 clean, 1 on any problem.
int runLint(const LintOptions& options, std::ostream& out);

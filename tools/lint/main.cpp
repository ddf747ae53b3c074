// ravelhold-lint [--resources DIR] [--assets]: checks the content pack
// against what the game expects of it.
#include "Lint.h"

#include <cstring>
#include <iostream>

namespace {

const char* const kUsage =
    "usage: ravelhold-lint [--resources DIR] [--assets]\n"
    "  --resources DIR  the content pack to check (default: Resources/ of the source tree)\n"
    "  --assets         also list the pictures, sounds and armatures the pack lacks\n";

} // namespace

int main(int argc, char** argv)
{
    LintOptions options;
    options.resources = RAVEL_DEFAULT_RESOURCES_DIR;
    for (int i = 1; i < argc; ++i) {
        // A trailing --resources with no value fails the i + 1 < argc test and drops to the
        // unknown-argument branch, so the run ends with status 2.
        if (std::strcmp(argv[i], "--resources") == 0 && i + 1 < argc) {
            options.resources = argv[++i];
        } else if (std::strncmp(argv[i], "--resources=", 12) == 0) {
            // 12 is the length of "--resources=", so "--resources=pack" yields "pack".
            options.resources = argv[i] + 12;
        } else if (std::strcmp(argv[i], "--assets") == 0) {
            options.assets = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << kUsage;
            return 0;
        } else {
            std::cerr << "ravelhold-lint: unknown argument '" << argv[i] << "'\n" << kUsage;
            return 2;
        }
    }
    // A later --resources has replaced an earlier one by now. The exit status is whatever runLint
    // returns; a bad command line has already ended with 2.
    return runLint(options, std::cout);
}

// ravelhold-lint [--resources DIR] [--assets]: checks the content pack
// against what the game expects of it.
#include "Lint.h"

#include <cstring>
#include <iostream>

int main(int argc, char** argv)
{
    LintOptions options;
    options.resources = RAVEL_DEFAULT_RESOURCES_DIR;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--resources") == 0 && i + 1 < argc) {
            options.resources = argv[++i];
        } else if (std::strcmp(argv[i], "--assets") == 0) {
            options.assets = true;
        } else {
            std::cerr << "usage: ravelhold-lint [--resources DIR] [--assets]\n";
            return 2;
        }
    }
    return runLint(options, std::cout);
}

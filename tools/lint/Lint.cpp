/*
 * Runs the content checks over one resource folder and turns what they found into printed lines
 * and an exit code. The checks share one ResourcePack, which caches the property lists, and write
 * to one LintReport. Nothing is printed about the content until the last check has run.
 */
#include "Lint.h"

#include "ArmatureChecks.h"
#include "AssetChecks.h"
#include "CatalogueChecks.h"
#include "LayoutChecks.h"
#include "LintReport.h"
#include "ResourcePack.h"
#include "StageMapChecks.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"

#include <filesystem>

int runLint(const LintOptions& options, std::ostream& out)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(options.resources, ec)) {
        out << options.resources << ": not a folder\n";
        return 1;
    }
    // The TMX loader reads through the resource root, so point it at the pack
    // for this run and put the caller's root back afterwards.
    engine::FileUtils& files = engine::FileUtils::shared();
    const std::string previousRoot = files.getResourceRoot();
    files.setResourceRoot(std::filesystem::absolute(options.resources, ec).string());
    LintReport report;
    {
        ResourcePack pack(options.resources, report);
        checkCatalogues(pack);
        checkStageMaps(pack);
        checkAssets(pack);
        checkArmatures(pack);
        checkLayouts(pack);
    }
    engine::AutoreleasePool::current().drain();
    files.setResourceRoot(previousRoot);

    std::size_t failing = 0;
    for (const LintProblem& problem : report.problems()) {
        if (problem.kind == ProblemKind::MissingAsset && !options.assets) {
            continue;
        }
        out << problem.file << ": " << problem.message << "\n";
        ++failing;
    }
    if (failing > 0) {
        return 1;
    }
    // With --assets this is 0 here, since a missing asset would already have returned 1.
    const std::size_t missing = report.count(ProblemKind::MissingAsset);
    out << "ravelhold-lint: " << report.filesChecked() << " content files checked, no problems";
    if (!options.assets) {
        out << " (" << missing << " missing assets not counted; --assets includes them)";
    }
    out << "\n";
    return 0;
}

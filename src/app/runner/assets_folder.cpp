/*
 * Chooses the content folder by going from the most explicit place to the least, and reports
 * either a folder with its origin or an error with a hint.
 */
#include "runner/assets_folder.h"

#include <system_error>

namespace bw::runner {

namespace fs = std::filesystem;

AssetsChoice findAssets(const AssetsPlaces& places) {
    const std::string hint = "; give --assets DIR or set BIKEWORKS_ASSETS";
    // Taken as given, with no look at the disk; a wrong folder shows up when its content is read.
    if (!places.option.empty()) return {.folder = places.option, .from = "--assets"};
    if (!places.environment.empty())
        return {.folder = places.environment, .from = "BIKEWORKS_ASSETS"};
    if (places.program.empty()) return {.error = "cannot tell where the program is" + hint};

    std::error_code ec;
    const fs::path programFolder = places.program.parent_path();
    // Resolves links and `..`: /opt/bin with ../share gives /opt/share.
    const fs::path beside = fs::weakly_canonical(programFolder / places.installed, ec);
    if (!ec && fs::is_directory(beside, ec))
        return {.folder = beside.string(), .from = "installed beside the program"};
    // Compares the folders themselves, not their spelling. An error counts as no match.
    if (fs::equivalent(programFolder, places.buildFolder, ec))
        return {.folder = places.sourceTree.string(), .from = "the source tree of this build"};
    return {.error = "no content folder at " +
                     (programFolder / places.installed).lexically_normal().string() + hint};
}

fs::path runningProgram() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self;
}

}  // namespace bw::runner

/*
 * Answers questions about output paths by looking at the disk and changing nothing on it.
 */
#include "runner/output_paths.h"

#include <unistd.h>

namespace bw::runner {

namespace fs = std::filesystem;

// Climbs from the wanted folder to the nearest existing parent: for /a/b/c with only /a present,
// /a is tested.
std::string whyFolderCannotBeMade(const fs::path& folder) {
    std::error_code ec;
    fs::path at = fs::absolute(folder, ec);
    if (ec) return ec.message();
    // The nearest part of the path that exists must be a folder we may write in.
    while (!fs::exists(at, ec)) {
        // The root has no parent to climb to; without this the loop could go on for ever.
        if (!at.has_relative_path()) break;
        at = at.parent_path();
    }
    if (!fs::is_directory(at, ec)) return at.string() + " is not a folder";
    // Adding an entry to a folder takes both write and search permission.
    if (access(at.c_str(), W_OK | X_OK) != 0) return "no permission to write in " + at.string();
    return {};
}

std::vector<fs::path> filesBelow(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    return files;
}

bool isOneOf(const fs::path& file, const std::vector<fs::path>& files) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return false;
    for (const auto& f : files)
        if (fs::equivalent(file, f, ec)) return true;
    return false;
}

}  // namespace bw::runner

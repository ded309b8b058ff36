#pragma once
// Where the program writes (the trace, screenshots), checked before anything is written so an
// output can neither fail half-way through a run nor overwrite what the run reads.
#include <filesystem>
#include <string>
#include <vector>

namespace bw::runner {

// Why a folder could not be made, or empty when it exists or can be made.
std::string whyFolderCannotBeMade(const std::filesystem::path& folder);

// Every file below a folder (links followed to files), for checks against outputs.
std::vector<std::filesystem::path> filesBelow(const std::filesystem::path& folder);

// Whether `file` exists and is one of `files` (the same file by any path, link or hard link).
bool isOneOf(const std::filesystem::path& file, const std::vector<std::filesystem::path>& files);

}  // namespace bw::runner

#pragma once
// Where the game's content folder is: given on the command line, in the environment, installed
// beside the program, or, for a program still in its build folder, the source tree.
#include <filesystem>
#include <string>

namespace bw::runner {

struct AssetsPlaces {
    std::string option;                 // --assets; empty when not given
    std::string environment;            // BIKEWORKS_ASSETS; empty when unset
    std::filesystem::path program;      // the running program's file; empty when unknown
    std::filesystem::path buildFolder;  // where the build put the program
    std::filesystem::path installed;    // the content relative to the program's folder
    std::filesystem::path sourceTree;   // the source tree's content folder
};

struct AssetsChoice {
    std::string folder;  // empty when none was found
    std::string from;    // how it was chosen, for --verbose
    std::string error;
};

// The first of: --assets, BIKEWORKS_ASSETS, the installed folder beside the program, and the
// source tree only while the program is the one in its build folder. An installed program never
// falls back to the source tree: a broken install says so instead of playing other content.
AssetsChoice findAssets(const AssetsPlaces& places);

// The running program's own file, or empty when the system does not say.
std::filesystem::path runningProgram();

}  // namespace bw::runner

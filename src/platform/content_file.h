#pragma once
// Reading the files of a content folder: text and JSON read without throwing, errors that name the
// file and the place in it, and paths kept inside their folder.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace bw {

// The deepest nesting of lists and objects a content file may have: far beyond what any scene
// needs, and shallow enough that nothing that walks a parsed file runs out of stack.
inline constexpr int kMaxJsonDepth = 128;

// Reads a whole file. Returns an error text naming it ("PATH: cannot be read", "PATH: is a
// folder"), or empty.
std::string readTextFile(const std::filesystem::path& file, std::string& text);

// Parses JSON text; `name` names it in messages (none when empty). Returns "NAME: not valid JSON at
// line L, column C: what" (numbers too large for a double included) or "NAME: nested deeper than
// ... levels at line L, column C", or empty. The callback, when given, is the JSON reader's
// per-event hook.
std::string parseJson(std::string_view text, std::string_view name, nlohmann::json& out,
                      const nlohmann::json::parser_callback_t& callback = nullptr);

// readTextFile, then parseJson with the file's path as its name.
std::string readJsonFile(const std::filesystem::path& file, nlohmann::json& out);

// readJsonFile for a file of a content folder; refused ("PATH: lies outside FOLDER") when a link
// takes it out of `folder`.
std::string readContentJson(const std::filesystem::path& file, const std::filesystem::path& folder,
                            nlohmann::json& out);

// Whether `path`, with every symbolic link followed, lies inside `folder` (also resolved). A path
// that does not exist yet is resolved as far as it exists.
bool liesInside(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace bw

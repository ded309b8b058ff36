#include "platform/content_file.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace bw {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Finds where a parse failed: the reader reports the place of every failure to a SAX handler,
// numbers too large for a double included, while its exceptions carry it only for syntax errors.
class FailureFinder : public nlohmann::json_sax<Json> {
  public:
    size_t offset = 0;
    std::string what;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& ex) override {
        // A number too large stops the reader at its end; the place worth showing is its start.
        bool number = dynamic_cast<const nlohmann::detail::out_of_range*>(&ex) != nullptr;
        offset = number && token.size() <= position ? position - token.size() + 1 : position;
        what = ex.what();
        return false;
    }
};

// "line L, column C" of the character at a count of characters read (the reader counts from 1).
std::string placeOf(std::string_view text, size_t count) {
    size_t at = std::min(count > 0 ? count - 1 : 0, text.size());
    std::string_view before = text.substr(0, at);
    size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
    size_t lineStart = before.rfind('\n');
    size_t column = lineStart == std::string_view::npos ? at + 1 : at - lineStart;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The reader's message without its exception id and its own account of the place.
std::string plainMessage(std::string what) {
    if (what.starts_with("[json.exception.")) {
        size_t close = what.find("] ");
        if (close != std::string::npos) what.erase(0, close + 2);
    }
    if (what.starts_with("parse error")) {
        size_t colon = what.find(": ");
        if (colon != std::string::npos) what.erase(0, colon + 2);
    }
    return what;
}

// The count of characters read up to the bracket that nests deeper than the limit, or 0.
size_t tooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i + 1;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return 0;
}

std::string named(std::string_view name, const std::string& what) {
    return name.empty() ? what : std::string(name) + ": " + what;
}

}  // namespace

std::string readTextFile(const fs::path& file, std::string& text) {
    std::error_code ec;
    if (fs::is_directory(file, ec)) return file.string() + ": is a folder";
    std::ifstream in(file, std::ios::binary);
    if (!in) return file.string() + ": cannot be read";
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return file.string() + ": cannot be read";
    text = std::move(buffer).str();
    return {};
}

std::string parseJson(std::string_view text, std::string_view name, Json& out,
                      const Json::parser_callback_t& callback) {
    if (size_t at = tooDeepAt(text))
        return named(name, "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at " +
                               placeOf(text, at));
    std::string what;
    try {
        out = Json::parse(text.begin(), text.end(), callback);
        return {};
    } catch (const Json::exception& e) {
        what = e.what();
    }
    FailureFinder finder;
    Json::sax_parse(text.begin(), text.end(), &finder);
    if (finder.what.empty()) return named(name, "not valid JSON: " + plainMessage(what));
    return named(name, "not valid JSON at " + placeOf(text, finder.offset) + ": " +
                           plainMessage(finder.what));
}

std::string readJsonFile(const fs::path& file, Json& out) {
    std::string text;
    if (auto e = readTextFile(file, text); !e.empty()) return e;
    return parseJson(text, file.string(), out);
}

std::string readContentJson(const fs::path& file, const fs::path& folder, Json& out) {
    if (!liesInside(file, folder)) return file.string() + ": lies outside " + folder.string();
    return readJsonFile(file, out);
}

bool liesInside(const fs::path& path, const fs::path& folder) {
    std::error_code ec;
    fs::path root = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    fs::path resolved = fs::weakly_canonical(path, ec);
    if (ec) return false;
    if (!root.has_filename()) root = root.parent_path();
    auto [mismatch, unused] =
        std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
    (void)unused;
    return mismatch == root.end();
}

}  // namespace bw

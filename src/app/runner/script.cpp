/*
 * Turns the text of a script into a list of commands, or into one error message that names the
 * file and line. The text is cut into lines; a line loses its comment and outer blanks, is split
 * into tokens, and is then read from left to right by a cursor over those tokens. The first word
 * picks the command, and commands that wait or check hand the same cursor on to the condition
 * grammar. A mistake at any depth is thrown as a line error and caught in the line loop, which
 * drops the commands read so far. Lines and tokens are views into the caller's text, so what a
 * command keeps is copied into strings.
 */
#include "runner/script.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "core/game_state_fields.h"
#include "runner/decimal.h"

namespace bw::runner {
namespace {

// Thrown inside the parser only; parseScript turns it into a message with the file and line.
struct LineError {
    std::string message;
};

// Being noreturn, this can end a branch of a function that returns a value, as in `condition` and
// `command`.
[[noreturn]] void fail(std::string message) {
    throw LineError{std::move(message)};
}

std::string quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

// `\r` counts as blank, so lines ending in CRLF parse like lines ending in LF. `\n` is not listed
// because parseScript has already split the text there.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Cuts the comment off; a `#` inside double quotes belongs to a name or a text.
std::string_view stripComment(std::string_view line) {
    // Quotes have no escape: each `"` flips the state, so a name or text can't contain one.
    bool inQuote = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            inQuote = !inQuote;
        else if (line[i] == '#' && !inQuote)
            return line.substr(0, i);
    }
    // The code after this relies on balanced quotes: `tokenize` would run an open quote to the end
    // of the line, and the searches for a closing quote don't test for a missing one.
    if (inQuote) fail("unterminated quote");
    return line;
}

// A piece of the line with its quotes still on, so `"in"` as a name and the bare keyword `in` stay
// different.
struct Token {
    std::string_view raw;
    std::size_t begin = 0;  // offset in the line, for texts that run to its end
    bool isQuoted() const { return !raw.empty() && raw.front() == '"'; }
};

// Splits at blanks outside quotes; quotes are balanced by now.
std::vector<Token> tokenize(std::string_view line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        if (isBlank(line[i])) {
            ++i;
            continue;
        }
        std::size_t begin = i;
        bool inQuote = false;
        // A quote may open in the middle of a token, and blanks inside it don't end the token:
        // `who="Big Door"` stays one token, which `fieldValue` needs.
        while (i < line.size() && (inQuote || !isBlank(line[i]))) {
            if (line[i] == '"') inQuote = !inQuote;
            ++i;
        }
        tokens.push_back({line.substr(begin, i - begin), begin});
    }
    return tokens;
}

// `x,y` with exactly one comma.
std::optional<std::pair<double, double>> toPoint(std::string_view s) {
    std::size_t comma = s.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    // Only the first comma splits, so in `1,2,3` the y part is `2,3`, and it is up to parseDecimal
    // to turn that down.
    auto x = parseDecimal(s.substr(0, comma));
    auto y = parseDecimal(s.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return std::pair{*x, *y};
}

// The longest time a line may give, in seconds: counted in frames at the highest frame rate
// (1000 a second) it still fits the runner's frame counts.
constexpr int kLongestTime = 1000000;

// Walks the tokens of one line; every `expected ...` message names the token before the gap.
class Reader {
  public:
    // The tokens must come from this same line, because `text` uses their offsets to cut from it.
    Reader(std::string_view line, std::vector<Token> tokens)
        : line_(line), tokens_(std::move(tokens)) {}

    bool atEnd() const { return pos_ >= tokens_.size(); }

    bool peekIs(std::string_view word) const { return !atEnd() && tokens_[pos_].raw == word; }

    bool peekIsNumber() const { return !atEnd() && parseDecimal(tokens_[pos_].raw).has_value(); }

    // Reads the tokens around the cursor, so callers must not step past the bad token before
    // calling it. `drag A B` gives "expected 'to' after 'A', got 'B'".
    [[noreturn]] void expected(std::string_view what) const {
        std::string message = "expected " + std::string(what);
        if (pos_ > 0) message += " after " + quoted(tokens_[pos_ - 1].raw);
        if (!atEnd()) message += ", got " + quoted(tokens_[pos_].raw);
        fail(std::move(message));
    }

    Token next(std::string_view what) {
        if (atEnd()) expected(what);
        return tokens_[pos_++];
    }

    void keyword(std::string_view word) {
        if (!peekIs(word)) expected(quoted(word));
        ++pos_;
    }

    double number(std::string_view what = "a number") {
        if (!peekIsNumber()) expected(what);
        return *parseDecimal(tokens_[pos_++].raw);
    }

    // Reads a number from 0 to kLongestTime. The cursor moves only after the range checks, so that
    // a refused number is the one named after "got".
    double time(std::string_view what = "a time in seconds") {
        if (!peekIsNumber()) expected(what);
        double value = *parseDecimal(tokens_[pos_].raw);
        if (value < 0) expected(std::string(what) + " of 0 or more");
        // At 1000 frames a second this limit comes to 1,000,000,000 frames, below the
        // 2,147,483,647 that a 32-bit int holds.
        if (value > kLongestTime)
            expected(std::string(what) + " of at most " + std::to_string(kLongestTime));
        ++pos_;
        return value;
    }

    // The value is compared as 64 bits before it is narrowed, so a huge number is refused instead
    // of wrapping. `highest` must itself fit an int.
    int whole(std::string_view what, std::uint64_t highest) {
        auto value = atEnd() ? std::nullopt : parseWhole(tokens_[pos_].raw);
        if (!value || *value > highest) expected(what);
        ++pos_;
        return static_cast<int>(*value);
    }

    std::uint64_t wholeNumber(std::string_view what) {
        auto value = atEnd() ? std::nullopt : parseWhole(tokens_[pos_].raw);
        if (!value) expected(what);
        ++pos_;
        return *value;
    }

    // `FIELD=VALUE`, the value quoted when it has blanks; none when the next token has no `=`.
    std::optional<std::pair<std::string, std::string>> fieldValue() {
        // Returning none leaves the cursor where it is, so the token after the last field is still
        // there for the caller: in `wait-for event hit id=3 10` the field is `id=3` and 10 is the
        // time limit.
        if (atEnd()) return std::nullopt;
        const Token& token = tokens_[pos_];
        // The first `=` splits, so `a=b=c` is the key `a` with the value `b=c`. A token that
        // starts with a quote is not taken as a field, even with an `=` inside.
        std::size_t eq = token.raw.find('=');
        if (token.isQuoted() || eq == std::string_view::npos) return std::nullopt;
        std::string_view key = token.raw.substr(0, eq);
        std::string_view value = token.raw.substr(eq + 1);
        if (key.empty() || key.find('"') != std::string_view::npos)
            fail("expected FIELD=VALUE, got " + quoted(token.raw));
        // The quotes must wrap the whole value: `a="b c"` gives `b c`, while `a=b"c"` is refused.
        // Both `a=` and `a=""` give an empty value.
        if (!value.empty() && value.front() == '"') {
            if (value.size() < 2 || value.back() != '"' ||
                value.substr(1, value.size() - 2).find('"') != std::string_view::npos)
                fail("expected a value in one pair of quotes in " + quoted(token.raw));
            value = value.substr(1, value.size() - 2);
        } else if (value.find('"') != std::string_view::npos) {
            fail("unexpected quote in " + quoted(token.raw) + " (quote whole values)");
        }
        ++pos_;
        return std::pair{std::string(key), std::string(value)};
    }

    bool boolean() {
        if (peekIs("true") || peekIs("false")) return tokens_[pos_++].raw == "true";
        expected("true or false");
    }

    // An object, scene, tag or file: one token, or anything in double quotes.
    std::string name(std::string_view what) {
        if (atEnd()) expected(what);
        const Token& token = tokens_[pos_];
        std::string result = token.isQuoted() ? quotedName(token) : plainName(token);
        ++pos_;
        return result;
    }

    // Like a name, but `""` is a value too.
    std::string value(std::string_view what) {
        if (atEnd()) expected(what);
        const Token& token = tokens_[pos_];
        // `""` has to be caught first, because `quotedName` refuses an empty name.
        std::string result = token.raw == "\"\"" ? std::string()
                             : token.isQuoted()  ? quotedName(token)
                                                 : plainName(token);
        ++pos_;
        return result;
    }

    // Reads a point or an object with an optional offset. For an object, x and y hold the offset:
    // `"Big Door"+10,5` gives the object `Big Door` with x 10 and y 5. Points are tried before
    // plain names, so an object called `3,4` must be quoted.
    Position position() {
        if (atEnd()) expected("a position (x,y, NAME or NAME+dx,dy)");
        const Token& token = tokens_[pos_];
        Position result;
        std::string_view offset;
        if (token.isQuoted()) {
            // The closing quote exists because `stripComment` has checked the balance. The part up
            // to it is passed on as a token of its own, so that `quotedName` doesn't object to the
            // offset behind it.
            std::size_t close = token.raw.find('"', 1);
            result.object = quotedName(Token{token.raw.substr(0, close + 1), token.begin});
            offset = token.raw.substr(close + 1);
            if (!offset.empty() && offset.front() != '+')
                fail("unexpected " + quoted(offset) + " after the closing quote");
        } else if (auto point = toPoint(token.raw)) {
            result.x = point->first;
            result.y = point->second;
            ++pos_;
            return result;
        } else {
            // The first `+` ends a plain name, so a name that contains one needs quotes. Without a
            // `+`, `plus` is npos and the substr below takes the whole token.
            std::size_t plus = token.raw.find('+');
            std::string_view object = token.raw.substr(0, plus);
            if (plus == 0) fail("expected an object name before '+' in " + quoted(token.raw));
            // Commas are for points; an object whose name has one is written in quotes.
            if (object.find(',') != std::string_view::npos)
                expected("a position (x,y, NAME or NAME+dx,dy)");
            result.object = plainName(Token{object, token.begin});
            if (plus != std::string_view::npos) offset = token.raw.substr(plus);
        }
        if (!offset.empty()) {
            auto delta = toPoint(offset.substr(1));
            if (!delta) fail("expected an offset dx,dy after '+' in " + quoted(token.raw));
            result.x = delta->first;
            result.y = delta->second;
        }
        ++pos_;
        return result;
    }

    // Log texts run to the end of the line, unless quoted.
    std::string text(std::string_view what) {
        if (atEnd()) expected(what);
        const Token& token = tokens_[pos_];
        // Only a text that is one quoted token loses its quotes and lets arguments follow.
        // `wait-for log "ready" 5` looks for `ready` for 5 seconds; `wait-for log ready 5` looks
        // for `ready 5` with the default limit.
        if (token.isQuoted() && token.raw.size() >= 2 &&
            token.raw.find('"', 1) == token.raw.size() - 1) {
            ++pos_;
            return std::string(token.raw.substr(1, token.raw.size() - 2));
        }
        // Marks the remaining tokens as read, since the text taken from the line covers them;
        // otherwise `finish` would report them as extra arguments.
        pos_ = tokens_.size();
        return std::string(line_.substr(token.begin));
    }

    void finish() const {
        if (!atEnd()) fail("unexpected extra argument " + quoted(tokens_[pos_].raw));
    }

  private:
    // Expects a token that starts with a quote. The first closing quote must also be its last
    // character, so `"a"b` is refused.
    static std::string quotedName(const Token& token) {
        std::size_t close = token.raw.find('"', 1);
        if (close + 1 != token.raw.size())
            fail("unexpected " + quoted(token.raw.substr(close + 1)) + " after the closing quote");
        if (close == 1) fail("empty name \"\"");
        return std::string(token.raw.substr(1, close - 1));
    }

    static std::string plainName(const Token& token) {
        if (token.raw.find('"') != std::string_view::npos)
            fail("unexpected quote in " + quoted(token.raw) + " (quote whole names)");
        return std::string(token.raw);
    }

    // A view, like the tokens: the script text must outlive the reader.
    std::string_view line_;
    std::vector<Token> tokens_;
    // The next token to read; equal to the number of tokens once the line is used up.
    std::size_t pos_ = 0;
};

// Seconds that `wait-for` and `follow ... until` get when the line gives no limit.
constexpr double kDefaultLimit = 30;
constexpr double kDefaultDragTime = 0.5;
constexpr int kMaxFinger = 9;

Condition::Compare compareFrom(Reader& r) {
    using C = Condition::Compare;
    // Operators are matched as whole tokens, so `<` can't be taken out of `<=` and the order here
    // is free. It also means they need blanks around them: `alpha Fade >= 0.5`, not `>=0.5`.
    static constexpr std::pair<std::string_view, C> kOps[] = {{"<", C::Less},
                                                              {"<=", C::LessEqual},
                                                              {"=", C::Equal},
                                                              {">=", C::GreaterEqual},
                                                              {">", C::Greater}};
    for (auto [word, op] : kOps) {
        if (r.peekIs(word)) {
            r.keyword(word);
            return op;
        }
    }
    r.expected("one of < <= = >= >");
}

// Reads one condition and leaves what follows it unread, because the caller may still expect a
// time limit there.
Condition condition(Reader& r) {
    using K = Condition::Kind;
    Token word = r.next("a condition");
    Condition c;
    if (word.raw == "scene") {
        c.kind = K::Scene;
        c.name = r.name("a scene name");
    } else if (word.raw == "next-scene") {
        c.kind = K::NextScene;
    } else if (word.raw == "log" || word.raw == "no-log") {
        c.kind = word.raw == "log" ? K::Log : K::NoLog;
        c.text = r.text("the text to look for");
    } else if (word.raw == "event" || word.raw == "no-event") {
        c.kind = word.raw == "event" ? K::Event : K::NoEvent;
        c.name = r.name("a kind of trace event");
        while (auto field = r.fieldValue()) c.fields.push_back(std::move(*field));
    } else if (word.raw == "state") {
        c.kind = K::State;
        c.name = r.name("a state field");
        // The shape is checked before the lookup, so a malformed name and a well-formed but
        // unknown one get different messages.
        if (!isStateFieldName(c.name))
            fail("expected a state field (field or Class.field), got " + quoted(c.name));
        if (!stateField(c.name)) fail("unknown state field " + quoted(c.name));
        c.value = r.value("a value");
    } else if (word.raw == "active" || word.raw == "shown") {
        c.kind = word.raw == "active" ? K::Active : K::Shown;
        c.name = r.name("an object name");
        c.expected = r.boolean();
    } else if (word.raw == "alpha") {
        c.kind = K::Alpha;
        c.name = r.name("an object name");
        c.compare = compareFrom(r);
        c.alpha = r.number();
    } else if (word.raw == "enabled") {
        c.kind = K::Enabled;
        c.name = r.name("an object name");
        c.component = r.name("a component type");
        c.expected = r.boolean();
    } else if (word.raw == "position") {
        c.kind = K::Position;
        c.name = r.name("an object name");
        Position point = r.position();
        if (point.isObject()) fail("expected a point x,y for the position of " + quoted(c.name));
        c.x = point.x;
        c.y = point.y;
        // A number right after the point is the tolerance, even in a wait. `wait-for position Door
        // 1,2 5` has tolerance 5 and the default limit; a limit needs a tolerance or `local`
        // before it, as in `1,2 0.5 5` or `1,2 local 5`.
        if (r.peekIsNumber()) c.tolerance = r.time("a tolerance");
        if (r.peekIs("local")) {
            r.keyword("local");
            c.local = true;
        }
    } else if (word.raw == "still") {
        c.kind = K::Still;
        c.name = r.name("an object name");
    } else {
        fail("unknown condition " + quoted(word.raw));
    }
    return c;
}

// The next scene is the one after the scene playing when a wait begins: something to wait for,
// not a state to check.
void onlyToWaitFor(const Condition& c) {
    if (c.kind == Condition::Kind::NextScene)
        fail("next-scene is a scene to wait for: wait-for next-scene");
}

// Reads a whole line: the first word sets the kind, the branch reads its arguments, and `finish`
// refuses leftovers. Branches that end in an optional argument rely on that to report a stray
// word.
Command command(Reader& r) {
    using K = Command::Kind;
    Token word = r.next("a command");
    Command c;
    if (word.raw == "wait") {
        c.kind = K::Wait;
        c.seconds = r.time("a number");
    } else if (word.raw == "frames") {
        c.kind = K::Frames;
        c.count = r.whole("a whole number of frames", INT32_MAX);
    } else if (word.raw == "tap") {
        c.kind = K::Tap;
        c.at = r.position();
    } else if (word.raw == "hold") {
        c.kind = K::Hold;
        c.at = r.position();
        c.seconds = r.time();
    } else if (word.raw == "drag") {
        c.kind = K::Drag;
        c.at = r.position();
        r.keyword("to");
        c.to = r.position();
        c.seconds = kDefaultDragTime;
        if (r.peekIs("in")) {
            r.keyword("in");
            c.seconds = r.time();
        }
    } else if (word.raw == "down") {
        c.kind = K::Down;
        c.at = r.position();
    } else if (word.raw == "move") {
        c.kind = K::Move;
        c.at = r.position();
        // Without `in`, a move takes 0 seconds, unlike a drag, which takes kDefaultDragTime.
        c.seconds = 0.0;
        if (r.peekIs("in")) {
            r.keyword("in");
            c.seconds = r.time();
        }
    } else if (word.raw == "up") {
        c.kind = K::Up;
    } else if (word.raw == "follow") {
        c.kind = K::Follow;
        c.object = r.name("an object name");
        r.keyword("under");
        c.underTag = r.name("a tag");
        if (r.peekIs("avoid")) {
            r.keyword("avoid");
            c.avoidTag = r.name("a tag");
        }
        if (r.peekIs("until")) {
            r.keyword("until");
            c.condition = condition(r);
            onlyToWaitFor(*c.condition);
            // `seconds` has two uses in a follow: with a condition it is the limit for reaching
            // it, and after `for` it is how long to follow.
            c.seconds = r.atEnd() ? kDefaultLimit : r.time("a time limit");
        } else if (r.peekIs("for")) {
            r.keyword("for");
            c.seconds = r.time();
        } else {
            r.expected("'until' or 'for'");
        }
    } else if (word.raw == "touch") {
        c.kind = K::Touch;
    } else if (word.raw == "mouse") {
        c.kind = K::Mouse;
    } else if (word.raw == "finger") {
        c.kind = K::Finger;
        // A bare `finger` leaves `count` as Command initialises it.
        if (!r.atEnd()) c.count = r.whole("a finger from 0 to 9", kMaxFinger);
    } else if (word.raw == "back") {
        c.kind = K::Back;
        if (!r.atEnd()) c.seconds = r.time();
    } else if (word.raw == "wait-for") {
        c.kind = K::WaitFor;
        c.condition = condition(r);
        c.seconds = r.atEnd() ? kDefaultLimit : r.time("a time limit");
    } else if (word.raw == "expect") {
        c.kind = K::Expect;
        c.condition = condition(r);
        onlyToWaitFor(*c.condition);
    } else if (word.raw == "seed") {
        c.kind = K::Seed;
        c.seed = r.wholeNumber("a whole number from 0 to 18446744073709551615");
    } else if (word.raw == "screenshot") {
        c.kind = K::Screenshot;
        c.file = r.name("a file name");
        // The file lands in the screenshots folder; a script may not write elsewhere.
        bool escapes = c.file.front() == '/' || c.file.front() == '\\';
        std::size_t start = 0;
        // Checks the path part by part, with both slashes as separators: `a/../b` is refused at
        // its second part, while `a..b` passes because only a part equal to `..` counts. After a
        // trailing slash `start` equals the size, which `compare` still accepts; one more would
        // throw.
        while (!escapes && start <= c.file.size()) {
            std::size_t end = c.file.find_first_of("/\\", start);
            if (end == std::string::npos) end = c.file.size();
            escapes = c.file.compare(start, end - start, "..") == 0;
            start = end + 1;
        }
        if (escapes)
            fail("screenshot file " + quoted(c.file) + " must stay inside the screenshots folder");
    } else {
        fail("unknown command " + quoted(word.raw));
    }
    r.finish();
    return c;
}

}  // namespace

// Accepts `field` or `Class.field`, each part made of ASCII letters, digits and underscores and
// not starting with a digit. The split is at the first dot, so `a.b.c` fails on the dot left in
// its second part, and `.hp` fails on its empty first part.
bool isStateFieldName(std::string_view name) {
    auto identifier = [](std::string_view part) {
        if (part.empty() || isDigit(part.front())) return false;
        for (char c : part)
            if (!(isDigit(c) || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
                return false;
        return true;
    };
    std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return identifier(name);
    return identifier(name.substr(0, dot)) && identifier(name.substr(dot + 1));
}

ParseResult parseScript(std::string_view text, std::string_view fileName) {
    ParseResult result;
    // A UTF-8 byte order mark would otherwise stick to the first word and make it an unknown
    // command.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int lineNumber = 0;
    while (!text.empty()) {
        // Counted before blank and comment lines are skipped, so the numbers, from 1, match those
        // in an editor.
        ++lineNumber;
        std::size_t newline = text.find('\n');
        std::string_view raw = text.substr(0, newline);
        // The last line may lack a newline; removing all that is left then ends the loop.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        try {
            // The comment goes first, so that the blanks in front of a `#` are trimmed too.
            std::string_view line = trim(stripComment(raw));
            if (line.empty()) continue;
            Reader reader(line, tokenize(line));
            Command c = command(reader);
            // Blank and comment lines may come before the seed, since they add no command. A
            // second seed is refused as well, because the first is already in the list.
            if (c.kind == Command::Kind::Seed && !result.commands.empty())
                fail(
                    "seed must be the script's first line: the game draws random numbers from "
                    "its first frame on");
            c.line = lineNumber;
            // The text is kept trimmed and without its comment.
            c.text = std::string(line);
            result.commands.push_back(std::move(c));
        } catch (const LineError& e) {
            // A script is taken whole or not at all: reading stops at the first bad line, and the
            // good lines before it are not returned.
            result.commands.clear();
            result.errorLine = lineNumber;
            result.error =
                std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + e.message;
            return result;
        }
    }
    return result;
}

}  // namespace bw::runner

/*
 * Runs a line-based script against the game, through a host that steps the frames. Loading splits
 * the text into words and checks each command, so a script with a bad line leaves nothing to run.
 * run then carries the commands out in order and stops at the first failure or at a quit. execute
 * reads the numbers again without checking them, so it depends on that earlier pass. Expectations
 * are compared with the same JSON that a dump writes, which keeps property names and values alike
 * in both.
 */
#include "engine/driver/Driver.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "engine/base/Random.h"
#include "engine/driver/AutoPlayer.h"
#include "engine/driver/Monkey.h"
#include "engine/driver/Registry.h"
#include "engine/driver/SessionRecorder.h"
#include "engine/host/ScriptedHost.h"
#include "engine/input/InputDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

namespace gb {

namespace {

// Floats in the dump are printed as their shortest decimal; an exact compare of what a
// person copied from a dump still needs this much slack.
constexpr double kMinTolerance = 1e-4;

// from_chars takes no leading '+', but people write "+3".
std::string_view withoutPlus(std::string_view t) {
    // Without the look at the second character "+-3" would lose its plus and read as -3. A lone
    // "+" stays as it is and then fails to parse.
    if (t.size() > 1 && t[0] == '+' && t[1] != '-' && t[1] != '+') t.remove_prefix(1);
    return t;
}

// TooBig is kept apart from NotANumber so that a message can call 1e999 out of range instead of
// denying that it is a number.
enum class Parsed { Ok, NotANumber, TooBig };

// NaN and infinities are not numbers here: nothing a script sets or waits for means them.
Parsed readNumber(const std::string& text, double& out) {
    const std::string_view t = withoutPlus(text);
    if (t.empty()) return Parsed::NotANumber;
    const auto res = fromChars(t.data(), t.data() + t.size(), out);
    // The whole word must be used up: "3px" stops at the 'p'. This comes before the range test, so
    // "1e999x" is not a number rather than too big.
    if (res.ptr != t.data() + t.size()) return Parsed::NotANumber;
    if (res.ec == std::errc::result_out_of_range) {
        // Overflow and underflow both land here; a tiny number is just close to zero.
        const double v = std::strtod(std::string(t).c_str(), nullptr);
        // 1e999 reads as infinity and is too big; 1e-999 reads as 0 and is accepted as that.
        if (std::fabs(v) > 1) return Parsed::TooBig;
        out = v;
        return Parsed::Ok;
    }
    // from_chars accepts "inf" and "nan", so they are refused here. By then out may already hold
    // them: callers must go by the result.
    if (res.ec != std::errc() || !std::isfinite(out)) return Parsed::NotANumber;
    return Parsed::Ok;
}

bool parseNumber(const std::string& text, double& out) { return readNumber(text, out) == Parsed::Ok; }

bool parseWhole(const std::string& text, long& out) {
    const std::string_view t = withoutPlus(text);
    if (t.empty()) return false;
    const auto res = std::from_chars(t.data(), t.data() + t.size(), out);
    // Both tests are needed: "3.5" leaves ".5" over with no error, while a number too long for a
    // long uses up its digits but sets the error.
    return res.ec == std::errc() && res.ptr == t.data() + t.size();
}

bool parseSeed(const std::string& text, std::uint64_t& out) {
    // An unsigned from_chars takes no sign, so "-1" is refused instead of wrapping round. A
    // leading '+' is refused too, unlike in the other number words.
    const auto res = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && res.ec == std::errc() && res.ptr == text.data() + text.size();
}

// Rounds to the nearest frame at 60 a second: 0.5 gives 30, and 0.008 gives 0, since 0.48 rounds
// down.
long secondsToFrames(double seconds) { return std::lround(seconds * 60.0); }

// The phase words of `touch ID PHASE X Y`.
std::optional<TouchPhase> touchPhaseOf(const std::string& word) {
    if (word == "down") return TouchPhase::Began;
    if (word == "move") return TouchPhase::Moved;
    if (word == "up") return TouchPhase::Ended;
    if (word == "cancel") return TouchPhase::Cancelled;
    return std::nullopt;
}

// Words are split at blanks; a word in double quotes may hold blanks and '#' (asset paths
// such as "sounds/big splash.mp3"). '#' outside quotes starts a comment.
bool splitWords(const std::string& line, std::vector<std::string>& words) {
    std::size_t i = 0;
    auto blank = [&](std::size_t k) { return line[k] == ' ' || line[k] == '\t' || line[k] == '\r'; };
    while (i < line.size()) {
        while (i < line.size() && blank(i)) ++i;
        if (i >= line.size() || line[i] == '#') break;
        // A quote opens a quoted word only where a word starts: in a"b c" it is an ordinary
        // character, and the words are a"b and c". There is no escape for a quote inside quotes,
        // and "" gives an empty word.
        if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos) return false;
            words.push_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        // A '#' ends a word even with no blank before it, so "wait 1#pause" gives the words wait
        // and 1.
        std::size_t j = i;
        while (j < line.size() && !blank(j) && line[j] != '#') ++j;
        words.push_back(line.substr(i, j - i));
        i = j;
    }
    return true;
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// "a", "a or b", "a, b or c".
std::string eitherOf(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += i + 1 == names.size() ? " or " : ", ";
        out += names[i];
    }
    return out;
}

// Checks what can be checked before anything runs; returns the reason when the command is
// not one the driver can carry out. Names of scenes, nodes and values are looked up when the
// command runs, since the game may only create them on the way.
std::string checkCommand(const std::vector<std::string>& w, const ScriptedHost* scripted) {
    // There must be at least one word; loadText skips blank and comment lines before it calls
    // this.
    const std::string& name = w[0];
    const std::size_t args = w.size() - 1;
    const std::string cmd = quoted(name);

    // Too big still counts as a number here; what each number may hold is checked after.
    auto numbers = [&](std::size_t count, const char* needs) -> std::string {
        if (args != count) return cmd + " needs " + needs;
        for (std::size_t i = 1; i <= count; ++i) {
            double v = 0;
            if (readNumber(w[i], v) == Parsed::NotANumber)
                return cmd + " needs " + needs + "; " + quoted(w[i]) + " is not a number";
        }
        return {};
    };
    // A finger may leave the window, but a point must still be one the engine can hold.
    auto coordinates = [&](std::size_t first, std::size_t last) -> std::string {
        for (std::size_t i = first; i <= last; ++i) {
            double v = 0;
            // Words that are not numbers must have been refused before this: "abc" would leave v
            // at 0 and pass. The limit is that of float, because execute narrows points to it;
            // 1e39 fits a double but is refused.
            if (readNumber(w[i], v) == Parsed::TooBig || std::fabs(v) > double(FLT_MAX))
                return cmd + " needs coordinates between -3.4e38 and 3.4e38; " + quoted(w[i]) +
                       " is out of range";
        }
        return {};
    };
    auto seconds = [&](std::size_t i) -> std::string {
        double s = 0;
        // checkScriptSeconds gives its reason without the command's name, which is put in front
        // here. The parsed value is dropped, as execute reads the word again.
        const std::string why = checkScriptSeconds(w[i], s);
        return why.empty() ? why : cmd + " " + why;
    };
    auto noArgs = [&]() -> std::string {
        return args == 0 ? std::string() : cmd + " takes nothing after it";
    };
    auto oneWord = [&](const char* needs) -> std::string {
        return args == 1 ? std::string() : cmd + " needs " + needs;
    };

    if (name == "wait") {
        // The plain number check goes first and settles the count of words, so that seconds can
        // read w[1] without looking whether it exists.
        if (std::string e = numbers(1, "a number"); !e.empty()) return e;
        return seconds(1);
    }
    if (name == "frames") {
        if (args != 1) return cmd + " needs a number";
        long n = 0;
        const std::string why = checkScriptFrames(w[1], n);
        return why.empty() ? why : cmd + " " + why;
    }
    if (name == "down" || name == "move" || name == "up" || name == "tap") {
        if (std::string e = numbers(2, "two numbers: X Y"); !e.empty()) return e;
        return coordinates(1, 2);
    }
    if (name == "touch") {
        // touch ID down|move|up|cancel X Y
        const std::string needs = "a finger id, down, move, up or cancel, and X Y";
        if (args != 4) return cmd + " needs " + needs;
        long id = 0;
        // execute narrows the id to int, so INT_MAX is the ceiling even where a long is wider.
        if (!parseWhole(w[1], id) || id < 0 || id > INT_MAX)
            return cmd + " needs a finger id from 0 to " + std::to_string(INT_MAX) + ", not " + quoted(w[1]);
        // execute dereferences the phase without a test and depends on this refusal.
        if (!touchPhaseOf(w[2])) return cmd + " needs down, move, up or cancel, not " + quoted(w[2]);
        for (std::size_t i = 3; i <= 4; ++i) {
            double v = 0;
            if (readNumber(w[i], v) == Parsed::NotANumber)
                return cmd + " needs " + needs + "; " + quoted(w[i]) + " is not a number";
        }
        return coordinates(3, 4);
    }
    if (name == "drag") {
        if (std::string e = numbers(5, "five numbers: X1 Y1 X2 Y2 S"); !e.empty()) return e;
        // Only the first four words are coordinates; the fifth is a duration and has the narrower
        // limits of seconds.
        if (std::string e = coordinates(1, 4); !e.empty()) return e;
        return seconds(5);
    }
    if (name == "back" || name == "background" || name == "foreground" || name == "context-loss" ||
        name == "quit")
        return noArgs();
    if (name == "host") {
        if (args != 2) return cmd + " needs a method and true or false";
        // execute uses scripted_ without a null test, so host commands have to be refused here
        // when there is no scripted host.
        if (!scripted) return "host commands need --host scripted";
        const HostDescription& host = scripted->description();
        if (!host.has(w[1])) return "unknown host method " + quoted(w[1]);
        // A known method that is no query has no answer to set, so the message lists the ones that
        // do.
        if (!host.isQuery(w[1])) {
            const std::vector<std::string> queries = host.queries();
            const std::string which =
                queries.empty() ? "a method that answers true or false" : eitherOf(queries);
            return cmd + " sets the answer of " + which + "; " + quoted(w[1]) + " answers nothing";
        }
        if (w[2] != "true" && w[2] != "false") return cmd + " needs true or false, not " + quoted(w[2]);
        return {};
    }
    if (name == "host-missing") {
        if (args != 1) return cmd + " needs a method name or all";
        if (!scripted) return "host commands need --host scripted";
        // "all" is a keyword before it is a method name, here as in execute, where it removes
        // every method.
        if (w[1] != "all" && !scripted->description().has(w[1])) return "unknown host method " + quoted(w[1]);
        return {};
    }
    if (name == "autoplay") {
        // autoplay [CAR] [until SCENE]
        std::size_t i = 1;
        // Whatever follows is taken for a car unless it is "until", so "autoplay Menu" is refused
        // with the message about cars.
        if (i < w.size() && w[i] != "until") {
            long car = 0;
            if (!parseWhole(w[i], car) || car < 1 || car > 4)
                return cmd + " takes a car from 1 to 4, not " + quoted(w[i]);
            ++i;
        }
        if (i < w.size()) {
            // Exactly one word must follow "until": in "autoplay 2 until Menu" i is 2 here and
            // there are 4 words.
            if (w[i] != "until" || i + 2 != w.size()) return cmd + " needs: autoplay [CAR] [until SCENE]";
        }
        return {};
    }
    if (name == "monkey") {
        // monkey FRAMES [SEED]
        long n = 0;
        if (args != 1 && args != 2) return cmd + " needs a number of frames and maybe a seed";
        if (std::string e = checkScriptFrames(w[1], n); !e.empty()) return cmd + " " + e;
        std::uint64_t seed = 0;
        // The seed may be left out; execute then takes the one last given to Random.
        if (args == 2 && !parseSeed(w[2], seed))
            return cmd + " needs a seed of 0 or more, not " + quoted(w[2]);
        return {};
    }
    if (name == "set") return args == 2 ? std::string() : cmd + " needs a name and a value";
    if (name == "goto" || name == "expect-scene") return oneWord("a scene name");
    if (name == "screenshot" || name == "dump") return oneWord("a file name");
    if (name == "expect") {
        if (args != 3 && args != 4) return cmd + " needs a node, a property, a value and maybe a tolerance";
        // How the expected value must look depends on the property's type, which is known only
        // once the node exists. The tolerance is the one word that can be judged now.
        if (args == 4) {
            double tol = 0;
            if (!parseNumber(w[4], tol) || tol < 0)
                return cmd + " needs a tolerance of 0 or more, not " + quoted(w[4]);
        }
        return {};
    }
    return "unknown command " + quoted(name);
}

// How a value of the dump reads in a message: pairs and boxes as X,Y and X,Y,W,H.
std::string describe(const Json& v) {
    if (v.isNull()) return "null";
    if (v.isString()) return v.asString();
    if (v.isArray()) {
        std::string out;
        for (const Json& e : v.asArray()) {
            if (!out.empty()) out += ',';
            // The recursion flattens nested arrays: [["a","b"],"c"] reads a,b,c.
            out += describe(e);
        }
        return out;
    }
    return v.dump();
}

// Invalid means the two could not be compared at all, so the message gives a reason instead of an
// expected and an actual value. It fails the script just as a mismatch does.
enum class Verdict { Match, Mismatch, Invalid };

struct Comparison {
    Verdict verdict = Verdict::Match;
    std::string actual;  // as the message shows it
    std::string reason;  // when invalid
};

// Reads the expected text as a comma-separated list and compares it number by number with the
// actual value, each within tol.
Comparison compareNumbers(const Json& actual, const std::string& expected, double tol) {
    Comparison c;
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Empty parts are kept, so "1,,2" and "1," give a part that fails to parse below and makes the
    // comparison invalid instead of being skipped over.
    while (true) {
        const std::size_t comma = expected.find(',', start);
        parts.push_back(
            expected.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    std::vector<double> want;
    for (const std::string& p : parts) {
        double v = 0;
        // A number too big for a double fails here as well and gets the same message.
        if (!parseNumber(p, v)) {
            c.verdict = Verdict::Invalid;
            c.reason = quoted(expected) + " is not a number";
            if (parts.size() > 1) c.reason = quoted(expected) + " is not a list of numbers";
            return c;
        }
        want.push_back(v);
    }

    std::vector<double> have;
    if (actual.isNumber()) {
        have.push_back(actual.asNumber());
    } else {
        // Whatever is no number must be an array by now; compare sends nothing else here.
        for (const Json& e : actual.asArray()) {
            // compare looked at the first element only, so a mixed array is caught here.
            if (!e.isNumber()) {
                c.verdict = Verdict::Invalid;
                c.reason = "this property cannot be compared";
                return c;
            }
            have.push_back(e.asNumber());
        }
    }
    c.actual = describe(actual);

    // One number against a pair means both, as for a uniform scale.
    const bool uniform = want.size() == 1 && have.size() > 1;
    // Differing counts are an error in the script and not a mismatch: "1,2" against the four
    // numbers of a box is invalid.
    if (!uniform && want.size() != have.size()) {
        c.verdict = Verdict::Invalid;
        c.reason = "the value has " + std::to_string(have.size()) + " numbers, " + quoted(expected) +
                   " has " + std::to_string(want.size());
        return c;
    }
    for (std::size_t i = 0; i < have.size(); ++i) {
        const double w = uniform ? want[0] : want[i];
        // The loop goes through all the numbers, and one that is off is enough. A difference of
        // exactly tol still matches.
        if (std::fabs(have[i] - w) > tol) c.verdict = Verdict::Mismatch;
    }
    // When one number was asked for and the actual ones are equal, the message shows one as well;
    // a scale of 2 by 3 is still shown as a pair.
    if (uniform && std::all_of(have.begin(), have.end(), [&](double h) { return h == have[0]; }))
        c.actual = Json(have[0]).dump();
    return c;
}

// The type of the actual value decides how the expected text is read: numbers with the tolerance,
// booleans, null and strings as exact words. What is left, such as an object or an empty array,
// cannot be compared.
Comparison compare(const Json& actual, const std::string& expected, double tol) {
    Comparison c;
    if (actual.isNumber() ||
        (actual.isArray() && !actual.asArray().empty() && actual.asArray()[0].isNumber()))
        return compareNumbers(actual, expected, tol);
    c.actual = describe(actual);
    if (actual.isBool()) {
        if (expected != "true" && expected != "false") {
            c.verdict = Verdict::Invalid;
            c.reason = "needs true or false, not " + quoted(expected);
        } else if ((expected == "true") != actual.asBool()) {
            c.verdict = Verdict::Mismatch;
        }
        return c;
    }
    // The word null matches a null value, but also a string that holds just that text.
    if (actual.isNull()) {
        if (expected != "null") c.verdict = Verdict::Mismatch;
        return c;
    }
    if (actual.isString()) {
        if (expected != actual.asString()) c.verdict = Verdict::Mismatch;
        return c;
    }
    c.verdict = Verdict::Invalid;
    c.reason = "this property cannot be compared";
    return c;
}

Json rectJson(const Rect& r) {
    return Json::array({Json(r.origin.x), Json(r.origin.y), Json(r.size.width), Json(r.size.height)});
}

// Searches depth first, a node before its children. Where names repeat, the first match in that
// order wins, so a deep node under an earlier child comes before a later sibling.
Node* findIn(Node& node, const std::string& name) {
    if (node.getName() == name) return &node;
    for (const auto& child : node.getChildren())
        if (Node* found = findIn(*child, name)) return found;
    return nullptr;
}

bool writeFile(const std::string& path, const std::string& text, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        if (error) *error = "cannot write " + quoted(path) + ": " + std::strerror(errno);
        return false;
    }
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose writes out what is still buffered, so a full disk may show only here. It is called
    // after a short write too, or the handle would leak.
    const bool closed = std::fclose(f) == 0;
    if (!ok || !closed) {
        if (error) *error = "cannot write " + quoted(path) + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

// Returns an empty string when the word is good and the reason otherwise; frames is written only
// on success. The reason lacks the command's name, which the caller puts in front.
std::string checkScriptFrames(const std::string& word, long& frames) {
    const std::string tooMany = "takes at most " + std::to_string(kMaxScriptFrames) +
                                " frames (10 hours at 60 fps), not " + quoted(word);
    long n = 0;
    if (!parseWhole(word, n)) {
        // Only digits, and still no long: far past the ceiling.
        const std::string_view t = withoutPlus(word);
        const bool digits =
            !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
        // "99999999999999999999" gets the message about the ceiling; "1.5" and
        // "-99999999999999999999" get the one about whole numbers.
        return digits ? tooMany : "needs a whole number of 0 or more, not " + quoted(word);
    }
    if (n < 0) return "needs a whole number of 0 or more, not " + quoted(word);
    if (n > kMaxScriptFrames) return tooMany;
    frames = n;
    return {};
}

std::string checkScriptSeconds(const std::string& word, double& seconds) {
    double s = 0;
    const Parsed parsed = readNumber(word, s);
    if (parsed == Parsed::NotANumber) return "needs a number of seconds, not " + quoted(word);
    // A number that is too big leaves nothing in s to judge, so the sign counts only for Ok.
    // "-1e999" therefore gets the message about the ceiling.
    if (parsed == Parsed::Ok && s < 0) return "needs a number of seconds that is not negative";
    if (parsed == Parsed::TooBig || s > kMaxScriptSeconds)
        return "takes at most " + std::to_string(long(kMaxScriptSeconds)) + " seconds (10 hours), not " +
               quoted(word);
    seconds = s;
    return {};
}

// scriptedHost may be null; scripts with host commands are then refused on loading.
Driver::Driver(DriverHost& host, ScriptedHost* scriptedHost) : host_(host), scripted_(scriptedHost) {}

bool Driver::loadFile(const std::string& path, std::string* error) {
    std::string text;
    if (path == "-") {
        // Standard input is read to its end before the first command is parsed, so commands cannot
        // be fed in while the game runs.
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        if (std::cin.bad()) {
            if (error) *error = "cannot read the script from standard input";
            return false;
        }
        return loadText(text, error);
    }
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) {
        if (error) *error = "cannot read script " + quoted(path) + ": " + std::strerror(errno);
        return false;
    }
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    // A directory opens fine and only fails on reading.
    const bool failed = std::ferror(f) != 0;
    // Kept before fclose, which may set errno itself and spoil the reason.
    const int readErrno = errno;
    std::fclose(f);
    if (failed) {
        if (error) *error = "cannot read script " + quoted(path) + ": " + std::strerror(readErrno);
        return false;
    }
    return loadText(text, error);
}

bool Driver::loadText(const std::string& text, std::string* error) {
    // The old commands go first and the new ones come in only after the last line has passed, so a
    // bad script leaves the driver empty. A loadFile that cannot read its input never gets here
    // and leaves the earlier commands in place.
    commands_.clear();
    quit_ = false;
    std::vector<Command> parsed;
    // Some editors start a UTF-8 file with a byte-order mark; anywhere else it is a typo.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    const bool marked = std::string_view(text).substr(0, kByteOrderMark.size()) == kByteOrderMark;
    std::istringstream in(marked ? text.substr(kByteOrderMark.size()) : text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count as well, so the number in a message is the one an editor
        // shows.
        ++number;
        std::vector<std::string> words;
        if (!splitWords(line, words)) {
            if (error) *error = "line " + std::to_string(number) + ": a quote is not closed";
            return false;
        }
        if (words.empty()) continue;
        if (std::string why = checkCommand(words, scripted_); !why.empty()) {
            if (error) *error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        parsed.push_back({number, std::move(words)});
    }
    commands_ = std::move(parsed);
    return true;
}

bool Driver::run(std::string* error) {
    // The commands are not used up by a run, so the same script can be run again once the old quit
    // is cleared.
    quit_ = false;
    for (const Command& c : commands_) {
        // A quit ends the script as a success: the commands after it, expectations included, are
        // not run.
        if (quit_ || host_.quitRequested()) break;
        std::string why;
        if (!execute(c, &why)) {
            if (error) *error = "line " + std::to_string(c.line) + ": " + why;
            return false;
        }
    }
    return true;
}

void Driver::frames(long n) {
    for (long i = 0; i < n; ++i) {
        // Asked before each frame, and quit_ carries the answer to the loops in drag and autoplay.
        // A request made during the last frame is not seen here; run asks the host again before
        // the next command.
        if (host_.quitRequested()) {
            quit_ = true;
            return;
        }
        host_.runFrame();
    }
}

bool Driver::execute(const Command& c, std::string* error) {
    const std::vector<std::string>& w = c.words;
    const std::string& cmd = w[0];
    SceneManager& sm = SceneManager::instance();
    InputDispatcher& input = sm.input();
    auto number = [&](std::size_t i) {
        double v = 0;
        // The result is not looked at: loading has already refused words that do not parse.
        parseNumber(w[i], v);
        return v;
    };
    auto point = [&](std::size_t i) { return Vec2(float(number(i)), float(number(i + 1))); };
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };

    if (cmd == "wait") {
        frames(secondsToFrames(number(1)));
    } else if (cmd == "frames") {
        long n = 0;
        parseWhole(w[1], n);
        frames(n);
    } else if (cmd == "down") {
        // The plain commands are finger 0, the same one that "touch 0" moves. They only queue the
        // event; the script needs a command that runs frames to let time pass.
        input.queueTouch(TouchPhase::Began, 0, point(1));
    } else if (cmd == "move") {
        input.queueTouch(TouchPhase::Moved, 0, point(1));
    } else if (cmd == "up") {
        input.queueTouch(TouchPhase::Ended, 0, point(1));
    } else if (cmd == "tap") {
        // Both ends are queued with no frame between them. To hold the finger for a while a script
        // uses down, wait and up.
        input.queueTouch(TouchPhase::Began, 0, point(1));
        input.queueTouch(TouchPhase::Ended, 0, point(1));
    } else if (cmd == "touch") {
        long id = 0;
        parseWhole(w[1], id);  // checked on loading, as the phase
        input.queueTouch(*touchPhaseOf(w[2]), int(id), point(3));
    } else if (cmd == "drag") {
        const Vec2 from = point(1);
        const Vec2 to = point(3);
        // At least one step, so a drag of 0 seconds still sends one move, with f at 1. A drag of
        // 0.5 seconds sends 30, one per frame.
        const long n = std::max(1L, secondsToFrames(number(5)));
        input.queueTouch(TouchPhase::Began, 0, from);
        for (long i = 1; i <= n; ++i) {
            // In double: the ends may be far apart, past what a float difference holds.
            const double f = double(i) / double(n);
            const auto along = [f](float a, float b) {
                return float(double(a) + (double(b) - double(a)) * f);
            };
            input.queueTouch(TouchPhase::Moved, 0, Vec2(along(from.x, to.x), along(from.y, to.y)));
            frames(1);
            // A quit is no failure, so this returns true; the finger is not lifted, as no Ended is
            // queued.
            if (quit_) return true;
        }
        input.queueTouch(TouchPhase::Ended, 0, to);
        // Unlike up, a drag runs a frame of its own after lifting the finger, so 0.5 seconds take
        // 31 frames in all.
        frames(1);
    } else if (cmd == "back") {
        input.queueBack();
    } else if (cmd == "background") {
        host_.enterBackground();
    } else if (cmd == "foreground") {
        host_.enterForeground();
    } else if (cmd == "host") {
        // Checked on loading: the method is one of the queries.
        (void)scripted_->setAnswer(w[1], w[2] == "true");
        SessionRecorder::command(w);
    } else if (cmd == "host-missing") {
        if (w[1] == "all")
            scripted_->removeAll();
        else
            (void)scripted_->removeMethod(w[1]);  // checked on loading
        SessionRecorder::command(w);
    } else if (cmd == "set") {
        std::string why;
        if (!ProgressRegistry::set(w[1], w[2], &why)) return fail(why);
        // Recorded only once the change has gone through: a set that fails has returned before
        // this. goto keeps the same order.
        SessionRecorder::command(w);
    } else if (cmd == "goto") {
        // An unknown name and a factory that gives no scene are told apart. In both cases the
        // command fails before the running scene is replaced.
        const SceneRegistry::Factory factory = SceneRegistry::find(w[1]);
        if (!factory) return fail("unknown scene " + quoted(w[1]));
        std::unique_ptr<Scene> scene = factory();
        if (!scene) return fail("scene " + quoted(w[1]) + " could not be created");
        sm.replaceSceneNow(std::move(scene));
        SessionRecorder::command(w);
    } else if (cmd == "screenshot") {
        std::string why;
        // The host may fail without giving a reason; the fallback keeps the message from ending
        // after the line number.
        if (!host_.screenshot(w[1], &why)) return fail(why.empty() ? "screenshot failed" : why);
    } else if (cmd == "context-loss") {
        std::string why;
        if (!host_.contextLoss(&why)) return fail(why.empty() ? "context-loss failed" : why);
    } else if (cmd == "dump") {
        return writeFile(w[1], dumpState().dump() + "\n", error);
    } else if (cmd == "expect-scene") {
        const Scene* running = sm.getRunningScene();
        if (!running) return fail("expect-scene: expected " + w[1] + ", but no scene is running");
        if (running->getName() != w[1])
            return fail("expect-scene: expected " + w[1] + ", got " + running->getName());
    } else if (cmd == "expect") {
        const std::string& nodeName = w[1];
        const std::string& property = w[2];
        const Node* node = findNode(nodeName);
        if (!node) return fail("no node named " + quoted(nodeName));
        // The node is dumped with its whole subtree to read one property. In return a script can
        // name what it sees in a dump, including fields that dumpExtra adds.
        const Json dumped = dumpNode(*node);
        const Json* actual = dumped.find(property);
        // "children" is in the JSON but is treated as absent, since it holds whole nodes and not a
        // value to compare.
        if (!actual || property == "children")
            return fail("node " + quoted(nodeName) + " has no property " + quoted(property));
        double tol = 0;
        if (w.size() > 4) parseNumber(w[4], tol);
        // The script can widen the tolerance but not go below kMinTolerance: with a tolerance of 0
        // a difference of 0.00005 still matches.
        const Comparison result = compare(*actual, w[3], std::max(tol, kMinTolerance));
        const std::string what = "expect " + nodeName + " " + property + ": ";
        if (result.verdict == Verdict::Invalid) return fail(what + result.reason);
        if (result.verdict == Verdict::Mismatch)
            return fail(what + "expected " + w[3] + ", got " + result.actual);
    } else if (cmd == "autoplay") {
        return autoplay(w, error);
    } else if (cmd == "monkey") {
        long n = 0;
        parseWhole(w[1], n);
        // Without a seed of its own the monkey takes the one last given to Random, or 0 if there
        // was none. The log line below prints it, so the same run can be asked for again.
        std::uint64_t seed = Random::lastSeed();
        if (w.size() > 2) parseSeed(w[2], seed);  // both checked on loading
        Monkey monkey(seed);
        std::string why;
        if (!monkey.play(host_, input, n, &why)) return fail("monkey: " + why);
        const Monkey::Stats& st = monkey.stats();
        log("monkey: seed %llu, %ld frames: %ld taps (%ld aimed), %ld drags, %d fingers at most, %ld left "
            "down, %ld back keys, %ld backgrounds, %ld context losses",
            static_cast<unsigned long long>(seed), n, st.taps, st.aimedTaps, st.drags, st.mostFingers,
            st.leftDown, st.backKeys, st.backgrounds, st.contextLosses);
        // The monkey is handed the host itself and does not go through frames, so a quit during
        // its play has to be noted here.
        if (host_.quitRequested()) quit_ = true;
    } else if (cmd == "quit") {
        quit_ = true;
    }
    return true;
}

// Lets the game's own player play until a given scene is up or, with none given, until the player
// says the round is done. A long time without progress is a failure.
bool Driver::autoplay(const std::vector<std::string>& w, std::string* error) {
    AutoPlayer::Options options;
    options.seed = Random::lastSeed();
    std::string until;
    std::size_t i = 1;
    if (i < w.size() && w[i] != "until") {
        long car = 0;
        parseWhole(w[i++], car);  // checked on loading
        options.car = int(car);
    }
    // i now stands at "until" or past the end. In "autoplay 2 until Menu" it is 2 and the scene is
    // w[3]; a plain "autoplay" leaves until empty.
    if (i + 1 < w.size()) until = w[i + 1];
    // Looked up before the first frame, so a misspelt scene fails at once and not after the player
    // has got stuck.
    if (!until.empty() && !SceneRegistry::find(until)) {
        if (error) *error = "autoplay: unknown scene " + quoted(until);
        return false;
    }
    std::unique_ptr<AutoPlayer> player = AutoPlayer::make(options);
    if (!player) {
        if (error) *error = "autoplay: this game has no player of its own";
        return false;
    }
    SceneManager& sm = SceneManager::instance();
    // Game time without progress after which the player is taken to be stuck.
    constexpr long kStuckFrames = 60 * 60;
    std::string last = player->progress();
    long still = 0;
    while (true) {
        const Scene* running = sm.getRunningScene();
        const std::string scene = running ? running->getName() : std::string();
        // Tested before a frame is played, so the command returns at once if the goal is already
        // met. With a scene given, the transition to it must be over too, and the end of the round
        // does not count.
        if (!until.empty() ? (scene == until && !sm.isTransitionRunning()) : player->roundDone()) return true;
        // This comes after the goal test, so a goal reached on the last frame allowed still counts
        // as success.
        if (still >= kStuckFrames) {
            if (error)
                *error = "autoplay: no progress for 60 s in " +
                         (scene.empty() ? std::string("no scene") : scene) + " at frame " +
                         std::to_string(sm.frameCount()) + " (" + last + ")";
            return false;
        }
        // The player gets the dispatcher before the frame, so that what it queues is there when
        // the frame runs.
        player->beforeFrame(sm.input());
        frames(1);
        // A quit ends the command as a success, even though the goal was not reached.
        if (quit_) return true;
        std::string now = player->progress();
        // Any change in the text counts as progress and starts the count again. A text that held a
        // running clock would keep a stuck player from ever being noticed.
        if (now != last) {
            last = std::move(now);
            still = 0;
        } else {
            ++still;
        }
    }
}

Json Driver::dumpState() {
    const Scene* running = SceneManager::instance().getRunningScene();
    Json::Object out;
    out.emplace_back("frame", Json(static_cast<long long>(SceneManager::instance().frameCount())));
    // With no scene running the "scene" and "root" keys stay, with an empty value, so readers of a
    // dump find the same keys either way.
    out.emplace_back("scene", running ? Json(running->getName()) : Json());
    out.emplace_back("progress", ProgressRegistry::values());
    out.emplace_back("root", running ? dumpNode(*running) : Json());
    return Json(std::move(out));
}

// The keys written here are also the property names that expect takes, so renaming one breaks the
// scripts that use it. Numbers that belong together go into one array, which expect compares with
// X,Y or X,Y,W,H.
Json Driver::dumpNode(const Node& node) {
    Json::Object o;
    const std::string texture = node.texturePath();
    const Vec2 pos = node.getPosition();
    const Vec2 anchor = node.getAnchorPoint();
    const Size size = node.getContentSize();
    o.emplace_back("name", Json(node.getName()));
    o.emplace_back("type", Json(node.typeName()));
    o.emplace_back("texture", texture.empty() ? Json() : Json(texture));
    o.emplace_back("pos", Json::array({Json(pos.x), Json(pos.y)}));
    o.emplace_back("anchor", Json::array({Json(anchor.x), Json(anchor.y)}));
    o.emplace_back("size", Json::array({Json(size.width), Json(size.height)}));
    o.emplace_back("scale", Json::array({Json(node.getScaleX()), Json(node.getScaleY())}));
    o.emplace_back("rotation", Json(node.getRotation()));
    o.emplace_back("z", Json(node.getLocalZOrder()));
    o.emplace_back("visible", Json(node.isVisible()));
    o.emplace_back("opacity", Json(int(node.getOpacity())));
    o.emplace_back("flipX", Json(node.isFlippedX()));
    o.emplace_back("bbox", rectJson(node.getBoundingBox()));
    o.emplace_back("world", rectJson(node.getWorldBoundingBox()));
    o.emplace_back("actions", Json(static_cast<unsigned long>(node.getNumberOfRunningActions())));
    // Called before the children are added, so a node's extra fields stand next to its own and not
    // after a long nested list.
    node.dumpExtra(o);
    Json::Array children;
    children.reserve(node.getChildren().size());
    // Each child is dumped in full in turn, in the order the node holds them, down to the leaves.
    for (const auto& child : node.getChildren()) children.push_back(dumpNode(*child));
    o.emplace_back("children", Json(std::move(children)));
    return Json(std::move(o));
}

Node* Driver::findNode(const std::string& name) {
    Scene* running = SceneManager::instance().getRunningScene();
    // The search starts at the scene itself, so its own name can be found too. Null means no scene
    // or no match; expect reports both as a missing node.
    return running ? findIn(*running, name) : nullptr;
}

}  // namespace gb

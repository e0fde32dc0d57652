/*
 * Keeps two process-wide tables, one from scene names to factories and one from progress names to
 * pointers at the game's own variables. Setting a progress value finds its entry, parses the text
 * by the type of the stored pointer, checks any range and writes straight through the pointer; a
 * dump reads through the same pointers, so it shows the current values. Both tables are searched
 * linearly and stay in order of first registration, which is also the order of the listings.
 */
#include "engine/driver/Registry.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include "engine/base/NumberText.h"
#include "engine/scene/Scene.h"

namespace gb {

namespace {

struct SceneEntry {
    std::string name;
    SceneRegistry::Factory factory;
};

// Built on the first call, so code that registers during static initialisation in another source
// file still finds a constructed vector.
std::vector<SceneEntry>& scenes() {
    static std::vector<SceneEntry> s;
    return s;
}

using ValuePtr = std::variant<int*, float*, bool*>;

// Both ends are allowed: with 1 to 5, the text "5" passes and "6" is refused.
struct IntRange {
    int min, max;
};

// The entry doesn't own the variable, which must outlive the entry or the next clear().
struct ProgressEntry {
    std::string name;
    ValuePtr value;
    std::optional<IntRange> range;
};

std::vector<ProgressEntry>& progress() {
    static std::vector<ProgressEntry> p;
    return p;
}

// The pointer leads into the vector, so a later push_back or clear may leave it dangling; use it
// at once.
ProgressEntry* findProgress(const std::string& name) {
    for (auto& e : progress())
        if (e.name == name) return &e;
    return nullptr;
}

// Registering a name again points it at the new variable, with the new range, but keeps its
// place in the dump.
void addProgress(const std::string& name, ValuePtr value, std::optional<IntRange> range = {}) {
    if (ProgressEntry* e = findProgress(name)) {
        e->value = value;
        e->range = range;
        return;
    }
    progress().push_back({name, value, range});
}

// from_chars takes no leading '+', but people write "+3".
std::string_view withoutPlus(std::string_view text) {
    // A sign after the plus keeps the plus in place, so "+-3" fails to parse instead of passing as
    // -3. A lone "+" is kept and fails too.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

bool parseInt(const std::string& text, int& out) {
    const std::string_view t = withoutPlus(text);
    if (t.empty()) return false;
    const auto res = std::from_chars(t.data(), t.data() + t.size(), out);
    // Parsing stops at the first character that doesn't fit, so the end is compared as well: "12x"
    // stops at the x and is refused. A number too big for int sets ec.
    return res.ec == std::errc() && res.ptr == t.data() + t.size();
}

bool parseFloat(const std::string& text, float& out) {
    const std::string_view t = withoutPlus(text);
    if (t.empty()) return false;
    const auto res = fromChars(t.data(), t.data() + t.size(), out);
    // Infinity and NaN are refused even where the parser accepts them.
    return res.ec == std::errc() && res.ptr == t.data() + t.size() && std::isfinite(out);
}

bool parseBool(const std::string& text, bool& out) {
    if (text == "true" || text == "1") {
        out = true;
        return true;
    }
    if (text == "false" || text == "0") {
        out = false;
        return true;
    }
    return false;
}

}  // namespace

void SceneRegistry::add(const std::string& name, Factory factory) {
    for (auto& e : scenes())
        if (e.name == name) {
            // Replacing in place keeps the name's position in names().
            e.factory = std::move(factory);
            return;
        }
    scenes().push_back({name, std::move(factory)});
}

SceneRegistry::Factory SceneRegistry::find(const std::string& name) {
    for (const auto& e : scenes())
        if (e.name == name) return e.factory;
    return {};
}

std::vector<std::string> SceneRegistry::names() {
    std::vector<std::string> out;
    out.reserve(scenes().size());
    for (const auto& e : scenes()) out.push_back(e.name);
    return out;
}

void SceneRegistry::clear() { scenes().clear(); }

void ProgressRegistry::addInt(const std::string& name, int* value) { addProgress(name, value); }
void ProgressRegistry::addInt(const std::string& name, int* value, int min, int max) {
    addProgress(name, value, IntRange{min, max});
}
void ProgressRegistry::addFloat(const std::string& name, float* value) { addProgress(name, value); }
void ProgressRegistry::addBool(const std::string& name, bool* value) { addProgress(name, value); }

bool ProgressRegistry::has(const std::string& name) { return findProgress(name) != nullptr; }

// Each branch parses into a local first, so a refused text leaves the game's variable as it was.
bool ProgressRegistry::set(const std::string& name, const std::string& text, std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (error) *error = reason;
        return false;
    };
    ProgressEntry* e = findProgress(name);
    if (!e) return fail("unknown progress value '" + name + "'");
    if (int** i = std::get_if<int*>(&e->value)) {
        int v = 0;
        if (!parseInt(text, v)) return fail(name + " is a whole number; '" + text + "' is not");
        // The range is checked only here; the game itself can move the variable outside it.
        if (e->range && (v < e->range->min || v > e->range->max))
            return fail(name + " is from " + std::to_string(e->range->min) + " to " +
                        std::to_string(e->range->max) + "; '" + text + "' is not");
        **i = v;
    } else if (float** f = std::get_if<float*>(&e->value)) {
        float v = 0.0f;
        if (!parseFloat(text, v)) return fail(name + " is a number; '" + text + "' is not");
        **f = v;
    } else {
        bool v = false;
        if (!parseBool(text, v)) return fail(name + " is true or false (or 1 or 0); '" + text + "' is not");
        *std::get<bool*>(e->value) = v;
    }
    return true;
}

Json ProgressRegistry::values() {
    Json::Object out;
    out.reserve(progress().size());
    for (const auto& e : progress()) {
        std::visit([&](auto* p) { out.emplace_back(e.name, Json(*p)); }, e.value);
    }
    return Json(std::move(out));
}

void ProgressRegistry::clear() { progress().clear(); }

}  // namespace gb

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Json.h"

namespace gb {

class Scene;

// Scene classes by name, so a script can `goto` them.
class SceneRegistry {
public:
    using Factory = std::function<std::unique_ptr<Scene>()>;
    static void add(const std::string& name, Factory factory);
    // Empty function when unknown.
    static Factory find(const std::string& name);
    static std::vector<std::string> names();
    static void clear();
};

// The game's process-wide progress values by qualified name ("SelectionScene::carSelected").
class ProgressRegistry {
public:
    static void addInt(const std::string& name, int* value);
    // A value the game only understands from min to max (a car number, a design): `set`
    // refuses the rest, since the scenes index their tables by it.
    static void addInt(const std::string& name, int* value, int min, int max);
    static void addFloat(const std::string& name, float* value);
    static void addBool(const std::string& name, bool* value);
    static bool has(const std::string& name);
    // false with a reason when the name is unknown, the text is not a value of its type or it
    // is outside the declared range.
    [[nodiscard]] static bool set(const std::string& name, const std::string& text, std::string* error);
    // Every value, in order of registration.
    static Json values();
    static void clear();
};

}  // namespace gb

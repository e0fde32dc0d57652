#pragma once

#include <optional>
#include <string>

#include "engine/host/HostDescription.h"

// The static methods of the host activity, by name; the signature follows from the kind of
// call, so the game never spells one out twice.
class GameHost {
public:
    static constexpr const char* kClassPath = "com/quillfern/Gearbay/Gearbay";

    // The activity's class and its eight methods, for the hosts that stand in for it (the
    // desktop's, the scripted one of tests and scripts).
    static const gb::HostDescription& description();

    // "()V"
    static void call(const std::string& method);
    // "(Ljava/lang/String;)V"
    static void call(const std::string& method, const std::string& text);
    // "()Z"; nothing when the host lacks the method.
    static std::optional<bool> ask(const std::string& method);
};

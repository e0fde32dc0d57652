#pragma once

#include <cstdint>
#include <functional>
#include <string>

// What stands between a child and every link out of the game: a sum written in words, over
// the running game, with a keypad for its two-digit answer. Only the right answer lets the
// link through, once; a wrong answer, a tap beside the panel, the close button or the back
// key shut it, and the game never stops beneath it. A child who cannot read yet cannot pass.
class ParentalGate {
public:
    static constexpr const char* kName = "ParentalGate";
    using Open = std::function<void(const std::string& url)>;

    // Puts it up for `url`; the question comes from `seed`, so a replayed session asks the
    // same. False (and nothing changes) when it is up already.
    static bool show(std::string url, Open open, std::uint64_t seed);
    static bool isShown();
    static void close();

    struct Question {
        int a = 0;
        int b = 0;
    };
    // The two numbers of a seed's sum: each from two to nine, their sum from 10 to 18.
    static Question questionFor(std::uint64_t seed);
    // The question of the gate that is up (zeros when none is).
    static Question shownQuestion();
};

/*
 * Holds the factory a game registers for its player; without one, make returns null and callers
 * must cope.
 */
#include "engine/driver/AutoPlayer.h"

namespace gb {

namespace {
AutoPlayer::Factory& factory() {
    static AutoPlayer::Factory f;
    return f;
}
}  // namespace

void AutoPlayer::setFactory(Factory f) { factory() = std::move(f); }

std::unique_ptr<AutoPlayer> AutoPlayer::make(const Options& options) {
    return factory() ? factory()(options) : nullptr;
}

}  // namespace gb

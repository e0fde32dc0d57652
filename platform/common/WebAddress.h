#pragma once

#include <string_view>

// An address a host may hand to a browser: http or https with a host, and no control
// characters. Links come from the game, but a host opens nothing else whatever it is given.
[[nodiscard]] bool isWebAddress(std::string_view url);

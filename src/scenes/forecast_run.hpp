#pragma once
// The forecast's play: the battle scene run headless on a copy of the store, with the catch-up's
// engine (fixed 1/60 s steps, no looks, the player's switches, auto-rebirth left out), on the
// calling thread.
#include <atomic>

#include "screens/forecast.hpp"

namespace scenes {

forecast::Result PlayForecast(const forecast::Request& q, const std::atomic<bool>& stop);

}  // namespace scenes

#pragma once

#include <optional>
#include <string>

// The stop-watch text of a racing time: minutes, seconds and hundredths ("01:23.46"
// for 83.456 s), hours dropped. The time is rounded to hundredths, halves to even.
// Nothing (nullopt) when it rounds to a whole second: the watch then keeps showing
// what it showed, which is how the race screen has always behaved.
std::optional<std::string> StopWatchText(float racingTime);

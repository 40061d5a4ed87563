#pragma once
// The formats the screens show amounts and durations in.
#include <string>
#include <string_view>

namespace rules {

// A currency amount as a whole number with thousands grouping: "0" for exactly 0; otherwise
// 15 significant digits (digits past them print as 0), then rounded to a whole number, halves
// away from zero both times; an amount that rounds to 0 is an empty text.
std::string FormatAmount(double amount, std::string_view groupSeparator);

// "mm:ss" of the seconds within the hour ("0:00" for s <= 0).
std::string FormatMinSec(int seconds);
// "hh:mm:ss", the hours unpadded from 10 on ("0:00" for s <= 0).
std::string FormatHourMinSec(int seconds);

}  // namespace rules

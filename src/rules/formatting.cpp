#include "rules/formatting.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace rules {

namespace {

// Adds one unit at the last of n decimal digits; returns true when it carried out of the first
// (999 -> 000).
bool roundUp(char* digits, std::size_t n) {
  for (std::size_t i = n; i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

void appendTwoDigits(std::string& out, int v) {
  out += static_cast<char>('0' + v / 10);
  out += static_cast<char>('0' + v % 10);
}

}  // namespace

std::string FormatAmount(double amount, std::string_view groupSeparator) {
  if (amount == 0) return "0";
  if (std::isnan(amount)) return "NaN";
  if (std::isinf(amount)) return amount < 0 ? "-Infinity" : "Infinity";

  // The exact decimal digits of the double: at most 767 significant digits, so this precision
  // never rounds, and the 16th digit alone decides the 15-digit rounding.
  char buf[800];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(amount), std::chars_format::scientific, 780);
  const char* e = std::find(buf, r.ptr, 'e');
  int exponent = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), r.ptr, exponent);
  char digits[16];
  digits[0] = buf[0];
  std::copy(buf + 2, buf + 17, digits + 1);

  // 15 significant digits.
  if (digits[15] >= '5' && roundUp(digits, 15)) {
    digits[0] = '1';  // 999... carried into 1000...
    ++exponent;
  }

  // The whole number: exponent + 1 digits before the point, the 15 kept digits then zeros.
  if (exponent < -1 || (exponent == -1 && digits[0] < '5')) return {};
  char whole[320];
  const char* first = whole;
  std::size_t n = static_cast<std::size_t>(exponent + 1);
  if (exponent == -1) {
    whole[0] = '1';
    n = 1;
  } else if (exponent >= 14) {
    std::copy(digits, digits + 15, whole);
    std::fill(whole + 15, whole + n, '0');
  } else {
    // A spare leading place takes the carry of 99.5 -> 100.
    whole[0] = '0';
    std::copy(digits, digits + n, whole + 1);
    if (digits[n] >= '5') roundUp(whole, n + 1);
    if (whole[0] == '0')
      ++first;
    else
      ++n;
  }

  std::string out;
  out.reserve(n + n / 3 * groupSeparator.size() + 1);
  if (amount < 0) out += '-';
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += groupSeparator;
    out += first[i];
  }
  return out;
}

std::string FormatMinSec(int seconds) {
  if (seconds <= 0) return "0:00";
  std::string out;
  appendTwoDigits(out, seconds % 3600 / 60);
  out += ':';
  appendTwoDigits(out, seconds % 60);
  return out;
}

std::string FormatHourMinSec(int seconds) {
  if (seconds <= 0) return "0:00";
  const int hours = seconds / 3600;
  std::string out;
  if (seconds < 36000) {
    appendTwoDigits(out, hours);
  } else {
    char buf[12];
    const auto r = std::to_chars(buf, buf + sizeof buf, hours);
    out.append(buf, r.ptr);
  }
  out += ':';
  appendTwoDigits(out, seconds % 3600 / 60);
  out += ':';
  appendTwoDigits(out, seconds % 60);
  return out;
}

}  // namespace rules

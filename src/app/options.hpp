#pragma once
// Checks of the numbers on the command lines of fivefold and fivefold-tool: a value outside what
// the option means is refused with a message naming the option, never clamped or wrapped.
#include <CLI/CLI.hpp>

namespace ff::options {

// The longest run either program is asked for: about 31 years.
inline constexpr double kMaxSeconds = 1e9;

// A decimal number of seconds from 0 to kMaxSeconds (no NaN, no infinity, no sign).
CLI::Validator Seconds();
// The same above 0.
CLI::Validator PositiveSeconds();
// A decimal seed from 0 to 18446744073709551615 (no sign, no hexadecimal).
CLI::Validator Seed();

// After a failed parse: prints what CLI11 prints (the help, the version, or the error with its
// hint) and returns the exit status, 0 for --help and --version and 1 for any error.
int exitStatus(const CLI::App& app, const CLI::ParseError& e);

}  // namespace ff::options

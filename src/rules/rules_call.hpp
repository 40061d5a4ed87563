#pragma once
// Calling a rules operation by name with text arguments, for `fivefold-tool rules call`:
// designers and scripts inspect the numbers the game shows without running a scene.
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class DataBaseScript;

namespace rules {

// An unknown operation, a wrong argument count or an argument that is not of its kind.
// The message names the operation and what it takes.
class CallError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The result as one line of JSON: integers as integers, floats and doubles in their shortest
// round-trip digits, texts as strings, booleans as true/false, arrays as arrays, a colour as
// "#rrggbb". Errors of the operation itself (a missing table row) pass through unchanged.
std::string CallOperation(DataBaseScript& rules, std::string_view name, std::span<const std::string> args);

// Throws CallError when CallOperation would refuse the name or the arguments; calls nothing.
void CheckCall(std::string_view name, std::span<const std::string> args);

// One line per operation: its name and what it takes ("GetHeroData hero (integer), level (integer)").
std::vector<std::string> OperationList();

}  // namespace rules

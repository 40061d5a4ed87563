#pragma once
// Device facts gathered from this machine.
#include <filesystem>

#include "platform/services.hpp"

namespace ff {

// The device's facts: a unique id kept in (or first written to) the profile folder, the language
// name from the locale ("English", "Korean", ...), model, operating system, screen size.
DeviceInfo detectDevice(const std::filesystem::path& profileDir);
// The language name for a locale such as "ko_KR.UTF-8"; "English" for anything unknown.
std::string languageFromLocale(std::string_view locale);

}  // namespace ff

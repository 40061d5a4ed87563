#pragma once
// The renderer probe's answer kept per machine: a small file in the profile holds the answer
// beside a description of the GL drivers it was found with, and the window probes again only
// when that description changes. Internal to platform/sdl; no SDL here.
#include <filesystem>
#include <string>
#include <vector>

namespace ff::sdl {

// The GL drivers as this process would load them, cheaply, without loading any: the display
// named, the variables that choose a GL driver, the GL libraries' real names, sizes and dates in
// libDirs, the dates of their DRI driver folders, the kernel's GPU drivers and NVIDIA's version.
std::string glDriverKey(const std::vector<std::filesystem::path>& libDirs);
// The usual library folders (and LD_LIBRARY_PATH's).
std::vector<std::filesystem::path> glLibraryDirs();

// The answer kept in file for key: empty when there is none, when it was found for another
// key, or when the file is damaged.
std::string rememberedProbe(const std::filesystem::path& file, const std::string& key);
// Keeps the answer for key, replacing the file whole; false (and nothing kept) when it cannot.
bool rememberProbe(const std::filesystem::path& file, const std::string& key, const std::string& answer);

}  // namespace ff::sdl

/*
 * Gathers what the program reports about the machine it runs on: an id, a language name, the
 * operating system and a model string. The id is read from a file in the profile folder, or made
 * up and written there when that file gives none, so it stays the same between runs as long as the
 * folder can be written. The language comes from the locale variables of the environment, cut down
 * to their language code and looked up in a fixed table.
 */
#include "platform/device.hpp"

#include <sys/utsname.h>

#include <cstdlib>
#include <random>
#include <utility>

#include "platform/files.hpp"
#include "platform/log.hpp"

namespace ff {

std::string languageFromLocale(std::string_view locale) {
  static constexpr std::pair<std::string_view, std::string_view> names[] = {
      {"en", "English"},    {"ko", "Korean"},        {"ja", "Japanese"},      {"zh", "Chinese"},
      {"th", "Thai"},       {"id", "Indonesian"},    {"ru", "Russian"},       {"vi", "Vietnamese"},
      {"pt", "Portuguese"}, {"de", "German"},        {"tr", "Turkish"},       {"fr", "French"},
      {"es", "Spanish"},    {"it", "Italian"},       {"nl", "Dutch"},         {"pl", "Polish"},
      {"sv", "Swedish"},    {"da", "Danish"},        {"fi", "Finnish"},       {"el", "Greek"},
      {"cs", "Czech"},      {"hu", "Hungarian"},     {"ro", "Romanian"},      {"bg", "Bulgarian"},
      {"sk", "Slovak"},     {"sl", "Slovenian"},     {"et", "Estonian"},      {"lv", "Latvian"},
      {"lt", "Lithuanian"}, {"hr", "SerboCroatian"}, {"sr", "SerboCroatian"}, {"lb", "Letzebuergesch"},
      {"ar", "Arabic"},     {"he", "Hebrew"},        {"uk", "Ukrainian"},
  };
  // Only the part before the first separator counts: "pt_BR.UTF-8" gives "pt", so Portuguese.
  // Without a separator the whole text is the code, so "C" or an empty locale matches nothing and
  // ends as English.
  const std::string_view code = locale.substr(0, locale.find_first_of("_.@-"));
  for (auto [c, n] : names)
    if (c == code) return std::string(n);
  return "English";
}

namespace {
std::string newDeviceId() {
  std::random_device rd;
  static constexpr char hex[] = "0123456789abcdef";
  std::string id;
  // Each digit takes four random bits, so the 32 digits carry 128.
  for (int i = 0; i < 32; ++i) id += hex[rd() & 15];
  return id;
}

// The first line of the file, empty when there is none yet.
std::string readLine(const std::filesystem::path& p) {
  std::string text;
  try {
    text = readRegularFile(p, 4096);
  } catch (const FileError& e) {
    // Only a missing file counts as no id yet. Other read errors go up to the caller, so an id
    // that exists but cannot be read is not replaced.
    if (!e.notFound()) throw;
  }
  return text.substr(0, text.find('\n'));
}
}  // namespace

DeviceInfo detectDevice(const std::filesystem::path& profileDir) {
  DeviceInfo d;
  const auto idFile = profileDir / "device-id";
  d.uniqueId = readLine(idFile);
  if (d.uniqueId.empty()) {
    d.uniqueId = newDeviceId();
    // A profile that cannot be written (a full disk) still plays; the id is made again next time.
    try {
      makePrivateFolder(profileDir);
      writePrivateFile(idFile, d.uniqueId + "\n");
    } catch (const FileError& e) {
      log::warn("cannot keep the device id: ", e.what());
    }
  }
  // The POSIX order of precedence; a variable that is set but empty counts as unset.
  const char* loc = std::getenv("LC_ALL");
  if (!loc || !*loc) loc = std::getenv("LC_MESSAGES");
  if (!loc || !*loc) loc = std::getenv("LANG");
  d.language = languageFromLocale(loc ? loc : "");
  utsname u{};
  if (uname(&u) == 0) {
    d.os = std::string(u.sysname) + " " + u.release;
    d.model = std::string("Desktop ") + u.machine;
  }
  return d;
}

}  // namespace ff

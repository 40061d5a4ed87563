/*
 * Reads the banner settings and fetches cells from a remote sheet kept as one text. The settings
 * are built once per engine and turned into download addresses. GetCell either answers from the
 * held sheet or queues a download; Poll later takes the finished downloads, replaces the held
 * sheet and calls the waiting methods. A method is called only when its cell is found, so a caller
 * learns of a failed fetch from ERROR_BOOL.
 */
#include "activities/go_sheets.hpp"

#include <filesystem>
#include <stdexcept>

#include "platform/engine.hpp"
#include "platform/files.hpp"

namespace {
// Carriage returns count as blanks, so a file with Windows line ends reads the same.
std::string trimmed(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return std::string(s.substr(b, e - b + 1));
}

struct SettingsHeld {
  bool read = false;
  PromotionSettings settings;
};
}  // namespace

// The id goes in twice, in the path and in the query: service "S" and id "ID" give
// "S/ID/export?format=tsv&id=ID&gid=0".
std::string PromotionSettings::SheetAddress() const {
  if (sheet_service.empty() || sheet_id.empty()) return {};
  std::string url = sheet_service;
  if (url.back() != '/') url += '/';
  url += sheet_id;
  url += "/export?format=tsv&id=";
  url += sheet_id;
  url += "&gid=0";
  return url;
}

std::string PromotionSettings::FileAddress(std::string_view fileId) const {
  if (file_service.empty() || fileId.empty()) return {};
  std::string url = file_service;
  if (url.back() != '/') url += '/';
  url += fileId;
  return url;
}

void PromotionSettings::Read(std::string_view text) {
  int line = 0;
  while (!text.empty()) {
    ++line;
    const auto nl = text.find('\n');
    std::string_view l = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    // A "#" starts a comment wherever it stands, so a value cannot contain one.
    if (const auto hash = l.find('#'); hash != std::string_view::npos) l = l.substr(0, hash);
    const std::string whole = trimmed(l);
    if (whole.empty()) continue;
    // Splits at the first "=", so a value may hold more of them: "review_url = a?b=c" gives
    // "a?b=c". When a key is repeated, the later line wins.
    const auto eq = whole.find('=');
    if (eq == std::string::npos) throw std::invalid_argument("line " + std::to_string(line) + ": no \"=\"");
    const std::string key = trimmed(std::string_view(whole).substr(0, eq));
    std::string value = trimmed(std::string_view(whole).substr(eq + 1));
    if (key == "sheet_service")
      sheet_service = std::move(value);
    else if (key == "sheet_id")
      sheet_id = std::move(value);
    else if (key == "app_id")
      app_id = std::move(value);
    else if (key == "file_service")
      file_service = std::move(value);
    else if (key == "document_id")
      document_id = std::move(value);
    else if (key == "review_url")
      review_url = std::move(value);
    else
      throw std::invalid_argument("line " + std::to_string(line) + ": unknown setting \"" + key + "\"");
  }
}

PromotionSettings& PromotionSettings::Of(ff::Engine& engine) {
  auto& held = engine.context<SettingsHeld>();
  if (!held.read) {
    // Set before the file is tried, so a file that throws is not read again by later calls.
    held.read = true;
    const std::filesystem::path file = std::filesystem::path(engine.dataDir()) / "promotion.cfg";
    std::error_code ec;
    // Without a data folder the path would be a bare "promotion.cfg" in the working directory,
    // hence the check for an empty name.
    if (!engine.dataDir().empty() && std::filesystem::exists(file, ec)) {
      PromotionSettings fromFile;
      fromFile.Read(ff::readRegularFile(file, 64 * 1024));
      // What the command line set before the first read wins over the file.
      auto keep = [](std::string& mine, std::string& theirs) {
        if (mine.empty()) mine = std::move(theirs);
      };
      keep(held.settings.sheet_service, fromFile.sheet_service);
      keep(held.settings.sheet_id, fromFile.sheet_id);
      keep(held.settings.app_id, fromFile.app_id);
      keep(held.settings.file_service, fromFile.file_service);
      keep(held.settings.document_id, fromFile.document_id);
      keep(held.settings.review_url, fromFile.review_url);
    }
  }
  return held.settings;
}

// Finds the line by counting newlines, then walks its tabs. For column 2 of "ab" tab "cd", the
// first pass finds the tab at index 2, the second starts at 3, meets no further tab and ends at 5,
// giving "cd".
std::optional<std::string> GoSheets::ReadCell(std::string_view sheet, int column, int row) {
  if (column < 1 || row < 1) return std::nullopt;
  std::string_view line;
  std::size_t at = 0;
  for (int r = 1;; ++r) {
    const auto nl = sheet.find('\n', at);
    if (r == row) {
      line = sheet.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at);
      break;
    }
    if (nl == std::string_view::npos) return std::nullopt;
    at = nl + 1;
  }
  std::size_t p = 0, start = 0, end = 0;
  for (int c = 1; c <= column; ++c) {
    // Each later cell starts just after the tab at p; the first cell has no tab before it and
    // starts at 0.
    start = c == 1 && column == 1 ? 0 : p + 1;
    if (start > line.size()) return std::nullopt;
    // Also makes an empty last cell count as absent, and a first cell in a line shorter than two
    // characters.
    if (p + 2 > line.size()) return std::nullopt;
    const auto tab = line.find('\t', p + 2);
    end = tab == std::string_view::npos ? line.size() : tab;
    p = end;
  }
  return std::string(line.substr(start, end - start));
}

void GoSheets::answer(const std::string& url, int column, int row, const Method& method) {
  if (ERROR_BOOL || cachedURL != url) return;
  if (auto v = ReadCell(cachedSheet, column, row)) method(url, column, row, *v);
}

void GoSheets::GetCell(const std::string& url, int column, int row, Method method) {
  // cachedURL starts out empty, so an empty address would otherwise match it and skip the error
  // below. On a match the method runs before GetCell returns.
  if (cachedURL == url && !url.empty()) {
    answer(url, column, row, method);
    return;
  }
  if (url.empty()) {
    // No sheet configured: as with no network.
    ERROR_BOOL = true;
    return;
  }
  pending_.push_back(
      {std::make_unique<ff::web::Download>(url, ff::web::kTextLimits), url, column, row, std::move(method)});
}

void GoSheets::Poll() {
  // Answers may request more cells: take the finished ones out first.
  std::vector<Pending> done;
  // GetCell may add to pending_ from inside a method, which would invalidate an iterator still
  // walking the list.
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->download->ready()) {
      done.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (Pending& d : done) {
    ff::web::Answer a = d.download->take();
    if (a.body.empty()) {
      ERROR_BOOL = true;
      continue;
    }
    // The flag, address and text must all be in place before answer(), which refuses while the
    // flag is set or the address differs, and whose method may call GetCell for the same sheet.
    ERROR_BOOL = false;
    cachedURL = d.url;
    cachedSheet = std::move(a.body);
    answer(d.url, d.column, d.row, d.method);
  }
}

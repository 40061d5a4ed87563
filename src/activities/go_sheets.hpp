#pragma once
// The small cell reader of the remote sheet (read as tab-separated text), and the addresses the
// two start-up banner screens read from.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/web.hpp"

namespace ff {
class Engine;
}

// Where the banners come from. Read from "promotion.cfg" in the data folder ("key = value" lines,
// "#" comments), then from the command line; an empty address means none is configured.
struct PromotionSettings {
  std::string sheet_service;  // the spreadsheet service's document address, before the id
  std::string sheet_id;
  std::string app_id;        // this game's id in the sheet
  std::string file_service;  // the file service's address, before a file id
  std::string document_id;   // the banner document's file id
  std::string review_url;    // the page players review the game on; empty: no review request

  // The sheet as tab-separated text; empty without a service and an id.
  std::string SheetAddress() const;
  // A file's address on the file service; empty without a service or an id.
  std::string FileAddress(std::string_view fileId) const;

  // Fills from "key = value" lines; unknown keys are refused with their line.
  void Read(std::string_view text);
  // The settings of this run: the data folder's file, then what the command line set.
  static PromotionSettings& Of(ff::Engine& engine);
};

class GoSheets {
 public:
  using Method = std::function<void(const std::string& url, int column, int row, const std::string& value)>;

  std::string cachedURL;
  std::string cachedSheet;
  bool ERROR_BOOL = false;

  // Fetches one cell and calls method when it is known: at once from the sheet held for the same
  // address, else once the download (one per request) has come back.
  void GetCell(const std::string& url, int column, int row, Method method);
  void ClearCache() {
    cachedURL.clear();
    cachedSheet.clear();
  }
  // Hands finished downloads their answers; the owner calls it every frame on the main thread.
  void Poll();
  bool Busy() const { return !pending_.empty(); }

  // The cell at column and row (both from 1) of a sheet's text, or nothing when the line or the
  // cell is not there. The tab search starts one character into each cell, so a one-character
  // first cell, or an empty cell, shifts the cells after it.
  static std::optional<std::string> ReadCell(std::string_view sheet, int column, int row);

 private:
  struct Pending {
    std::unique_ptr<ff::web::Download> download;
    std::string url;
    int column, row;
    Method method;
  };
  void answer(const std::string& url, int column, int row, const Method& method);
  std::vector<Pending> pending_;
};

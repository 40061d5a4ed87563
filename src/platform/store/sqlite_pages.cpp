#include "platform/store/sqlite_pages.hpp"

#include <bit>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>

namespace ff::pages {

namespace {

using Entry = PrefStore::Entry;
using Kind = PrefStore::Kind;

constexpr std::size_t kDbHeader = 100;
constexpr std::size_t kWalHeader = 32;
constexpr std::size_t kFrameHeader = 24;
constexpr std::size_t kMaxCommitStates = 64;  // the oldest transactions of a long log add nothing

std::uint32_t be32(std::string_view b, std::size_t at) {
  if (at + 4 > b.size()) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint32_t be16(std::string_view b, std::size_t at) {
  if (at + 2 > b.size()) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
  return (std::uint32_t{p[0]} << 8) | p[1];
}

bool validPageSize(std::uint32_t n) { return n >= 512 && n <= 65536 && std::has_single_bit(n); }

// SQLite's varint: up to nine bytes, big-endian, seven bits a byte but all eight in the ninth.
bool varint(std::string_view b, std::size_t& at, std::uint64_t& out) {
  out = 0;
  for (int i = 0; i < 9; ++i) {
    if (at >= b.size()) return false;
    const auto c = static_cast<unsigned char>(b[at++]);
    if (i == 8) {
      out = (out << 8) | c;
      return true;
    }
    out = (out << 7) | (c & 0x7f);
    if (!(c & 0x80)) return true;
  }
  return true;
}

// The size in bytes of a value of a serial type, or -1 for the reserved types.
long long serialSize(std::uint64_t t) {
  static constexpr int fixed[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, -1, -1};
  if (t < 12) return fixed[t];
  return static_cast<long long>((t - 12) / 2);
}

bool isInteger(std::uint64_t t) { return (t >= 1 && t <= 6) || t == 8 || t == 9; }
bool isBytes(std::uint64_t t) { return t >= 12; }

std::int64_t integer(std::string_view v, std::uint64_t t) {
  if (t == 8) return 0;
  if (t == 9) return 1;
  std::uint64_t u = 0;
  for (char c : v) u = (u << 8) | static_cast<unsigned char>(c);
  const unsigned bits = static_cast<unsigned>(v.size() * 8);
  if (bits < 64 && (u >> (bits - 1)) & 1) u |= ~std::uint64_t{0} << bits;  // sign-extend
  return static_cast<std::int64_t>(u);
}

double real(std::string_view v) {
  std::uint64_t u = 0;
  for (char c : v) u = (u << 8) | static_cast<unsigned char>(c);
  return std::bit_cast<double>(u);
}

// A float where an integer belongs, as SQLite converts it: toward zero, saturated, NaN as 0.
std::int64_t asInteger(double d) {
  if (!(d == d)) return 0;
  if (d >= 9.2233720368547758e18) return INT64_MAX;
  if (d <= -9.2233720368547758e18) return INT64_MIN;
  return static_cast<std::int64_t>(d);
}

struct Value {
  std::uint64_t type = 0;
  std::string_view bytes;
};

// The values of one record; false unless the header and the bodies fill the payload exactly.
bool parseRecord(std::string_view payload, std::vector<Value>& out) {
  out.clear();
  std::size_t at = 0;
  std::uint64_t headerSize = 0;
  if (!varint(payload, at, headerSize) || headerSize < at || headerSize > payload.size()) return false;
  std::vector<std::uint64_t> types;
  while (at < headerSize) {
    std::uint64_t t = 0;
    if (!varint(payload, at, t) || serialSize(t) < 0) return false;
    types.push_back(t);
  }
  if (at != headerSize) return false;
  std::size_t body = headerSize;
  for (std::uint64_t t : types) {
    const auto n = static_cast<std::size_t>(serialSize(t));
    if (n > payload.size() - body) return false;
    out.push_back({t, payload.substr(body, n)});
    body += n;
  }
  return body == payload.size();
}

// One state of the database: each page number to its bytes.
class PageSet {
 public:
  PageSet(std::size_t usable, bool carve) : usable_(usable), carve_(carve) {}
  void set(std::uint32_t n, std::string_view bytes) { pages_[n] = bytes; }
  void truncate(std::uint32_t count) { pages_.erase(pages_.upper_bound(count), pages_.end()); }
  std::string_view page(std::uint32_t n) const {
    auto it = pages_.find(n);
    return it == pages_.end() ? std::string_view{} : it->second;
  }

  // Every row and the save counter found in the pages.
  State rows() const {
    State s;
    std::set<std::string, std::less<>> seen;
    std::set<std::uint32_t> overflow;
    // Pages that say they are table leaves first; then, tolerantly, pages whose type byte is
    // damaged, unless a cell read so far uses them as overflow.
    for (int pass = 0; pass < 2; ++pass)
      for (const auto& [n, bytes] : pages_) {
        const std::size_t header = n == 1 ? kDbHeader : 0;
        if (bytes.size() <= header + 8) continue;
        const auto type = static_cast<unsigned char>(bytes[header]);
        const bool leaf = type == 0x0d;
        const bool known = type == 0x02 || type == 0x05 || type == 0x0a || leaf;
        if (pass == 0 ? !leaf : (known || overflow.count(n))) continue;
        leafCells(bytes, header, s, seen, overflow);
      }
    return s;
  }

 private:
  void leafCells(std::string_view page, std::size_t header, State& s, std::set<std::string, std::less<>>& seen,
                 std::set<std::uint32_t>& overflow) const {
    const std::size_t cells = be16(page, header + 3);
    std::size_t contentStart = be16(page, header + 5);
    if (contentStart == 0) contentStart = 65536;
    // The pointer array as the header counts it, or up to where the cells begin when that is
    // further (a damaged count must not hide cells).
    const std::size_t arrayStart = header + 8;
    const std::size_t end = std::min(usable_, std::max(arrayStart + 2 * cells, std::min(contentStart, usable_)));
    std::set<std::size_t> tried;
    std::map<std::size_t, std::size_t> cells_;  // where each row read begins and ends
    auto take = [&](std::size_t at) {
      std::vector<std::uint32_t> used;
      std::string payload;
      std::size_t cellEnd = 0;
      if (!cellPayload(page, at, payload, used, cellEnd) || !takeRow(payload, s, seen)) return false;
      overflow.insert(used.begin(), used.end());
      cells_[at] = cellEnd;
      return true;
    };
    for (std::size_t slot = arrayStart; slot + 2 <= end; slot += 2) {
      const std::size_t at = be16(page, slot);
      if (at < arrayStart + 2 || at >= usable_ || !tried.insert(at).second) continue;
      take(at);
    }
    if (!carve_) return;
    // Rows whose pointer is damaged are still where they were: try every byte no row covers.
    for (std::size_t at = arrayStart; at < usable_; ++at) {
      auto next = cells_.upper_bound(at);
      if (next != cells_.begin() && std::prev(next)->second > at) {
        at = std::prev(next)->second - 1;
        continue;
      }
      if (take(at)) at = cells_[at] - 1;
    }
  }

  bool cellPayload(std::string_view leaf, std::size_t at, std::string& payload, std::vector<std::uint32_t>& used,
                   std::size_t& cellEnd) const {
    std::string_view cell = leaf.substr(0, usable_);
    std::uint64_t size = 0, rowid = 0;
    if (!varint(cell, at, size) || !varint(cell, at, rowid)) return false;
    if (size > (std::uint64_t{1} << 30)) return false;
    const std::size_t u = usable_;
    const std::size_t maxLocal = u - 35;
    std::size_t local = static_cast<std::size_t>(size);
    if (size > maxLocal) {
      const std::size_t minLocal = (u - 12) * 32 / 255 - 23;
      const std::size_t k = minLocal + (static_cast<std::size_t>(size) - minLocal) % (u - 4);
      local = k <= maxLocal ? k : minLocal;
    }
    if (at + local > cell.size()) return false;
    payload.assign(cell.substr(at, local));
    cellEnd = at + local;
    if (payload.size() == size) return true;
    if (at + local + 4 > cell.size()) return false;
    cellEnd += 4;
    std::uint32_t next = be32(cell, at + local);
    while (payload.size() < size) {
      if (next == 0 || used.size() > pages_.size()) return false;
      const std::string_view o = page(next);
      if (o.size() < u) return false;
      used.push_back(next);
      const std::size_t take = std::min<std::size_t>(u - 4, static_cast<std::size_t>(size) - payload.size());
      payload.append(o.substr(4, take));
      next = be32(o, 0);
    }
    return true;
  }
  // A row of the preference table, or the save counter; false for anything else.
  static bool takeRow(std::string_view payload, State& s, std::set<std::string, std::less<>>& seen) {
    std::vector<Value> v;
    if (!parseRecord(payload, v)) return false;
    if (v.size() == 2 && v[0].type == 0 && isInteger(v[1].type)) {
      if (!s.saves) s.saves = integer(v[1].bytes, v[1].type);
      return true;
    }
    if (v.size() != 3 || !isBytes(v[0].type) || !isInteger(v[1].type)) return false;
    const std::int64_t kind = integer(v[1].bytes, v[1].type);
    if (kind < 0 || kind > 2) return false;
    Entry e;
    e.key.assign(v[0].bytes);
    const Value& val = v[2];
    switch (kind) {
      case 0:
        e.kind = Kind::Int;
        if (isInteger(val.type))
          e.i = integer(val.bytes, val.type);
        else if (val.type == 7)
          e.i = asInteger(real(val.bytes));
        break;
      case 1:
        e.kind = Kind::Float;
        if (val.type == 7)
          e.f = real(val.bytes);
        else if (isInteger(val.type))
          e.f = static_cast<double>(integer(val.bytes, val.type));
        break;
      default:
        e.kind = Kind::Text;
        if (isBytes(val.type)) e.s.assign(val.bytes);
    }
    if (!seen.insert(e.key).second) return true;
    s.rows.push_back(std::move(e));
    return true;
  }

  std::size_t usable_;
  bool carve_;
  std::map<std::uint32_t, std::string_view> pages_;
};

// The log's running checksum over 8-byte steps of two 32-bit words.
struct Sum {
  std::uint32_t a = 0, b = 0;
  void add(std::string_view bytes, bool bigEndian) {
    for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
      std::uint32_t x, y;
      std::memcpy(&x, bytes.data() + i, 4);
      std::memcpy(&y, bytes.data() + i + 4, 4);
      if (bigEndian != (std::endian::native == std::endian::big)) {
        x = __builtin_bswap32(x);
        y = __builtin_bswap32(y);
      }
      a += x + b;
      b += y + a;
    }
  }
};

struct Frame {
  std::uint32_t page = 0, commitSize = 0;
  std::string_view bytes;
  bool intact = false;
};

}  // namespace

Reading read(std::string_view db, std::string_view log, bool carve) {
  std::uint32_t pageSize = 0;
  const bool dbHeader = db.size() >= kDbHeader && db.substr(0, 16) == std::string_view("SQLite format 3\0", 16);
  if (dbHeader) {
    pageSize = be16(db, 16);
    if (pageSize == 1) pageSize = 65536;
  }
  if (!validPageSize(pageSize) && log.size() >= kWalHeader) pageSize = be32(log, 8);
  if (!validPageSize(pageSize)) pageSize = 4096;
  std::size_t reserved = dbHeader ? static_cast<unsigned char>(db[20]) : 0;
  if (pageSize - reserved < 480) reserved = 0;
  const std::size_t usable = pageSize - reserved;

  PageSet base(usable, carve);
  for (std::uint32_t n = 1; static_cast<std::size_t>(n) * pageSize <= db.size(); ++n)
    base.set(n, db.substr(static_cast<std::size_t>(n - 1) * pageSize, pageSize));

  // The log: frames whose salts are the header's and whose checksum holds against the frame
  // before (so one damaged frame does not condemn those after it, as it does for SQLite).
  std::vector<Frame> frames;
  bool headerOk = false;
  if (log.size() >= kWalHeader) {
    const std::uint32_t magic = be32(log, 0);
    const bool bigEndian = magic == 0x377f0683;
    Sum h;
    h.add(log.substr(0, 24), bigEndian);
    headerOk = (magic & ~1u) == 0x377f0682 && be32(log, 4) == 3007000 && be32(log, 8) == pageSize &&
               h.a == be32(log, 24) && h.b == be32(log, 28);
    const std::uint32_t salt1 = be32(log, 16), salt2 = be32(log, 20);
    // The first frame's checksum goes on from the header's as computed, so damage to the
    // header's stored checksum alone does not condemn it.
    std::uint32_t prevA = h.a, prevB = h.b;
    for (std::size_t at = kWalHeader; at + kFrameHeader + pageSize <= log.size(); at += kFrameHeader + pageSize) {
      Frame f;
      f.page = be32(log, at);
      f.commitSize = be32(log, at + 4);
      f.bytes = log.substr(at + kFrameHeader, pageSize);
      Sum s{prevA, prevB};
      s.add(log.substr(at, 8), bigEndian);
      s.add(f.bytes, bigEndian);
      f.intact = f.page != 0 && be32(log, at + 8) == salt1 && be32(log, at + 12) == salt2 &&
                 s.a == be32(log, at + 16) && s.b == be32(log, at + 20);
      prevA = be32(log, at + 16);
      prevB = be32(log, at + 20);
      frames.push_back(f);
    }
  }

  Reading r;
  r.states.push_back(base.rows());
  // SQLite reads the log up to the last commit before the first frame that fails.
  std::size_t sqliteFrames = 0;
  if (headerOk)
    for (std::size_t i = 0; i < frames.size() && frames[i].intact; ++i)
      if (frames[i].commitSize) sqliteFrames = i + 1;

  std::vector<std::size_t> commits;
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (frames[i].intact && frames[i].commitSize) commits.push_back(i);
  const std::size_t skip = commits.size() > kMaxCommitStates ? commits.size() - kMaxCommitStates : 0;
  PageSet state = base;
  std::size_t applied = 0;
  bool damagedBefore = !headerOk;
  for (std::size_t c = 0; c < commits.size(); ++c) {
    const std::size_t last = commits[c];
    for (; applied <= last; ++applied) {
      if (frames[applied].intact)
        state.set(frames[applied].page, frames[applied].bytes);
      else
        damagedBefore = true;
    }
    state.truncate(frames[last].commitSize);
    if (c < skip && last + 1 != sqliteFrames) continue;
    State s = state.rows();
    s.commit = static_cast<int>(c + 1);
    s.beyondDamage = damagedBefore;
    if (damagedBefore) r.logDamaged = true;
    r.states.push_back(std::move(s));
    if (last + 1 == sqliteFrames) r.sqliteState = r.states.size() - 1;
  }
  return r;
}

}  // namespace ff::pages

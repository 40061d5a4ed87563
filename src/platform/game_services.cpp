/*
 * Runs each cloud request on its own detached thread and brings the answer back to the thread that
 * calls Pump. A request passes through run, which queues a Pending and starts a thread that talks
 * to a ServicesFolder and leaves a closure or an error in the shared Job. Pump later takes entries
 * from the front of the queue and runs one of their two callbacks. Client state such as opened_
 * and signedIn_ is therefore changed only in public calls and in those callbacks, never on a
 * worker thread, and needs no lock. The counter session_ ties each answer to the sign-in it was
 * asked under.
 */
#include "platform/game_services.hpp"

#include <unistd.h>

#include <ctime>
#include <mutex>
#include <thread>
#include <utility>

namespace ff {

namespace {
// Per thread, as the engines are: a game installs its client on the thread it runs on.
thread_local GameServices* g_services = nullptr;
}  // namespace

std::string LeaderboardId(int number) { return "leaderboard." + std::to_string(number); }
std::string AchievementId(int number) { return "achievement." + std::to_string(number); }

std::string LocalTimeText(std::int64_t ms) {
  // Zero stands for "never written", so it gives a dash, not a date in 1970.
  if (ms <= 0) return "-";
  // Whole seconds only: 90000 ms becomes 90 s, shown as "1970-01-01 00:01" where local time is
  // UTC.
  const std::time_t t = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

std::int64_t GameServices::NowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

GameServices& gameServices() {
  // One per thread too: even the offline client keeps the listener the game gives it.
  thread_local OfflineGameServices offline;
  return g_services ? *g_services : offline;
}

// The pointer is kept as it is, so the owner must set nullptr or another client on this same
// thread before destroying this one.
void setGameServices(GameServices* services) { g_services = services; }

// What a call's thread and the main thread share; the thread may outlive the client.
struct FolderGameServices::Job {
  // Guards the three fields below once a worker thread has the job.
  std::mutex m;
  bool done = false;
  std::function<void()> deliver;  // set on success
  std::string error;              // set on failure
};

// The calling side's record of one request; the worker never sees it, only the job inside.
struct FolderGameServices::Pending {
  std::shared_ptr<Job> job;
  std::function<void(const std::string&)> failed;
  std::chrono::steady_clock::time_point deadline;
  std::uint64_t session = 0;
  std::uint64_t pumpAtStart = 0;
};

FolderGameServices::FolderGameServices() {
  char host[256] = {};
  // The last byte is held back and stays zero, because gethostname need not terminate a name it
  // cuts short.
  machine = ::gethostname(host, sizeof host - 1) == 0 && host[0] ? host : "this machine";
}

// Defined here because destroying pending_ needs the complete Pending type. It does not wait for
// workers; requests still out are never answered.
FolderGameServices::~FolderGameServices() = default;

// The qualified call matters: the NowMs override calls now(), so an unqualified one would recurse
// without end.
std::int64_t FolderGameServices::now() const { return clock ? clock() : GameServices::NowMs(); }

void FolderGameServices::log(const std::string& line) const {
  if (listener()) listener()->servicesLog(line);
}

void FolderGameServices::run(std::function<std::function<void()>(ServicesFolder&)> work,
                             std::function<void(const std::string&)> failed, bool create) {
  auto job = std::make_shared<Job>();
  auto p = std::make_unique<Pending>();
  p->job = job;
  p->failed = std::move(failed);
  // Counted from the call, so time spent waiting behind an earlier request in the queue counts
  // too.
  p->deadline = std::chrono::steady_clock::now() + timeout;
  p->session = session_;
  p->pumpAtStart = pumps_;
  pending_.push_back(std::move(p));
  // Detached: a share that hangs keeps only this thread waiting; its answer, if it ever comes,
  // lands in the job that nobody reads any more.
  std::thread([job, work = std::move(work), folder = folder_, create] {
    std::function<void()> deliver;
    std::string error;
    try {
      ServicesFolder db(folder, create);
      deliver = work(db);
    } catch (const std::exception& e) {
      error = e.what();
    }
    std::lock_guard lock(job->m);
    job->deliver = std::move(deliver);
    // A work function must return a non-empty closure even when it has nothing to deliver; an
    // empty one is reported as the failure "no answer".
    job->error = error.empty() && !job->deliver ? "no answer" : error;
    job->done = true;
  }).detach();
}

void FolderGameServices::Pump() {
  // Counted even when nothing is pending, since run stamps new requests with this number.
  ++pumps_;
  if (pending_.empty()) return;  // the clock is read only with a call out, not every frame
  const auto t = std::chrono::steady_clock::now();
  // Answers are handed on in the order the calls went out; one that is still out holds back
  // the later ones until it answers or times out.
  while (!pending_.empty()) {
    Pending& p = *pending_.front();
    // A request made when pumps_ is 5 is passed over by the next Pump (5 + 1 >= 6) and can be
    // answered from the one after (6 >= 7 is false).
    if (p.pumpAtStart + 1 >= pumps_) break;  // never on the frame the call went out
    std::function<void()> deliver;
    std::string error;
    {
      std::lock_guard lock(p.job->m);
      // Tested before the deadline, so an answer that came in late but before this look still
      // counts.
      if (p.job->done) {
        deliver = std::move(p.job->deliver);
        error = p.job->error;
      } else if (t >= p.deadline) {
        error =
            "the services folder did not answer within " + std::to_string(timeout.count() / 1000.0).substr(0, 3) + " s";
      } else {
        break;
      }
    }
    // The entry leaves the queue, and the job's lock is already released, before a callback runs:
    // a callback may start a new request, which appends to pending_.
    std::unique_ptr<Pending> done = std::move(pending_.front());
    pending_.erase(pending_.begin());
    // Neither callback runs for an answer from an older session, so a caller must not count on
    // hearing back after a sign-out.
    if (done->session != session_) continue;
    if (deliver)
      deliver();
    else if (done->failed)
      done->failed(error);
  }
}

void FolderGameServices::SignIn(const std::string& folder, const std::string& player) {
  if (signedIn_ || signingIn_) return;
  // Must come before the request is queued, so that it carries the new session number.
  ++session_;
  folder_ = folder;
  if (folder.empty() || !services_bounds::PlayerName(player)) {
    // Still answered on a later frame, as every call.
    auto p = std::make_unique<Pending>();
    // No thread knows this job, so it is filled in without the lock. The deadline stays unset, as
    // Pump does not look at it once done is true.
    p->job = std::make_shared<Job>();
    p->job->done = true;
    p->job->error = folder.empty()   ? "no services folder chosen"
                    : player.empty() ? "no player name"
                                     : "a player name of at most 40 bytes without control characters";
    p->failed = [this](const std::string& e) {
      signingIn_ = false;
      if (listener()) listener()->servicesSignedIn(false, e);
    };
    p->session = session_;
    p->pumpAtStart = pumps_;
    pending_.push_back(std::move(p));
    signingIn_ = true;
    return;
  }
  signingIn_ = true;
  // The work itself does nothing: sign-in succeeds if the worker can construct the ServicesFolder,
  // and an exception from that is the failure. Only this request passes create as true.
  run(
      [this, player](ServicesFolder&) -> std::function<void()> {
        return [this, player] {
          signingIn_ = false;
          signedIn_ = true;
          player_ = player;
          opened_.reset();
          if (listener()) listener()->servicesSignedIn(true, player);
        };
      },
      [this](const std::string& e) {
        signingIn_ = false;
        if (listener()) listener()->servicesSignedIn(false, e);
      },
      true);
}

void FolderGameServices::SignOut() {
  // Answers still out are dropped, but their threads are not stopped, so a write already begun may
  // still reach the folder.
  ++session_;
  signedIn_ = signingIn_ = false;
  opened_.reset();
  player_.clear();
  folder_.clear();
}

void FolderGameServices::Check_Data_Opened() {
  if (signedIn_ && !opened_) OpenSavedGame_Auto();
}

void FolderGameServices::OpenSavedGame_Auto() {
  if (!signedIn_) return;
  // Player and slot name are copied into the work, because the members may change while the thread
  // runs. The captured this is used only by the closures Pump runs.
  run(
      [this, player = player_, name = slotName](ServicesFolder& db) -> std::function<void()> {
        const SlotInfo info = db.slot(player, name);
        return [this, info] {
          opened_ = info.revision;
          writtenAt_ = info.writtenAt;
          log("Saved game opened successfully!");
          if (listener()) listener()->servicesOpened(true, {});
        };
      },
      [this](const std::string& e) {
        log("Open saved game failed with error: " + e);
        if (listener()) listener()->servicesOpened(false, e);
      });
}

void FolderGameServices::Save_Cloud(std::span<const std::uint8_t> bytes) {
  if (!signedIn_) return;
  // The bytes are not kept for later: the caller has to save again once the slot is open.
  if (!opened_) {
    log("save - not opend");
    OpenSavedGame_Auto();
    return;
  }
  log("save - is opend");
  // The span belongs to the caller and may be gone before the thread reads it, hence the copy.
  std::string data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  run(
      [this, player = player_, name = slotName, data = std::move(data), base = *opened_, at = now(),
       who = machine](ServicesFolder& db) -> std::function<void()> {
        const SlotWrite w = db.write(player, name, data, base, at, who);
        return [this, w, name, at] {
          // The revision returned becomes the base of the next save.
          opened_ = w.revision;
          // If the other machine's copy stayed in the slot, the time of this write is not the
          // slot's time.
          if (w.kept) writtenAt_ = at;
          log("The data of saved game '" + name + "' was updated successfully.");
          if (w.conflict)
            log(w.kept ? "Another machine had saved: its copy is kept as a conflict copy."
                       : "Another machine saved later: this copy is kept as a conflict copy.");
          // A conflict is still reported as success, even when this copy was the one set aside.
          if (listener()) listener()->servicesSaved(true, {});
        };
      },
      [this](const std::string& e) {
        log("Save game data failed with error: " + e);
        if (listener()) listener()->servicesSaved(false, e);
      });
}

void FolderGameServices::Load_Cloud() {
  if (!signedIn_) return;
  if (!opened_) {
    OpenSavedGame_Auto();
    return;
  }
  run(
      [this, player = player_, name = slotName](ServicesFolder& db) -> std::function<void()> {
        SlotRead r = db.read(player, name);
        return [this, r = std::move(r)] {
          // Reading also moves the base revision, so a save after a load builds on what was just
          // read.
          opened_ = r.info.revision;
          writtenAt_ = r.info.writtenAt;
          if (listener()) listener()->servicesLoaded(true, r.bytes);
        };
      },
      [this](const std::string& e) {
        log("Load game data failed with error: " + e);
        if (listener()) listener()->servicesLoaded(false, e);
      });
}

void FolderGameServices::ReportScore(const std::string& board, std::int64_t score) {
  if (!signedIn_) return;
  run(
      [board, score, player = player_, at = now()](ServicesFolder& db) -> std::function<void()> {
        db.report(board, player, score, at);
        // An empty step, not a null function, which run would turn into "no answer". The listener
        // hears of a failure only as a log line.
        return [] {};
      },
      [this, board](const std::string& e) { log("Report score " + board + " failed with error: " + e); });
}

void FolderGameServices::UnlockAchievement(const std::string& achievement) {
  if (!signedIn_) return;
  run(
      [achievement, player = player_, at = now()](ServicesFolder& db) -> std::function<void()> {
        db.unlock(achievement, player, at);
        // Non-null for the same reason as in ReportScore.
        return [] {};
      },
      [this, achievement](const std::string& e) { log("Unlock " + achievement + " failed with error: " + e); });
}

void FolderGameServices::FetchBoards(std::vector<std::string> ids, BoardsDone done) {
  if (!signedIn_) {
    // Answered inside the call itself, unlike the signed-in path, so the caller must be ready for
    // done to run before this returns.
    done(false, {}, "not signed in");
    return;
  }
  // Both the success and the failure closure need the one callback; Pump runs at most one of them.
  auto shared = std::make_shared<BoardsDone>(std::move(done));
  run(
      [ids = std::move(ids), player = player_, shared](ServicesFolder& db) -> std::function<void()> {
        auto boards = db.boards(player, ids);
        return [shared, boards = std::move(boards)]() mutable { (*shared)(true, std::move(boards), {}); };
      },
      [shared](const std::string& e) { (*shared)(false, {}, e); });
}

void FolderGameServices::FetchAchievements(std::vector<std::string> ids, AchievementsDone done) {
  if (!signedIn_) {
    done(false, {}, "not signed in");
    return;
  }
  auto shared = std::make_shared<AchievementsDone>(std::move(done));
  run(
      [ids = std::move(ids), player = player_, shared](ServicesFolder& db) -> std::function<void()> {
        auto list = db.achievements(player, ids);
        // Mutable so that the list can be moved out, which is sound because Pump runs a delivery
        // once.
        return [shared, list = std::move(list)]() mutable { (*shared)(true, std::move(list), {}); };
      },
      [shared](const std::string& e) { (*shared)(false, {}, e); });
}

}  // namespace ff

/*
 * Compares the store's durable flag with the one remembered in the engine's context and returns a
 * text number only when they differ, so each change is reported once.
 */
#include "flow/save_watch.hpp"

namespace {

constexpr int kSavingStopped = 1862, kSavingWorks = 1863, kCannotWrite = 1864;

struct SaveWatch {
  bool known = false;
  bool durable = true;
};

}  // namespace

int SaveStateNotice(ff::Engine& engine) {
  SaveWatch& w = engine.context<SaveWatch>();
  const bool durable = engine.prefs().durable();
  if (!w.known) {
    w.known = true;
    w.durable = durable;
    return durable ? 0 : kCannotWrite;
  }
  if (durable == w.durable) return 0;
  w.durable = durable;
  return durable ? kSavingWorks : kSavingStopped;
}

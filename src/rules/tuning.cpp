#include "rules/tuning.hpp"

#include "rules/data_base_script.hpp"

namespace rules {

void ApplyTuning(DataBaseScript& r) {
  // Honor comes only from rebirths, one to a few each; at ten a draw the specials slept.
  r.PRICE_SPEACIAL_OPEN = kSpecialDrawHonor;
}

}  // namespace rules

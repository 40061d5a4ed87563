/*
 * Copies the stored notice to its label at start.
 */
#include "flow/lobby_event.hpp"

void Lobby_Event::start() {
  if (Label_Event) Label_Event->setText(engine().prefs().getString("NOTICE1"));
}

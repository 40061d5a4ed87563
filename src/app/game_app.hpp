#pragma once

namespace ff {
// The game's command line and start-up; returns the process exit code.
int gameMain(int argc, char** argv);
}  // namespace ff

#pragma once
// The clipboard: the desktop's while the game has a window, else one of the process's own (a
// headless run, a test), so copy and paste work the same everywhere. Called on taps, never per frame.
#include <filesystem>
#include <string>

namespace ff {

// Puts the text on the clipboard; false when the desktop refused it.
bool setClipboardText(const std::string& text);
// The clipboard's text; empty when it holds none.
std::string clipboardText();

// The file a save's text is written to and read back from beside the clipboard (the game keeps
// it in the profile folder); empty, the default, when there is none.
void setSaveTextFile(std::filesystem::path file);
std::filesystem::path saveTextFile();

}  // namespace ff

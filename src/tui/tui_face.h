#pragma once

#include <filesystem>

namespace morva {

// Runs the bot with the full-screen terminal UI until it ends; returns the exit status. The terminal
// is left as it was found on every way out.
int RunFullScreenFace(const std::filesystem::path& profileDir);

}  // namespace morva

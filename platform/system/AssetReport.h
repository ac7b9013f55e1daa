#pragma once
// Missing asset files on the console. In an asset folder that holds the game's pictures
// and sounds, each missing file gets one line naming it. With the folder missing or empty,
// start-up has said so in one line; then the files are only counted, and one line at the
// end of the run gives their number (the outlined placeholders and the silence show the
// rest).
#include <string>

namespace platform::system {

// path: the asset path as the game asked for it; line: the console line naming it.
void reportMissingAsset(const std::string& path, const std::string& line);

// Why a folder holds no assets to use: "not found", or "holds no pictures or sounds" when
// it has neither an images nor an audio folder. Empty for a usable folder.
std::string assetFolderProblem(const std::string& folder);

}  // namespace platform::system

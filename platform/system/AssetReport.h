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

// False for a folder that is missing or has neither an images nor an audio folder.
bool assetFolderUsable(const std::string& folder);

// The different files counted so far in this run while the folder is missing or empty.
int missingAssetCount();

}  // namespace platform::system

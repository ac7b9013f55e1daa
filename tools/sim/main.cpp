// tibbleroo-sim: runs the game's scenes on the headless engine from a script on stdin,
// one command a line, one JSON answer a line.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/Platform.h"
#include "platform/system/CommandLine.h"
#include "platform/system/Files.h"
#include "tools/sim/SimSession.h"

namespace {
void usage() {
    std::cerr << "usage: tibbleroo-sim [--docs DIR] [--assets DIR] [--platform NAME] [--model NAME] "
                 "[--screen WxH] [--epoch SECONDS]\n";
}
}  // namespace

int main(int argc, char** argv) {
    // Lines are read a byte at a time from the stream's own buffer, not through stdio's.
    std::ios::sync_with_stdio(false);
    platform::EngineConfig cfg;
    cfg.headless = true;
    cfg.assetDir = TIBBLEROO_DEFAULT_ASSETS;
    cfg.settingsPath = TIBBLEROO_DEFAULT_SETTINGS;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto shared = platform::takeEngineOption(argc, argv, i, cfg);
        if (shared == platform::OptionResult::Taken) continue;
        if (shared == platform::OptionResult::Bad) return 2;
        if (a == "--help" || a == "-h") {
            usage();
            return 0;
        }
        usage();
        return 2;
    }
    std::string ownFolder;  // made for this run, removed when it ends
    if (cfg.documentsDir.empty()) {
        // A fresh folder per run, so runs repeat exactly.
        char tmpl[] = "/tmp/tibbleroo-sim-XXXXXX";
        if (char* d = mkdtemp(tmpl)) cfg.documentsDir = ownFolder = d;
    }
    // A folder the game is playing on is not the runner's to save into.
    std::unique_ptr<platform::system::FolderLock> folderLock;
    auto folderUse = platform::system::FolderUse::WithoutSaving;
    if (!cfg.documentsDir.empty())
        folderUse = platform::system::takeDocumentsFolder(cfg.documentsDir, folderLock);
    else
        platform::logLine("no folder for this run can be made in /tmp; the game plays without saving");
    if (folderUse == platform::system::FolderUse::Quit) return 1;
    platform::Engine::boot(cfg);
    if (folderUse == platform::system::FolderUse::WithoutSaving) platform::Engine::get().store().stopSaving();
    sim::SimSession session;
    std::string line;
    while (!session.quit()) {
        const auto read = sim::readLine(std::cin, line);
        if (read == sim::LineRead::End) break;
        std::cout << (read == sim::LineRead::TooLong ? session.answerTooLong() : session.answer(line)) << "\n"
                  << std::flush;
    }
    platform::Engine::shutdown();
    folderLock.reset();
    if (!ownFolder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(ownFolder, ec);
    }
    return 0;
}

// For the kill test: takes the documents folder like the game does, then saves the store
// over and over, each state whole (the counter and a payload that says the same), and
// prints the counter of each save once it has returned.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/store/Store.h"
#include "platform/system/Files.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: store_saver FOLDER\n");
        return 2;
    }
    std::unique_ptr<platform::system::FolderLock> lock;
    if (platform::system::takeDocumentsFolder(argv[1], lock) != platform::system::FolderUse::Saving) return 1;
    platform::Store store(argv[1]);
    auto n = static_cast<long>(store.getNumber("counter").value_or(0));
    for (;;) {
        ++n;
        // A payload of some kilobytes, so that a kill lands inside a write as often as not.
        store.save({{"counter", static_cast<double>(n)}, {"payload", std::string(8192, 'a' + n % 26)}});
        std::printf("%ld\n", n);
        std::fflush(stdout);
    }
}

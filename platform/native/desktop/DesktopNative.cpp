/*
 * Gives checked addresses to the desktop, tells whether mail can be composed, and runs connection
 * probes. The base class does the address checks and calls handOff and mailHandlerPresent here;
 * both look for xdg-open on PATH first. probeTcp only queues work: a probe advances, and its
 * callback runs, when update is called.
 */
#include "platform/native/desktop/DesktopNative.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/native/NativeBase.h"
#include "platform/native/desktop/TcpProbe.h"

extern char** environ;

namespace platform {

namespace {

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/local/bin:/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // A shell reads an empty entry as the current directory; here it is skipped, so
        // "/usr/bin::/bin" searches two directories.
        if (dir.empty()) continue;
        const std::string full = dir + "/" + program;
        if (access(full.c_str(), X_OK) == 0) return true;
    }
    return false;
}

// The desktop's default mailto handler, asked of xdg-mime with fixed arguments (no shell,
// nothing from outside); empty when none is set.
std::string defaultMailHandler() {
    int out[2];
    // Both ends close by themselves in the child on exec; the copy made at descriptor 1 does not
    // carry the flag and stays open as its output.
    if (pipe2(out, O_CLOEXEC) != 0) return "";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    char a0[] = "xdg-mime", a1[] = "query", a2[] = "default", a3[] = "x-scheme-handler/mailto";
    char* argv[] = {a0, a1, a2, a3, nullptr};
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, "xdg-mime", &fa, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&fa);
    // Otherwise the parent would hold a write end itself and the read loop would not see the end
    // of the output.
    close(out[1]);
    std::string answer;
    if (rc == 0) {
        char buf[256];
        for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0 && answer.size() < 4096;)
            answer.append(buf, n);
        // Reaps the child so it does not stay a zombie; the exit status is ignored, the text alone
        // decides.
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(out[0]);
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == ' ')) answer.pop_back();
    return answer;
}

class DesktopNative final : public NativeBase {
  public:
    void probeTcp(const std::string& host, int port, double timeoutMs,
                  std::function<void(bool)> onDone) override {
        if (onDone) onDone = Owner::application().bind(std::move(onDone));
        probes_.start(host, port, timeoutMs, Engine::get().now(), std::move(onDone));
    }
    void update(double now) override { probes_.poll(now); }
    bool busy() const override { return probes_.busy(); }

  protected:
    bool handOff(const std::string& url) override {
        if (!onPath("xdg-open")) return false;
        return SDL_OpenURL(url.c_str()) == 0;
    }
    bool mailHandlerPresent() const override {
        // Mail goes out through handOff, which fails without xdg-open whatever handler is set.
        if (!onPath("xdg-open")) return false;
        // Without xdg-mime there is no asking; xdg-open will find what it can.
        return !onPath("xdg-mime") || !defaultMailHandler().empty();
    }

  private:
    TcpProbes probes_;
};

}  // namespace

std::unique_ptr<Native> makeDesktopNative() {
    return std::make_unique<DesktopNative>();
}

}  // namespace platform

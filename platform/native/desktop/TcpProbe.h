#pragma once
// A TCP connectivity probe that never blocks the loop: the name is looked up on a helper
// thread (the system resolver has no non-blocking form), the connect is non-blocking, and
// poll() checks both without waiting. The answer is handed back from poll(), on the loop.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class TcpProbes {
  public:
    static constexpr double kMaxTimeoutMs = 10000;

    ~TcpProbes();
    // now and timeoutMs on the engine's clock (ms).
    void start(const std::string& host, int port, double timeoutMs, double now,
               std::function<void(bool)> onDone);
    // Advances every probe; calls the callbacks of those that have an answer.
    void poll(double now);
    bool busy() const { return !probes_.empty(); }

  private:
    struct Lookup;
    struct Probe {
        std::string host;
        int port = 0;
        double deadline = 0;
        std::function<void(bool)> onDone;
        std::shared_ptr<Lookup> lookup;      // shared with the resolver thread
        std::vector<std::string> addresses;  // numeric, still to try
        int fd = -1;
    };
    bool advance(Probe& p, bool& connected);  // true when the answer is known
    bool connectNext(Probe& p);
    std::vector<std::unique_ptr<Probe>> probes_;
};

}  // namespace platform

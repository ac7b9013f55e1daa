/*
 * Finds out whether a TCP connection to a host opens, without holding up the caller of poll(). A
 * probe passes through up to three stages: a name lookup on a helper thread, a list of numeric
 * addresses, and one non-blocking socket at a time. start() queues the probe, and each poll()
 * pushes it as far as it can go without waiting. The first address that connects answers true;
 * running out of addresses or of time answers false.
 */
#include "platform/native/desktop/TcpProbe.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/core/Log.h"

namespace platform {

// Held by both the probe and its resolver thread, so it lives until the later of the two lets go.
// The mutex guards the other two fields.
struct TcpProbes::Lookup {
    std::mutex m;
    bool done = false;
    std::vector<std::string> addresses;
};

namespace {

// With numericOnly the host must already be an address, so no name service is asked and the call
// is quick enough for the loop. A failure gives an empty list. The port is not part of the
// returned text; connectNext sets it again.
std::vector<std::string> resolve(const std::string& host, int port, bool numericOnly) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = numericOnly ? AI_NUMERICHOST : AI_ADDRCONFIG;
    addrinfo* res = nullptr;
    std::vector<std::string> out;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &res) != 0) return out;
    for (addrinfo* a = res; a; a = a->ai_next) {
        char buf[INET6_ADDRSTRLEN] = {};
        const void* src =
            a->ai_family == AF_INET
                ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr)
                : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_addr);
        if (inet_ntop(a->ai_family, src, buf, sizeof buf)) out.emplace_back(buf);
    }
    freeaddrinfo(res);
    return out;
}

}  // namespace

// Probes still waiting are dropped without calling their callbacks. Detached resolver threads
// touch only their own Lookup, not this object.
TcpProbes::~TcpProbes() {
    for (auto& p : probes_)
        if (p->fd >= 0) close(p->fd);
}

void TcpProbes::start(const std::string& host, int port, double timeoutMs, double now,
                      std::function<void(bool)> onDone) {
    auto p = std::make_unique<Probe>();
    p->host = host;
    p->port = port;
    // The limit covers the lookup and all addresses together: 60000 becomes 10000, and a negative
    // value becomes 0, which still leaves one attempt at the next poll.
    p->deadline = now + std::clamp(timeoutMs, 0.0, kMaxTimeoutMs);
    p->onDone = std::move(onDone);
    if (host.empty() || port <= 0 || port > 65535) {
        logLine("probe: bad host or port \"" + host + ":" + std::to_string(port) + "\"");
        p->deadline = now;  // answers "failed" on the next poll
    } else if (auto numeric = resolve(host, port, true); !numeric.empty()) {
        p->addresses = std::move(numeric);
    } else {
        // The resolver may take long; it gets its own thread and a shared result, so a
        // probe that times out leaves it to finish on its own.
        p->lookup = std::make_shared<Lookup>();
        // Everything is captured by value, since the probe may be gone before the resolver
        // returns. The lookup runs outside the lock, so poll() does not wait for it.
        std::thread([lookup = p->lookup, host, port] {
            auto found = resolve(host, port, false);
            std::lock_guard<std::mutex> g(lookup->m);
            lookup->addresses = std::move(found);
            lookup->done = true;
        }).detach();
    }
    probes_.push_back(std::move(p));
}

// Expects p.fd to be closed already. Each address is removed before it is tried, so none is tried
// twice; true means a connect has begun, not that it succeeded.
bool TcpProbes::connectNext(Probe& p) {
    while (!p.addresses.empty()) {
        const std::string addr = p.addresses.front();
        p.addresses.erase(p.addresses.begin());
        sockaddr_storage ss{};
        socklen_t len = 0;
        int family = AF_INET;
        if (inet_pton(AF_INET, addr.c_str(), &reinterpret_cast<sockaddr_in*>(&ss)->sin_addr) == 1) {
            auto* sin = reinterpret_cast<sockaddr_in*>(&ss);
            sin->sin_family = AF_INET;
            sin->sin_port = htons(static_cast<uint16_t>(p.port));
            len = sizeof(sockaddr_in);
        } else if (inet_pton(AF_INET6, addr.c_str(), &reinterpret_cast<sockaddr_in6*>(&ss)->sin6_addr) == 1) {
            auto* sin6 = reinterpret_cast<sockaddr_in6*>(&ss);
            sin6->sin6_family = AF_INET6;
            sin6->sin6_port = htons(static_cast<uint16_t>(p.port));
            family = AF_INET6;
            len = sizeof(sockaddr_in6);
        } else {
            continue;
        }
        const int fd = socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) continue;
        // EINPROGRESS is the usual reply of a non-blocking connect. An immediate success takes the
        // same path, as advance() then finds the socket writable.
        if (connect(fd, reinterpret_cast<sockaddr*>(&ss), len) == 0 || errno == EINPROGRESS) {
            p.fd = fd;
            return true;
        }
        close(fd);
    }
    return false;
}

bool TcpProbes::advance(Probe& p, bool& connected) {
    connected = false;
    if (p.lookup) {
        std::lock_guard<std::mutex> g(p.lookup->m);
        if (p.lookup->done) {
            p.addresses = std::move(p.lookup->addresses);
            p.lookup.reset();
            if (p.addresses.empty()) {
                logLine("probe: cannot resolve " + p.host);
                return true;
            }
        }
    }
    if (p.lookup) return false;
    for (;;) {
        if (p.fd < 0 && !connectNext(p)) return true;  // nothing left to try
        pollfd pfd{p.fd, POLLOUT, 0};
        const int r = ::poll(&pfd, 1, 0);
        if (r == 0) return false;  // still connecting
        int err = 0;
        socklen_t len = sizeof err;
        // A socket also wakes up when its connect fails, so SO_ERROR has to tell success from
        // refusal. After a refusal the loop goes straight on to the next address within the same
        // poll.
        if (r > 0 && getsockopt(p.fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0 &&
            (pfd.revents & POLLOUT)) {
            connected = true;
            return true;
        }
        close(p.fd);  // refused: the next address, if any
        p.fd = -1;
    }
}

void TcpProbes::poll(double now) {
    std::vector<std::pair<std::function<void(bool)>, bool>> answers;
    for (std::size_t i = 0; i < probes_.size();) {
        Probe& p = *probes_[i];
        bool connected = false;
        bool known = advance(p, connected);
        // Checked after advance(), so a connection found open in this poll counts even when the
        // deadline has passed.
        if (!known && now >= p.deadline) known = true;  // timed out: failed
        if (!known) {
            ++i;
            continue;
        }
        if (p.fd >= 0) close(p.fd);  // the probe only asks whether a connection opens
        // The callback is moved out before the erase destroys its probe. The index stays put,
        // because the next probe slides into this place.
        answers.emplace_back(std::move(p.onDone), connected);
        probes_.erase(probes_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Callbacks last: they may start new probes.
    for (auto& [fn, ok] : answers)
        if (fn) fn(ok);
}

}  // namespace platform

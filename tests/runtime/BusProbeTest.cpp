#include "BusProbe.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// How a fake bus behaves once a client connects.
enum class Peer {
    Silent,         // accepts and never answers (a stopped daemon looks the same)
    HandshakeOnly,  // answers the SASL handshake, then nothing
    Rejects,        // refuses EXTERNAL: it answers, libdbus tries other ways in
    HangsUp,        // closes at once
    AnswersHello,   // a working bus: OK, then Hello's reply
};

// A listening socket on an abstract name of its own, served by one thread.
class FakeBus {
public:
    explicit FakeBus(Peer peer) : peer_(peer)
    {
        name_ = "tenkaro-fake-bus-" + std::to_string(getpid()) + "-" + std::to_string(++count_);
        listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, name_.data(), name_.size());
        bind(listener_, reinterpret_cast<sockaddr*>(&address),
             static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name_.size()));
        listen(listener_, 4);
        server_ = std::thread([this] { Serve(); });
    }
    ~FakeBus()
    {
        stop_ = true;
        server_.join();
        close(listener_);
    }
    FakeBus(const FakeBus&) = delete;
    FakeBus& operator=(const FakeBus&) = delete;

    std::string Address() const { return "unix:abstract=" + name_; }

private:
    // Waits for input while the test runs; false once it ends.
    bool Readable(int socket) const
    {
        pollfd watched{socket, POLLIN, 0};
        while (!stop_)
            if (poll(&watched, 1, 20) > 0) return true;
        return false;
    }

    void Serve()
    {
        if (!Readable(listener_)) return;
        const int client = accept(listener_, nullptr, nullptr);
        std::string in;
        bool replied = false;
        while (Readable(client)) {
            char chunk[1024];
            const ssize_t got = read(client, chunk, sizeof chunk);
            if (got <= 0) break;
            in.append(chunk, static_cast<std::size_t>(got));
            if (peer_ == Peer::HangsUp) break;
            if (peer_ == Peer::Silent || replied || in.find("BEGIN\r\n") == std::string::npos)
                continue;
            replied = true;
            if (peer_ == Peer::Rejects) {
                Send(client, "REJECTED DBUS_COOKIE_SHA1\r\n");
                continue;
            }
            Send(client, "OK 0123456789abcdef0123456789abcdef\r\n");
            if (peer_ == Peer::AnswersHello) Send(client, HelloReply());
        }
        close(client);
    }

    static void Send(int socket, const std::string& bytes)
    {
        (void)!write(socket, bytes.data(), bytes.size());
    }

    // A METHOD_RETURN to serial 1 with the unique name ":1.7", as a bus sends it.
    static std::string HelloReply()
    {
        std::string header = {'l', 2, 0, 1, 9, 0, 0, 0, 1, 0, 0, 0};
        std::string fields;
        fields += {5, 1, 'u', 0, 1, 0, 0, 0};    // REPLY_SERIAL 1
        fields += {8, 1, 'g', 0, 1, 's', 0, 0};  // SIGNATURE "s"
        const char length[4] = {static_cast<char>(fields.size()), 0, 0, 0};
        header.append(length, 4);
        std::string body = {4, 0, 0, 0, ':', '1', '.', '7', 0};
        return header + fields + body;
    }

    static inline std::atomic<int> count_{0};
    Peer peer_;
    std::string name_;
    int listener_ = -1;
    std::atomic<bool> stop_{false};
    std::thread server_;
};

struct ProbeCase {
    const char* name;
    Peer peer;
    BusAnswer expected;
};

class BusProbeTest : public testing::TestWithParam<ProbeCase> {};

constexpr std::chrono::milliseconds kDeadline = 200ms;

TEST_P(BusProbeTest, VerdictWithinTheDeadline)
{
    const FakeBus bus(GetParam().peer);
    const auto start = std::chrono::steady_clock::now();
    const BusProbe probe = ProbeBus(bus.Address(), kDeadline);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(probe.answer, GetParam().expected);
    // The deadline bounds the wait; five times it is room for a loaded machine.
    EXPECT_LT(took, 5 * kDeadline);
}

INSTANTIATE_TEST_SUITE_P(
    Peers, BusProbeTest,
    testing::Values(ProbeCase{"accepts_and_stays_silent", Peer::Silent, BusAnswer::Silent},
                    ProbeCase{"answers_only_the_handshake", Peer::HandshakeOnly, BusAnswer::Silent},
                    ProbeCase{"refuses_external", Peer::Rejects, BusAnswer::Answers},
                    ProbeCase{"hangs_up", Peer::HangsUp, BusAnswer::Refused},
                    ProbeCase{"answers_hello", Peer::AnswersHello, BusAnswer::Answers}),
    [](const testing::TestParamInfo<ProbeCase>& row) { return std::string(row.param.name); });

struct AddressCase {
    const char* name;
    const char* address;
    BusAnswer expected;
};

class BusAddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P(BusAddressTest, AddressesWithNoBusBehind)
{
    EXPECT_EQ(ProbeBus(GetParam().address, kDeadline).answer, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, BusAddressTest,
    testing::Values(AddressCase{"missing_path", "unix:path=/nonexistent/bus", BusAnswer::Refused},
                    AddressCase{"not_a_socket", "unix:path=/dev/null", BusAnswer::Refused},
                    AddressCase{"closed_tcp_port", "tcp:host=127.0.0.1,port=1", BusAnswer::Refused},
                    AddressCase{"unknown_transport", "autolaunch:", BusAnswer::NotProbed},
                    AddressCase{"no_colon", "garbage", BusAnswer::NotProbed},
                    AddressCase{"empty", "", BusAnswer::NotProbed}),
    [](const testing::TestParamInfo<AddressCase>& row) { return std::string(row.param.name); });

// As libdbus does, a later entry counts where an earlier one cannot connect,
// and escaped bytes are unescaped.
TEST(BusProbeAddressList, FirstEntryThatConnectsCounts)
{
    const FakeBus working(Peer::AnswersHello);
    EXPECT_EQ(ProbeBus("unix:path=/nonexistent/bus;" + working.Address(), kDeadline).answer,
              BusAnswer::Answers);
    const FakeBus silent(Peer::Silent);
    std::string escaped = silent.Address();
    escaped.replace(escaped.find("fake"), 4, "%66ake");
    EXPECT_EQ(ProbeBus(escaped, kDeadline).answer, BusAnswer::Silent);
}

// A real dbus-daemon where one is installed: it answers Hello, says it has no
// accessibility bus, and once stopped (SIGSTOP) is silent.
TEST(BusProbeDaemon, RunningAnswersStoppedIsSilent)
{
    FILE* daemon = popen(
        "exec dbus-daemon --session --nofork --print-address=1 "
        "--print-pid=1 --address=unix:tmpdir=/tmp 2>/dev/null",
        "r");
    char address[512] = {};
    int pid = 0;
    if (!daemon || !fgets(address, sizeof address, daemon) || fscanf(daemon, "%d", &pid) != 1) {
        if (daemon) pclose(daemon);
        GTEST_SKIP() << "no dbus-daemon here";
    }
    address[std::strcspn(address, "\n")] = '\0';
    const BusProbe running = ProbeBus(address, 2000ms, true);
    EXPECT_EQ(running.answer, BusAnswer::Answers);
    EXPECT_EQ(running.accessibilityBus, "");
    kill(pid, SIGSTOP);
    EXPECT_EQ(ProbeBus(address, kDeadline).answer, BusAnswer::Silent);
    kill(pid, SIGCONT);
    kill(pid, SIGTERM);
    pclose(daemon);
}

}  // namespace

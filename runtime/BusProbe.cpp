/*
 * Splits a D-Bus address into entries and tries them in turn, going on to the next only while the
 * answer is Refused. An entry becomes a non-blocking socket, which is connected and handed to
 * Converse; there the whole request is sent first, and the replies collect in one buffer from
 * which ReplyReader takes complete messages. One end time, fixed when ProbeBus starts, is passed
 * down to the waits on the socket, so entries and steps share it instead of each getting a fresh
 * allowance.
 */
#include "BusProbe.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A babbling peer is cut off here: it answers, whatever it says.
constexpr std::size_t kLargestReply = 64 * 1024;

// One entry of a D-Bus address, "transport:key=value,key=value", unescaped.
struct AddressEntry {
    std::string transport;
    std::vector<std::pair<std::string, std::string>> values;

    // The first value under a repeated key wins. A missing key and an empty value both give an
    // empty string, so callers cannot tell them apart.
    std::string Value(std::string_view key) const
    {
        for (const auto& [name, value] : values)
            if (name == key) return value;
        return {};
    }
};

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns "%2f" into 2 * 16 + 15 = 47, a slash. A '%' without two hex digits after it is kept as it
// stands.
std::string Unescape(std::string_view text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
            HexDigit(text[i + 2]) >= 0) {
            plain += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// Splitting comes before unescaping, so an escaped "%2c" or "%3b" stays inside its value instead
// of ending it. An entry without a colon and a pair without '=' are skipped.
std::vector<AddressEntry> ParseAddress(std::string_view address)
{
    std::vector<AddressEntry> entries;
    while (!address.empty()) {
        // Without a ';' find gives npos, which min turns into the size: the rest is then the last
        // entry, and remove_prefix below stays within the view.
        const std::size_t end = std::min(address.find(';'), address.size());
        const std::string_view text = address.substr(0, end);
        address.remove_prefix(std::min(end + 1, address.size()));
        const std::size_t colon = text.find(':');
        if (colon == std::string_view::npos) continue;
        AddressEntry entry{std::string(text.substr(0, colon)), {}};
        std::string_view pairs = text.substr(colon + 1);
        while (!pairs.empty()) {
            const std::size_t comma = std::min(pairs.find(','), pairs.size());
            const std::string_view pair = pairs.substr(0, comma);
            pairs.remove_prefix(std::min(comma + 1, pairs.size()));
            const std::size_t equals = pair.find('=');
            if (equals != std::string_view::npos)
                entry.values.emplace_back(std::string(pair.substr(0, equals)),
                                          Unescape(pair.substr(equals + 1)));
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Rounded up, so that 0.4 ms left waits 1 ms instead of giving up early. Past the deadline it
// gives 0, not a negative number, which poll would take as no limit.
int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits for the socket to be ready for what is asked; false at the deadline.
bool Ready(int socket, short events, Clock::time_point deadline)
{
    pollfd watched{socket, events, 0};
    for (;;) {
        const int ready = poll(&watched, 1, MillisecondsLeft(deadline));
        // An error or a hang-up also counts as ready; the socket call that follows is the one to
        // report it.
        if (ready > 0) return true;
        // After a signal the loop polls again with the time recomputed, so interruptions do not
        // extend the wait.
        if (ready == 0 || errno != EINTR) return false;
    }
}

// Owns the descriptor and closes it on every way out of the scope. Copying is deleted because two
// owners would close the same number twice.
class Socket {
public:
    explicit Socket(int descriptor) : descriptor_(descriptor) {}
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket()
    {
        if (descriptor_ >= 0) close(descriptor_);
    }
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

enum class Connected { Yes, Refused, Silent };

Connected Connect(int socket, const sockaddr* address, socklen_t length, Clock::time_point deadline)
{
    if (connect(socket, address, length) == 0) return Connected::Yes;
    if (errno != EINPROGRESS && errno != EAGAIN && errno != EINTR) return Connected::Refused;
    // A listener whose queue is full, or a far host: wait, within the deadline.
    if (!Ready(socket, POLLOUT, deadline)) return Connected::Silent;
    // Writable only means that the connection attempt is over. SO_ERROR tells how it ended, with 0
    // for success.
    int failure = 0;
    socklen_t size = sizeof failure;
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &failure, &size) != 0 || failure != 0)
        return Connected::Refused;
    return Connected::Yes;
}

// A D-Bus method call with no arguments, marshalled little-endian.
class MethodCall {
public:
    // The fixed header takes 16 bytes: four single bytes, then body length, serial and fields
    // length at offsets 4, 8 and 12. Alignment counts from the start of bytes_, so each message
    // needs its own object, and the finished ones can be joined at whatever offset.
    MethodCall(std::uint32_t serial, std::uint8_t flags, std::string_view path,
               std::string_view interface, std::string_view member, std::string_view destination)
    {
        bytes_ = {'l', 1, static_cast<char>(flags), 1};
        U32(0);  // no body
        U32(serial);
        U32(0);  // the header fields' length, set below
        Field(1, 'o', path);
        Field(2, 's', interface);
        Field(3, 's', member);
        Field(6, 's', destination);
        // Taken before the final Align: the length counts the padding between fields but not the
        // padding after the last one, which brings the header to a multiple of 8.
        const std::uint32_t fields = static_cast<std::uint32_t>(bytes_.size() - 16);
        std::memcpy(bytes_.data() + 12, &fields, 4);
        Align(8);
    }
    const std::string& bytes() const { return bytes_; }

private:
    void Align(std::size_t boundary)
    {
        while (bytes_.size() % boundary != 0) bytes_ += '\0';
    }
    void U32(std::uint32_t value)
    {
        Align(4);
        bytes_.append(reinterpret_cast<const char*>(&value), 4);
    }
    // One header field: its code, the signature as length 1, type and zero byte, then the text
    // with its length ahead and a zero byte behind. The length leaves out that zero byte.
    void Field(char code, char type, std::string_view text)
    {
        Align(8);
        bytes_ += code;
        bytes_ += '\1';
        bytes_ += type;
        bytes_ += '\0';
        U32(static_cast<std::uint32_t>(text.size()));
        bytes_.append(text);
        bytes_ += '\0';
    }

    std::string bytes_;
};

// Replies are matched by these numbers. Neither may be 0, which ReplySerial returns when it finds
// none.
constexpr std::uint32_t kHelloSerial = 1;
constexpr std::uint32_t kAddressSerial = 2;

// Reads the messages a bus sends: the replies to Hello and GetAddress.
class ReplyReader {
public:
    // Takes what has arrived; false while a message is still incomplete.
    bool Take(std::string_view& in)
    {
        // While false is returned for an incomplete message, the view is left as it was, so the
        // caller can keep the bytes and try again with more.
        if (in.size() < 16) return false;
        const bool little = in[0] == 'l';
        const std::uint32_t body = U32(in, 4, little);
        const std::uint32_t fields = U32(in, 12, little);
        // The body starts at the next multiple of 8: with 61 bytes of fields, 16 + 61 = 77 becomes
        // 80. Widening first keeps a huge length from wrapping in 32 bits.
        const std::size_t bodyStart = Aligned(16 + static_cast<std::size_t>(fields), 8);
        if (fields > kLargestReply || body > kLargestReply) {
            in = {};
            garbled_ = true;
            return false;
        }
        if (in.size() < bodyStart + body) return false;
        const std::uint8_t type = static_cast<std::uint8_t>(in[1]);
        const std::uint32_t replyTo = ReplySerial(in.substr(0, 16 + fields), little);
        if (replyTo == kHelloSerial) helloAnswered_ = true;
        if (replyTo == kAddressSerial) {
            addressAnswered_ = true;
            // METHOD_RETURN with one string; an error leaves the address empty.
            if (type == 2 && body >= 5) {
                const std::uint32_t length = U32(in, bodyStart, little);
                // The body holds 4 length bytes, the text and a zero byte. With a body of 10 the
                // text may have at most 5 bytes, hence the strict comparison with 6.
                if (length < body - 4) address_.assign(in.substr(bodyStart + 4, length));
            }
        }
        in.remove_prefix(bodyStart + body);
        return true;
    }

    bool helloAnswered() const { return helloAnswered_; }
    bool addressAnswered() const { return addressAnswered_; }
    bool garbled() const { return garbled_; }
    const std::string& address() const { return address_; }

private:
    static std::size_t Aligned(std::size_t offset, std::size_t boundary)
    {
        return (offset + boundary - 1) / boundary * boundary;
    }
    // Gives 0 when the four bytes are not all there, so callers need no check of their own. The
    // highest byte is read first: offset 3 for little-endian, offset 0 otherwise.
    static std::uint32_t U32(std::string_view in, std::size_t at, bool little)
    {
        if (at + 4 > in.size()) return 0;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const auto byte = static_cast<std::uint8_t>(in[at + (little ? 3 - i : i)]);
            value = value << 8 | byte;
        }
        return value;
    }
    // The REPLY_SERIAL header field (code 5, a uint32), or 0.
    static std::uint32_t ReplySerial(std::string_view header, bool little)
    {
        // Fields follow the 16 fixed bytes, each starting at a multiple of 8. For a serial field
        // at 16, the code is at 16, the signature length at 17, 'u' at 18, a zero at 19 and the
        // value at 20.
        std::size_t at = 16;
        while (at < header.size()) {
            at = Aligned(at, 8);
            if (at + 2 > header.size()) return 0;
            const char code = header[at];
            const std::size_t signatureLength = static_cast<std::uint8_t>(header[at + 1]);
            if (at + 2 + signatureLength >= header.size()) return 0;
            const char type = header[at + 2];
            at += 3 + signatureLength;
            if (type == 'u' || type == 's' || type == 'o') {
                at = Aligned(at, 4);
                const std::uint32_t value = U32(header, at, little);
                if (type == 'u' && code == 5) return value;
                // Steps over the 4 bytes and, for a string or path, over its text and closing zero
                // as well.
                at += 4 + (type == 'u' ? 0 : static_cast<std::size_t>(value) + 1);
            } else if (type == 'g') {
                if (at >= header.size()) return 0;
                at += 2 + static_cast<std::uint8_t>(header[at]);
            } else {
                // The size of another type is not known here, so the next field cannot be found
                // and the search ends.
                return 0;
            }
        }
        return 0;
    }

    bool helloAnswered_ = false;
    bool addressAnswered_ = false;
    bool garbled_ = false;
    std::string address_;
};

// A send may take only part of the bytes; the rest is tried again. MSG_NOSIGNAL turns a closed
// peer into an error return where SIGPIPE would end the process.
bool SendAll(int socket, std::string_view bytes, Clock::time_point deadline)
{
    while (!bytes.empty()) {
        const ssize_t sent = send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        } else if (sent < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!Ready(socket, POLLOUT, deadline)) return false;
        } else {
            return false;
        }
    }
    return true;
}

// The handshake and Hello, and GetAddress if asked, on a connected socket.
BusProbe Converse(int socket, bool askAccessibilityBus, Clock::time_point deadline)
{
    // EXTERNAL takes the decimal user id as text, each character in hex: 1000 becomes "31303030".
    std::string hexUid;
    for (const char digit : std::to_string(getuid())) {
        static constexpr char kHex[] = "0123456789abcdef";
        hexUid += kHex[static_cast<unsigned char>(digit) >> 4];
        hexUid += kHex[static_cast<unsigned char>(digit) & 15];
    }
    // Sent at once, as sd-bus does: the bus reads past BEGIN into the messages.
    std::string out = std::string(1, '\0') + "AUTH EXTERNAL " + hexUid + "\r\nBEGIN\r\n";
    out += MethodCall(kHelloSerial, 0, "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello",
                      "org.freedesktop.DBus")
               .bytes();
    if (askAccessibilityBus)
        // NO_AUTO_START: the bus launcher is asked only if it already runs.
        out += MethodCall(kAddressSerial, 2, "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                          "org.a11y.Bus")
                   .bytes();
    if (!SendAll(socket, out, deadline)) return {BusAnswer::Refused, {}};

    std::string in;
    bool authenticated = false;
    ReplyReader replies;
    for (;;) {
        if (!Ready(socket, POLLIN, deadline)) return {BusAnswer::Silent, {}};
        char chunk[4096];
        const ssize_t got = recv(socket, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        // A hang-up before the OK line counts as Refused, which lets ProbeBus try the next entry;
        // after it, the bus has shown that it answers.
        if (got <= 0) return {authenticated ? BusAnswer::Answers : BusAnswer::Refused, {}};
        in.append(chunk, static_cast<std::size_t>(got));
        // A view into the buffer, moved past what is consumed. The buffer must not change until
        // the erase below, after which the view is made anew.
        std::string_view rest = in;
        if (!authenticated) {
            const std::size_t end = rest.find("\r\n");
            if (end == std::string_view::npos) {
                if (in.size() > kLargestReply) return {BusAnswer::Answers, {}};
                continue;
            }
            // A bus that refuses EXTERNAL answers still: libdbus tries its
            // other ways in on its own.
            if (rest.substr(0, 3) != "OK ") return {BusAnswer::Answers, {}};
            authenticated = true;
            rest.remove_prefix(end + 2);
        }
        while (replies.Take(rest)) {
        }
        if (replies.garbled()) return {BusAnswer::Answers, {}};
        if (replies.helloAnswered() && (!askAccessibilityBus || replies.addressAnswered()))
            return {BusAnswer::Answers, replies.address()};
        // Drops the consumed front and keeps an incomplete message for the next pass: with 100
        // bytes held and 30 left over, 70 go.
        in.erase(0, in.size() - rest.size());
    }
}

BusProbe ProbeEntry(const AddressEntry& entry, bool askAccessibilityBus, Clock::time_point deadline)
{
    if (entry.transport == "unix") {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::string name = entry.Value("path");
        std::size_t offset = 0;
        if (name.empty()) {
            name = entry.Value("abstract");
            // A unix entry with neither key is NotProbed, not Refused, so ProbeBus stops there and
            // does not try later entries.
            if (name.empty()) return {BusAnswer::NotProbed, {}};
            offset = 1;  // an abstract name starts with a zero byte
        }
        if (name.size() + offset > sizeof address.sun_path) return {BusAnswer::Refused, {}};
        std::memcpy(address.sun_path + offset, name.data(), name.size());
        // A path counts its closing zero, already there from the zeroed struct. An abstract name
        // must not: its length is part of the name, and one more zero would name another socket.
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                                   name.size() + (offset ? 0 : 1));
        // Non-blocking, so that connect returns at once and the waiting is left to Ready with its
        // deadline.
        const Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (socket.get() < 0) return {BusAnswer::NotProbed, {}};
        switch (
            Connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), length, deadline)) {
            case Connected::Refused:
                return {BusAnswer::Refused, {}};
            case Connected::Silent:
                return {BusAnswer::Silent, {}};
            case Connected::Yes:
                break;
        }
        return Converse(socket.get(), askAccessibilityBus, deadline);
    }
    if (entry.transport == "tcp") {
        addrinfo hints{};
        hints.ai_socktype = SOCK_STREAM;
        const std::string family = entry.Value("family");
        hints.ai_family = family == "ipv4" ? AF_INET : family == "ipv6" ? AF_INET6 : AF_UNSPEC;
        addrinfo* found = nullptr;
        const std::string host = entry.Value("host");
        if (getaddrinfo(host.empty() ? "localhost" : host.c_str(), entry.Value("port").c_str(),
                        &hints, &found) != 0)
            return {BusAnswer::Refused, {}};
        BusProbe probe{BusAnswer::Refused, {}};
        // One host may resolve to several addresses. Those that refuse are passed over; a silent
        // or answering one ends the loop. Each socket is closed at the end of its turn.
        for (const addrinfo* each = found; each && probe.answer == BusAnswer::Refused;
             each = each->ai_next) {
            const Socket socket(
                ::socket(each->ai_family, each->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
            if (socket.get() < 0) continue;
            const Connected connected =
                Connect(socket.get(), each->ai_addr, each->ai_addrlen, deadline);
            if (connected == Connected::Silent) probe = {BusAnswer::Silent, {}};
            if (connected == Connected::Yes)
                probe = Converse(socket.get(), askAccessibilityBus, deadline);
        }
        freeaddrinfo(found);
        return probe;
    }
    return {BusAnswer::NotProbed, {}};
}

}  // namespace

BusProbe ProbeBus(const std::string& address, std::chrono::milliseconds deadline,
                  bool askAccessibilityBus)
{
    // A point in time, not a duration: with 500 ms given and 200 used by the first entry, the
    // second has 300 left.
    const Clock::time_point end = Clock::now() + deadline;
    BusProbe probe{BusAnswer::NotProbed, {}};
    for (const AddressEntry& entry : ParseAddress(address)) {
        probe = ProbeEntry(entry, askAccessibilityBus, end);
        // As libdbus does, the next entry only where this one cannot connect.
        if (probe.answer != BusAnswer::Refused) return probe;
    }
    // Reached with Refused from the last entry, or with NotProbed when the address held no entry.
    return probe;
}

// The hfaxd client (see hfaxd_client.h): blocking sockets with every wait
// bounded by poll, a reply read line by line from one buffer.
#include "qvfax/server/hfaxd_client.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <regex>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

#include "qvfax/server/protocol_text.h"

namespace qvfax::server {

namespace {

constexpr const char* DefaultPort = "4559";
// A reply line longer than this is no reply of hfaxd's.
constexpr std::size_t MaxReplyLine = 64 * 1024;
// The columns of a listing, the status last (it may hold the separator).
constexpr const char* ListingFormat = "%j|%a|%p|%y|%t|%u|%d|%x|%Z|%s";
// Must match the number of fields in ListingFormat: listJobs skips a line that splits into any
// other number and reads the columns by position.
constexpr int ListingColumns = 10;

// Closes a descriptor when it goes out of scope.
class Descriptor {
  public:
    // Takes ownership. A negative value is allowed, so the result of a failed ::socket can go
    // straight in and be tested with get().
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) {
            close(descriptor_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }
    // Hands the descriptor to the caller and leaves -1 behind, so the destructor has nothing left
    // to close.
    int release() { return std::exchange(descriptor_, -1); }

  private:
    int descriptor_;
};

// Empty text is refused too, since std::stoul would throw on it.
bool isDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// std::from_chars takes no leading spaces, so padding is stripped first. It leaves `value` alone
// when there is no number or it does not fit, which yields the fallback; text after the digits is
// ignored, so " 12x" gives 12.
template <typename Number> Number numberOr(std::string_view text, Number fallback) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    Number value = fallback;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

const char* formName(DocumentForm form) {
    switch (form) {
    case DocumentForm::PostScript:
        return "PS";
    case DocumentForm::Pdf:
        return "PDF";
    case DocumentForm::Tiff:
        return "TIFF";
    }
    return "PS";
}

// connect(), given up after `timeout`; errno tells why it failed.
bool connectWithin(int socket, const sockaddr* address, socklen_t length,
                   std::chrono::milliseconds timeout) {
    // The flags are kept so that the socket can go back to its former mode after connecting;
    // non-blocking mode is needed only to put a limit on connect().
    const int flags = fcntl(socket, F_GETFL);
    fcntl(socket, F_SETFL, flags | O_NONBLOCK);
    bool connected = connect(socket, address, length) == 0;
    // EINPROGRESS means that the handshake goes on in the background; the socket turns writable
    // when it ends, whether it succeeded or not.
    if (!connected && errno == EINPROGRESS) {
        pollfd watched{socket, POLLOUT, 0};
        int ready = 0;
        do {
            ready = poll(&watched, 1, static_cast<int>(timeout.count()));
        } while (ready < 0 && errno == EINTR);
        // This value stands when poll runs out of time. Once the socket is ready, SO_ERROR
        // replaces it with the real outcome, where 0 means connected.
        int error = ETIMEDOUT;
        socklen_t size = sizeof error;
        if (ready > 0) {
            getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size);
        }
        connected = error == 0;
        errno = error;
    }
    fcntl(socket, F_SETFL, flags);
    return connected;
}

// Splits at no more than `columns` - 1 bars, so the last part keeps any bars of its own: with 3
// columns, "7|S|busy | again" gives "7", "S" and "busy | again". A line with too few bars gives
// fewer parts, which the caller has to check.
std::vector<std::string> splitColumns(const std::string& line, int columns) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (static_cast<int>(parts.size()) + 1 < columns) {
        const std::size_t bar = line.find('|', start);
        if (bar == std::string::npos) {
            break;
        }
        parts.push_back(line.substr(start, bar - start));
        start = bar + 1;
    }
    parts.push_back(line.substr(start));
    return parts;
}

} // namespace

// A host with a colon in it is an IPv6 address and gets its brackets back, so the result can be
// parsed again: "[::1]:4559".
std::string HfaxdAddress::text() const {
    return (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" + port;
}

HfaxdAddress parseHfaxdAddress(const std::string& text) {
    HfaxdAddress address;
    std::string port;
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string::npos) {
            throw std::invalid_argument("an IPv6 address is written [ADDRESS]:PORT");
        }
        address.host = text.substr(1, close - 1);
        const std::string rest = text.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') {
            throw std::invalid_argument("after [ADDRESS] comes :PORT");
        }
        port = rest.empty() ? "" : rest.substr(1);
    } else {
        const std::size_t colon = text.rfind(':');
        address.host = text.substr(0, colon);
        port = colon == std::string::npos ? "" : text.substr(colon + 1);
    }
    if (address.host.empty() || address.host.find_first_of(" \t\r\n/") != std::string::npos) {
        throw std::invalid_argument("no host name in \"" + text + "\"");
    }
    // The default is for text without a colon: "faxhost" gets 4559, while "faxhost:" keeps its
    // empty port and is refused below.
    if (port.empty() && text.find(':') == std::string::npos) {
        port = DefaultPort;
    }
    // The limit of five digits keeps std::stoul from overflowing; whatever is not a short number
    // becomes 0 and fails the range check.
    const unsigned long number = isDigits(port) && port.size() <= 5 ? std::stoul(port) : 0;
    if (number == 0 || number > 65535) {
        throw std::invalid_argument("not a port number: \"" + port + "\"");
    }
    // Written anew from the number, which drops leading zeros: "04559" becomes "4559".
    address.port = std::to_string(number);
    return address;
}

HfaxdClient::HfaxdClient(const HfaxdAddress& address, std::chrono::milliseconds timeout)
    : timeout_(timeout) {
    const std::string where = "the fax server at " + address.text();
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int error = getaddrinfo(address.host.c_str(), address.port.c_str(), &hints, &found);
        error != 0) {
        throw HfaxdError("cannot find " + where + ": " + gai_strerror(error), true);
    }
    std::string failure = "no address";
    // The addresses are tried in the order getaddrinfo gave them until one connects. `failure`
    // keeps the reason of the latest attempt, and that is the one reported when none succeeds.
    for (addrinfo* candidate = found; candidate != nullptr && control_ < 0;
         candidate = candidate->ai_next) {
        // The wrapper closes the socket of a failed attempt on each `continue`; only a connected
        // one is released into control_.
        Descriptor socket(::socket(candidate->ai_family, candidate->ai_socktype | SOCK_CLOEXEC,
                                   candidate->ai_protocol));
        if (socket.get() < 0) {
            failure = std::strerror(errno);
            continue;
        }
        if (!connectWithin(socket.get(), candidate->ai_addr, candidate->ai_addrlen, timeout)) {
            failure = std::strerror(errno);
            continue;
        }
        // The numeric address that answered is kept for the data connections, so they reach the
        // same machine even when the host name has several addresses.
        char numeric[NI_MAXHOST];
        if (getnameinfo(candidate->ai_addr, candidate->ai_addrlen, numeric, sizeof numeric, nullptr,
                        0, NI_NUMERICHOST) == 0) {
            peerHost_ = numeric;
        }
        control_ = socket.release();
    }
    freeaddrinfo(found);
    if (control_ < 0) {
        throw HfaxdError("cannot reach " + where + ": " + failure, true);
    }
    // The server speaks first. Its greeting must be read before any command, or each later command
    // would take the reply of the one before it.
    const Reply greeting = readReply();
    if (greeting.code / 100 != 2) {
        // The destructor does not run for an object whose constructor throws, so the socket is
        // closed by hand here.
        close(control_);
        control_ = -1;
        throw HfaxdError(where + " turned the connection away: " + greeting.text, true);
    }
}

HfaxdClient::~HfaxdClient() {
    // lost() leaves -1 here, so nothing is sent on a connection already given up. Otherwise QUIT
    // goes out without waiting and without reading a reply, which keeps the destructor from
    // blocking; MSG_NOSIGNAL turns a broken connection into an error instead of SIGPIPE.
    if (control_ < 0) {
        return;
    }
    // A polite end; the connection goes whatever the answer.
    const std::string quit = "QUIT\r\n";
    (void)send(control_, quit.data(), quit.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    close(control_);
}

// Closing the control connection makes the loss final: a later command() throws at once and cannot
// mistake a late reply to an earlier command for its own.
void HfaxdClient::lost(const std::string& what) {
    if (control_ >= 0) {
        close(control_);
        control_ = -1;
    }
    throw HfaxdError("lost the fax server: " + what, true);
}

// The limit holds for one wait, not for a whole transfer, so a long document may take longer as
// long as bytes keep moving. An error or hang-up also counts as ready; the send or recv that
// follows reports it.
void HfaxdClient::waitFor(int descriptor, short events) {
    pollfd watched{descriptor, events, 0};
    for (;;) {
        const int ready = poll(&watched, 1, static_cast<int>(timeout_.count()));
        if (ready > 0) {
            return;
        }
        if (ready == 0) {
            lost("no answer within " + std::to_string(timeout_.count() / 1000) + " s");
        }
        if (errno != EINTR) {
            lost(std::strerror(errno));
        }
    }
}

// One recv may bring several lines or part of one. What follows the first CR LF stays in
// buffered_, so after "213-a" and "213 b" arrive together, the second call returns without
// touching the socket.
std::string HfaxdClient::readLine() {
    for (;;) {
        const std::size_t end = buffered_.find("\r\n");
        if (end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 2);
            return line;
        }
        // Reached only while no line end is in the buffer, so it bounds how much a server that
        // never ends its line can make us hold.
        if (buffered_.size() > MaxReplyLine) {
            lost("a reply line too long");
        }
        if (control_ < 0) {
            lost("the connection is closed");
        }
        waitFor(control_, POLLIN);
        char chunk[4096];
        const ssize_t count = recv(control_, chunk, sizeof chunk, 0);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            // A count of 0 is an orderly close by the server and sets no errno, hence its own
            // wording.
            lost(count == 0 ? "it closed the connection" : std::strerror(errno));
        }
        buffered_.append(chunk, static_cast<std::size_t>(count));
    }
}

// A reply is "CODE text", or "CODE-text" lines up to the one "CODE text".
HfaxdClient::Reply HfaxdClient::readReply() {
    // The first line must carry a code, and that code decides where the reply ends. Lines in
    // between may lack it and are then kept whole: "213-One", "two", "213 end" gives code 213 and
    // the text "One two end".
    Reply reply;
    std::string code;
    for (;;) {
        const std::string line = readLine();
        const bool coded = line.size() >= 3 && isDigits(std::string_view(line).substr(0, 3));
        if (code.empty()) {
            if (!coded) {
                lost("not a reply of hfaxd: \"" + line.substr(0, 80) + "\"");
            }
            code = line.substr(0, 3);
        }
        // The last line has the same code followed by a space, or nothing but the code.
        const bool last =
            coded && line.compare(0, 3, code) == 0 && (line.size() == 3 || line[3] == ' ');
        // The minimum keeps substr within the line when it is only the three digits, where
        // position 4 would throw.
        const std::string text = coded && line.compare(0, 3, code) == 0
                                     ? line.substr(std::min<std::size_t>(4, line.size()))
                                     : line;
        reply.text += (reply.text.empty() ? "" : " ") + text;
        if (last) {
            reply.code = std::stoi(code);
            return reply;
        }
    }
}

HfaxdClient::Reply HfaxdClient::command(const std::string& line) {
    if (!isSafeCommandLine(line)) {
        // Values are quoted before they get here: this is a fault of ours,
        // and nothing of it goes out.
        throw std::logic_error("unsafe hfaxd command line: " + line.substr(0, 40));
    }
    if (control_ < 0) {
        lost("the connection is closed");
    }
    const std::string sent = line + "\r\n";
    // send may take only part of the line, so `done` counts what has gone and the loop goes on
    // from there.
    std::size_t done = 0;
    while (done < sent.size()) {
        waitFor(control_, POLLOUT);
        const ssize_t count = send(control_, sent.data() + done, sent.size() - done, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            lost(std::strerror(errno));
        }
        done += static_cast<std::size_t>(count);
    }
    // One command takes one reply. Transfers get a second one at their end, which storeDocument
    // and listJobs read themselves to keep the two sides in step.
    return readReply();
}

// Only the first digit counts, so '2' accepts 200 as well as 213. A refusal leaves the connection
// open and is thrown with `unreachable` false, unlike a loss.
HfaxdClient::Reply HfaxdClient::expect(const std::string& line, char wanted,
                                       const std::string& what) {
    const Reply reply = command(line);
    if (std::to_string(reply.code).front() != wanted) {
        throw HfaxdError(what + ": " + std::to_string(reply.code) + " " + reply.text, false);
    }
    return reply;
}

void HfaxdClient::login(const std::string& user) {
    const Reply reply = command("USER " + protocolString(user, MaxCommandLine - 10));
    // Handled apart from other refusals because this client has no step that sends a password.
    if (reply.code == 331) {
        throw HfaxdError("the fax server asks a password of user \"" + user +
                             "\"; allow this host without one in its hosts.hfaxd",
                         false);
    }
    if (reply.code / 100 != 2) {
        throw HfaxdError("the fax server refused user \"" + user +
                             "\": " + std::to_string(reply.code) + " " + reply.text,
                         false);
    }
    // Both settings hold for the transfers that follow: binary type keeps the document's bytes
    // unchanged, and in stream mode the end of the data is marked by closing the data connection.
    expect("TYPE I", '2', "binary transfers refused");
    expect("MODE S", '2', "stream transfers refused");
}

// Call this before the command that starts a transfer, as PASV makes the server listen first. The
// caller owns the descriptor returned.
int HfaxdClient::openDataConnection() {
    const Reply reply = expect("PASV", '2', "no data connection");
    static const std::regex Numbers(R"(\((\d+),(\d+),(\d+),(\d+),(\d+),(\d+)\))");
    std::smatch match;
    if (!std::regex_search(reply.text, match, Numbers)) {
        throw HfaxdError("no data port in the reply to PASV: " + reply.text, false);
    }
    // The last two of the six numbers are the high and low byte of the port: 19,136 gives 19 * 256
    // + 136 = 5000. The first four, the address, are not used.
    const unsigned long port = std::stoul(match[5]) * 256 + std::stoul(match[6]);
    if (port == 0 || port > 65535) {
        throw HfaxdError("no data port in the reply to PASV: " + reply.text, false);
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    // Host and port are both numbers already, so no name lookup takes place that could hold things
    // up.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(peerHost_.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        lost("cannot open a data connection to " + peerHost_);
    }
    Descriptor socket(
        ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol));
    const bool connected = socket.get() >= 0 &&
                           connectWithin(socket.get(), found->ai_addr, found->ai_addrlen, timeout_);
    freeaddrinfo(found);
    if (!connected) {
        lost(std::string("data connection: ") + std::strerror(errno));
    }
    return socket.release();
}

// Sets the format, opens the data connection and only then sends STOT. The server replies twice:
// 1xx when it is ready for the bytes, and 2xx with the file's name once it has them all.
std::string HfaxdClient::storeDocument(const std::string& bytes, DocumentForm form) {
    expect(std::string("FORM ") + formName(form), '2', "document format refused");
    // Owned by the wrapper, so the data connection is closed when one of the steps below throws.
    Descriptor data(openDataConnection());
    const Reply opened = command("STOT");
    if (opened.code / 100 != 1) {
        throw HfaxdError("document refused: " + std::to_string(opened.code) + " " + opened.text,
                         false);
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        waitFor(data.get(), POLLOUT);
        const ssize_t count =
            send(data.get(), bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            // A failure here gives up the control connection as well, since the server's final
            // reply to the broken transfer is left unread.
            lost(std::string("sending the document: ") + std::strerror(errno));
        }
        done += static_cast<std::size_t>(count);
    }
    // The close tells the server that the document is complete. Waiting for the reply with the
    // connection still open would end in a timeout.
    close(data.release());
    const Reply stored = readReply();
    // The name runs up to the next space or closing bracket: "FILE: /tmp/doc5.ps)" gives
    // "/tmp/doc5.ps". A success reply without a name counts as a failure, because addDocument
    // needs it.
    static const std::regex FileName(R"(FILE: ([^ )]+))");
    std::smatch match;
    if (stored.code / 100 != 2 || !std::regex_search(stored.text, match, FileName)) {
        throw HfaxdError("document not stored: " + std::to_string(stored.code) + " " + stored.text,
                         false);
    }
    return match[1];
}

// The job id is taken from the reply's text, so "jobid: 12" gives 12. The calls that set
// parameters, add documents and submit name no job and act on the current one.
unsigned long HfaxdClient::newJob() {
    const Reply reply = expect("JNEW", '2', "no new job");
    static const std::regex JobId(R"(jobid: (\d+))");
    std::smatch match;
    if (!std::regex_search(reply.text, match, JobId)) {
        throw HfaxdError("no job id in the reply to JNEW: " + reply.text, false);
    }
    return std::stoul(match[1]);
}

void HfaxdClient::setParameter(const std::string& key, const std::string& value) {
    // The prefix is taken off the limit, so a longer key leaves less room for the value.
    const std::string prefix = "JPARM " + key + " ";
    expect(prefix + protocolString(value, MaxCommandLine - 2 - prefix.size()), '2',
           key + " refused");
}

void HfaxdClient::setToken(const std::string& key, const std::string& token) {
    // The token goes out without quotes, so a space or a quote in it would change the command. An
    // empty one would leave what parameter() sends to ask for a value. The cast is needed because
    // std::isalnum is undefined for negative characters.
    const bool plain = !token.empty() && std::all_of(token.begin(), token.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0;
    });
    if (!plain) {
        throw std::logic_error("not a protocol token: " + token.substr(0, 40));
    }
    expect("JPARM " + key + " " + token, '2', key + " refused");
}

// Takes the name that storeDocument returned, not a local path.
void HfaxdClient::addDocument(const std::string& storedName) {
    expect("JPARM DOCUMENT " + protocolString(storedName, MaxCommandLine - 20), '2',
           "document not added");
}

// Comes after the parameters and documents, since it hands the current job over as it then stands.
void HfaxdClient::submit() {
    expect("JSUBM", '2', "submission refused");
}

bool HfaxdClient::selectJob(unsigned long id) {
    const Reply reply = command("JOB " + std::to_string(id));
    if (reply.code / 100 == 2) {
        return true;
    }
    // The wording of the reply tells a missing job from other refusals, which are thrown so that
    // they are not taken for "no such job".
    if (reply.text.find("does not exist") != std::string::npos) {
        return false;
    }
    throw HfaxdError(
        "job " + std::to_string(id) + ": " + std::to_string(reply.code) + " " + reply.text, false);
}

// The same command as in setParameter but without a value, which makes it a question; the answer
// is the reply's text without its code.
std::string HfaxdClient::parameter(const std::string& key) {
    return expect("JPARM " + key, '2', key + " not given").text;
}

bool HfaxdClient::killJob(unsigned long id) {
    // JKILL names no job and hits the current one, so the selection must succeed first. The job
    // stays current afterwards.
    if (!selectJob(id)) {
        return false;
    }
    const Reply reply = command("JKILL");
    if (reply.code / 100 == 2) {
        return true;
    }
    // A job that ended meanwhile is killed as far as anyone can.
    if (reply.text.find("done") != std::string::npos ||
        reply.text.find("deleted") != std::string::npos) {
        return false;
    }
    throw HfaxdError("job " + std::to_string(id) + " not killed: " + std::to_string(reply.code) +
                         " " + reply.text,
                     false);
}

std::vector<HylafaxJobStatus> HfaxdClient::listJobs(const std::string& queue) {
    // The format has to be set before LIST, as it decides the columns that the parsing below
    // relies on.
    expect(std::string("JOBFMT \"") + ListingFormat + "\"", '2', "job format refused");
    Descriptor data(openDataConnection());
    const Reply opened = command("LIST " + queue);
    if (opened.code / 100 != 1) {
        throw HfaxdError("no listing of " + queue + ": " + std::to_string(opened.code) + " " +
                             opened.text,
                         false);
    }
    std::string listing;
    // The listing has no length of its own; it ends when the server closes the data connection.
    for (;;) {
        waitFor(data.get(), POLLIN);
        char chunk[8192];
        const ssize_t count = recv(data.get(), chunk, sizeof chunk, 0);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            lost(std::string("reading the listing: ") + std::strerror(errno));
        }
        if (count == 0) {
            break;
        }
        listing.append(chunk, static_cast<std::size_t>(count));
    }
    // The close alone does not show that the listing is whole, so the final reply decides. Reading
    // it also keeps it from being taken for the answer to the next command.
    const Reply done = readReply();
    if (done.code / 100 != 2) {
        throw HfaxdError("listing of " + queue + " broke off: " + done.text, false);
    }
    std::vector<HylafaxJobStatus> jobs;
    std::size_t start = 0;
    while (start < listing.size()) {
        std::size_t end = listing.find('\n', start);
        if (end == std::string::npos) {
            // A last line without a line feed is still read; `start` then moves past the end and
            // the loop stops.
            end = listing.size();
        }
        std::string line = listing.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::vector<std::string> columns = splitColumns(line, ListingColumns);
        // Blank lines and lines that do not begin with a job number are passed over, so one odd
        // line does not cost the rest of the listing.
        if (static_cast<int>(columns.size()) != ListingColumns || !isDigits(columns[0])) {
            continue;
        }
        HylafaxJobStatus job;
        job.id = numberOr<unsigned long>(columns[0], 0);
        // front() is undefined on an empty string, so an empty column becomes '?', the same as the
        // field's default.
        job.state = columns[1].empty() ? '?' : columns[1].front();
        // A count that cannot be read becomes 0, and the job stays in the list.
        job.pagesSent = numberOr(columns[2], 0);
        job.totalPages = numberOr(columns[3], 0);
        job.tries = numberOr(columns[4], 0);
        job.maxTries = numberOr(columns[5], 0);
        job.dials = numberOr(columns[6], 0);
        job.maxDials = numberOr(columns[7], 0);
        job.scheduled = numberOr<long long>(columns[8], 0);
        job.status = columns[9];
        jobs.push_back(job);
    }
    return jobs;
}

} // namespace qvfax::server

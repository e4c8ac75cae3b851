// A client of HylaFAX's hfaxd over TCP, speaking its client protocol: text
// commands of one line ended by CR LF, each answered by a reply of a
// three-digit code (2xx done, 3xx more wanted, 4xx and 5xx refused), which
// may run over several lines ("213-..." up to "213 ..."). Documents and
// listings travel on a second connection that the server opens for each
// transfer (PASV), as in FTP.
//
// A fax job is made in steps: the document is stored as a temporary file
// (STOT), a new job is opened (JNEW), its parameters are set (JPARM), the
// document is added to it, and it is handed to the scheduler (JSUBM). A
// job opened and never submitted is dropped by hfaxd when the connection
// ends.
//
// Every command line is checked before it is sent (protocol_text.h); a
// value is always a quoted protocol string.
#pragma once

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qvfax::server {

// Where hfaxd listens: "HOST", "HOST:PORT" or "[IPv6]:PORT"; 4559 when no
// port is given.
struct HfaxdAddress {
    std::string host;
    std::string port;
    std::string text() const;
};
// Throws std::invalid_argument naming what is wrong.
HfaxdAddress parseHfaxdAddress(const std::string& text);

// A failure of the fax server: it cannot be reached or went away
// (`unreachable`), or it refused a command (the reply is in the message).
class HfaxdError : public std::runtime_error {
  public:
    HfaxdError(const std::string& message, bool unreachable)
        : std::runtime_error(message), unreachable_(unreachable) {}
    bool unreachable() const { return unreachable_; }

  private:
    bool unreachable_;
};

// The document formats hfaxd takes (FORM).
enum class DocumentForm { PostScript, Pdf, Tiff };

// One line of a queue listing.
struct HylafaxJobStatus {
    unsigned long id = 0;
    char state = '?'; // T P S B W R D F, as hfaxd's job state symbol
    int pagesSent = 0;
    int totalPages = 0;
    int tries = 0;
    int maxTries = 0;
    int dials = 0;
    int maxDials = 0;
    long long scheduled = 0; // the next try, seconds since the epoch
    std::string status;      // why the last try failed, or what happens
};

class HfaxdClient {
  public:
    // Connects and reads the greeting; throws HfaxdError. Every wait for
    // the server afterwards ends after `timeout`.
    HfaxdClient(const HfaxdAddress& address, std::chrono::milliseconds timeout);
    ~HfaxdClient(); // says QUIT when the connection still stands
    HfaxdClient(const HfaxdClient&) = delete;
    HfaxdClient& operator=(const HfaxdClient&) = delete;

    // USER; a server that asks for a password refuses the login here.
    void login(const std::string& user);

    // The document as a temporary file of the server; its name there.
    std::string storeDocument(const std::string& bytes, DocumentForm form);

    // JNEW: a new job, made the current one; its id.
    unsigned long newJob();
    // JPARM KEY "VALUE" on the current job; the value is quoted and cut to
    // fit the line.
    void setParameter(const std::string& key, const std::string& value);
    // JPARM KEY TOKEN for a number or a time, sent as it is; the token
    // must be letters and digits.
    void setToken(const std::string& key, const std::string& token);
    // JPARM DOCUMENT: the stored file is added to the current job.
    void addDocument(const std::string& storedName);
    // JSUBM of the current job.
    void submit();

    // JOB ID: makes the job current; false when the server has no such job.
    bool selectJob(unsigned long id);
    // JPARM KEY of the current job.
    std::string parameter(const std::string& key);
    // JKILL of a job: it ends failed. False when the job is not there
    // (ended and cleaned up, or never made).
    bool killJob(unsigned long id);

    // The jobs of "sendq" (not ended) or "doneq" (ended).
    std::vector<HylafaxJobStatus> listJobs(const std::string& queue);

  private:
    struct Reply {
        int code = 0;
        std::string text; // every line of the reply, joined by spaces
    };

    Reply command(const std::string& line);
    // Throws HfaxdError unless the reply's code starts with `wanted`.
    Reply expect(const std::string& line, char wanted, const std::string& what);
    Reply readReply();
    std::string readLine();
    // PASV, then a connection to the port it names on the server's own
    // address (never to another host the reply might name).
    int openDataConnection();
    [[noreturn]] void lost(const std::string& what);
    void waitFor(int descriptor, short events);

    int control_ = -1;
    std::string peerHost_;
    std::string buffered_;
    std::chrono::milliseconds timeout_;
};

} // namespace qvfax::server

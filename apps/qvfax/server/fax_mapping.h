// What a queued job becomes at HylaFAX: one fax job per recipient, with
// the parameters that the job's commands give it.
//
//   each recipient group (N, B, D, R)  its own job: TOUSER its name,
//                                      DIALSTRING its dial string; without
//                                      a dial string it is not sent
//   B  billing code                    that recipient's job tag only
//   S  sender                          FROMUSER, the cover page's From
//   C, Q  cover text                   the cover page's comments; no cover
//                                      command, no cover page
//   T  MM/DD/YYY HH:MM                 SENDTIME in UTC from the local time
//                                      (year + 1900); past or unreadable:
//                                      NOW
//   P255  high priority                SCHEDPRI 63 (HylaFAX counts the
//                                      other way: 127 is normal)
//   the job's name                     REGARDING, the cover page's "Re:"
//   always                             LASTTIME, MAXDIALS, MAXTRIES,
//                                      NOTIFY none, VRES 196 (fine
//                                      resolution), PAGEWIDTH and
//                                      PAGELENGTH of the paper, and the tag
//
// HylaFAX keeps one job tag (USRKEY and JOBINFO are two names of it): it
// holds the recipient's billing code, if any, then the recipient's tag
// "qvfax:SERVER/QUEUE/NUMBER:PLACE:CLAIM", which is always its last word.
// PLACE is the recipient's place among the job's recipients (1 up) and
// CLAIM the token the server drew when it took the job, so that a tag
// names one recipient of one job for good, even when a queue gives a
// number again. A server that was stopped finds what it submitted by it.
//
// Texts of the job are in the OEM code page and go out in UTF-8.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "qvfax/job/job_decoder.h"

namespace qvfax::server {

struct FaxParameter {
    std::string key;
    std::string value;
    bool token = false; // a number or time, sent unquoted
};

struct CoverPage {
    std::string to;        // the recipient's name
    std::string faxNumber; // the dial string
    std::string from;
    std::string regarding;
    std::string comments; // line breaks as "\n"
};

struct RecipientFax {
    int place = 0; // among the job's recipients, from 1
    std::string name;
    std::string dialString;
    std::string billingCode;
    std::string tag;
    // Not empty for a recipient that is not sent: why.
    std::string failure;
    std::vector<FaxParameter> parameters;
    std::optional<CoverPage> cover;
};

// What each fax may cost, and its paper.
struct FaxOptions {
    int killTimeMinutes = 180;
    int maxTries = 3;
    int maxDials = 12;
    // The page in millimetres (A4; Letter is 216 x 279): HylaFAX draws
    // PostScript onto the page it is told, cutting off what stands above.
    int pageWidthMm = 209;
    int pageLengthMm = 297;
};

// Which job of which queue, as the tags name it.
struct QueuedJobIdentity {
    std::string jobName;      // SERVER/QUEUE/NUMBER
    std::string documentName; // the name the job was printed under, UTF-8
    std::string claim;        // the server's token for the job
};

struct FaxPlan {
    // Not empty when the job cannot be sent at all (a broken command
    // stream, no recipient): why. The recipients are then empty.
    std::string failure;
    std::vector<RecipientFax> recipients;
};

FaxPlan planFaxes(const DecodedJob& job, const QueuedJobIdentity& identity,
                  const FaxOptions& options, std::time_t now);

// The tag of a recipient of a job (see above).
std::string recipientTag(const QueuedJobIdentity& identity, int place);
// Whether a job tag that HylaFAX keeps ends with `tag`.
bool jobTagNames(const std::string& jobTag, const std::string& tag);

// SENDTIME's value for a schedule text of the job: "YYYYMMDDHHMM" in UTC,
// or "NOW" for a time past or unreadable.
std::string sendTime(const std::string& schedule, std::time_t now);

// Cover text of the job as lines: CR LF, the soft breaks CR CR LF and a
// lone CR become "\n"; the line break that ends it goes.
std::string coverComments(const std::string& utf8CoverText);

} // namespace qvfax::server

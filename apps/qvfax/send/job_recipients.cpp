// The recipients of a job before it is written (see job_recipients.h).
// A phonebook person dials what the library's dispatch composes for it
// (qvredir/dial_string.h).
#include "qvfax/send/job_recipients.h"

#include <cstring>
#include <iostream>
#include <map>
#include <optional>

#include "qvfax/job/job_decoder.h"
#include "qvfax/phonebook/phonebook_tools.h"
#include "qvredir/dial_string.h"
#include "qvredir/local_area.h"
#include "qvredir/qvredir.h"
#include "win/kernel.h"

namespace qvfax {

namespace {

// One destination the job will carry: the text that names it in messages, and whether its dial
// string would come out empty. Only the second decides if checkRecipients objects to it.
struct ExpectedRecipient {
    std::string who;
    bool dialsNothing;
};

// The constructor does all the work, in the order command text, phonebook entries, pokes, and
// recipients() then hands out the result. It keeps a reference to the addressing, which must
// outlive it.
class RecipientCheck {
  public:
    RecipientCheck(Host& host, const JobAddressing& addressing) : addressing_(addressing) {
        addCommandRecipients();
        // A job with only typed or poked recipients never opens the phonebook here.
        if (!addressing.entries.empty()) {
            const phonebook::Book book(host, "", OF_READ);
            const phonebook::ConsistentReads reading(book);
            for (const JobEntry& entry : addressing.entries) {
                addEntry(book, entry);
            }
        }
        for (const JobPoke& poke : addressing.pokes) {
            addPoke(poke);
        }
    }

    const std::vector<ExpectedRecipient>& recipients() const { return recipients_; }

  private:
    void addCommandRecipients() {
        for (const JobItem& item : decodeJob(addressing_.commands).items) {
            if (item.kind == JobItem::Kind::Recipient) {
                recipients_.push_back(
                    {"the recipient of --commands", item.recipient.dialString.empty()});
            }
        }
    }

    // A person named twice (by --id and as a member of a --group, or in two
    // groups) gets the fax twice: the dispatch sends to every entry.
    void addPerson(const PersonRecord& person, const std::string& source) {
        const WORD id = person.Id;
        const std::string who = phonebook::personText(person);
        // emplace leaves an existing entry alone, so a person named three times is warned about
        // twice, and both warnings cite the first source. The person is still added below each
        // time.
        const auto [first, isNew] = sourceOf_.emplace(id, source);
        if (!isNew) {
            std::cerr << "qvfax: warning: " << who << " gets the fax more than once ("
                      << first->second << ", " << source << ")\n";
        }
        recipients_.push_back({who + " (" + source + ")", DialsNothing(person, localArea_)});
    }

    void addEntry(const phonebook::Book& book, const JobEntry& entry) {
        // If the size is unchanged at the end, the entry added nobody, whether its lookup gave no
        // ID or the phonebook has no matching record.
        const std::size_t before = recipients_.size();
        if (entry.id && !entry.group) {
            if (const std::optional<PersonRecord> person = book.findPerson(*entry.id)) {
                addPerson(*person, entry.source);
            }
        }
        if (entry.id && entry.group && book.isGroup(*entry.id)) {
            for (WORD member : book.members(*entry.id)) {
                // Members without a person record are skipped; a group with only such members gets
                // the same warning as an empty one.
                if (const std::optional<PersonRecord> person = book.findPerson(member)) {
                    addPerson(*person, "member of " + entry.source);
                }
            }
        }
        if (recipients_.size() == before) {
            const bool emptyGroup = entry.id && entry.group && book.isGroup(*entry.id);
            std::cerr << "qvfax: warning: " << entry.source
                      << (emptyGroup ? " has no members" : " names nobody in the current phonebook")
                      << '\n';
        }
    }

    void addPoke(const JobPoke& poke) {
        // Pokes of other kinds, such as sender, time or cover text, add no recipient. For "--to
        // Bob=" the number field holds only NULs, so pokedNumber is empty and the recipient counts
        // as dialing nothing.
        if (poke.kind == PokeNameAndNumber) {
            recipients_.push_back({poke.source, pokedNumber(poke).empty()});
        } else if (poke.kind == PokePersonRecord) {
            PersonRecord person;
            // The copy stays in bounds because personFile accepts only files of exactly this size.
            std::memcpy(&person, poke.data.data(), sizeof person);
            recipients_.push_back({poke.source, DialsNothing(person, localArea_)});
        }
    }

    const JobAddressing& addressing_;
    // As the library reads it when it writes the job.
    const LocalArea localArea_ = ReadLocalArea();
    std::vector<ExpectedRecipient> recipients_;
    std::map<WORD, std::string> sourceOf_; // the first entry that named each person
};

// Returns only when forced, so callers can carry on to the next problem.
void refuseOrWarn(bool force, const std::string& problem) {
    if (!force) {
        throw UserError(problem + "; nothing was written (--force sends it anyway)");
    }
    std::cerr << "qvfax: warning: " << problem << '\n';
}

} // namespace

void checkRecipients(Host& host, const JobAddressing& addressing, bool force) {
    const RecipientCheck check(host, addressing);
    if (check.recipients().empty()) {
        refuseOrWarn(force, "the job has no recipient (give --to, --person, --id or --group)");
    }
    // Without force the first recipient that dials nothing ends the check; with force each one
    // gets its own warning.
    for (const ExpectedRecipient& recipient : check.recipients()) {
        if (recipient.dialsNothing) {
            refuseOrWarn(force, recipient.who + " has no fax number to dial");
        }
    }
}

} // namespace qvfax

// The job decoder (see job_decoder.h): one pass over the bytes, command by
// command, never reading past the end. A recipient is open from its first
// name, billing code or dial string command to its end of recipient; any
// other command, or the end of the stream, met while one is open is
// reported. The decoder stops at the first problem it cannot read past.
#include "qvfax/job/job_decoder.h"

#include <cctype>

namespace qvfax {

namespace {

constexpr char Esc = '\x1b';

// The answer for P is not used: readCommand handles that letter before it asks here.
bool takesArgument(char letter) {
    return letter != 'R';
}

// A letter missing here ends the command stream with a problem. A letter added here also needs its
// case in apply or kindOf, whose defaults would otherwise make it a priority item.
bool isKnownCommand(char letter) {
    switch (letter) {
    case 'N':
    case 'B':
    case 'D':
    case 'R':
    case 'S':
    case 'C':
    case 'Q':
    case 'T':
    case 'P':
        return true;
    default:
        return false;
    }
}

class Decoder {
  public:
    // Only a reference to the bytes is kept, so the string must outlive the decoder.
    explicit Decoder(const std::string& bytes) : bytes_(bytes) {}

    DecodedJob run() {
        // Each command read moves the position on by at least three bytes, so the loop ends.
        while (position_ < bytes_.size() && startsCommand()) {
            readCommand();
        }
        closeOpenRecipient();
        // The document starts wherever the loop stopped, so after a truncated or unknown command
        // the bytes of that command count as document.
        job_.documentOffset = position_;
        job_.documentBytes = bytes_.size() - position_;
        return job_;
    }

  private:
    // True at ESC "[" and a known letter. A command cut off by the end of
    // the job, or an unknown letter, is reported, and ends the stream.
    bool startsCommand() {
        if (bytes_[position_] != Esc) {
            return false;
        }
        // The length is tested before each byte is read: a lone ESC at the end and an ESC "[" at
        // the end are both cut off.
        if (position_ + 1 >= bytes_.size() ||
            (bytes_[position_ + 1] == '[' && position_ + 2 >= bytes_.size())) {
            problem("truncated command");
            return false;
        }
        // Any other escape sequence belongs to the document and is no problem. In ESC [SACME
        // followed by ESC E, the sender is ACME and the document starts at byte 7.
        if (bytes_[position_ + 1] != '[') {
            return false;
        }
        char letter = bytes_[position_ + 2];
        if (!isKnownCommand(letter)) {
            // An unprintable letter appears as "?", which keeps control characters out of the
            // problem's text.
            problem(
                std::string("unknown command ESC [") +
                (std::isprint(static_cast<unsigned char>(letter)) ? std::string(1, letter) : "?"));
            return false;
        }
        return true;
    }

    void readCommand() {
        // The start is kept because the position has moved past the command by the time apply
        // needs its offset.
        std::size_t start = position_;
        char letter = bytes_[position_ + 2];
        position_ += 3;
        std::string argument;
        // The number ends at the first byte that is no digit, so a document may follow without an
        // ESC: ESC [P5%!PS gives priority 5 and a document from byte 4. With no digits the
        // argument is empty and no problem is reported.
        if (letter == 'P') {
            while (position_ < bytes_.size() &&
                   std::isdigit(static_cast<unsigned char>(bytes_[position_]))) {
                argument += bytes_[position_++];
            }
        } else if (takesArgument(letter)) {
            // Without a further ESC the argument takes the whole rest of the job, which leaves a
            // document of zero bytes.
            std::size_t end = bytes_.find(Esc, position_);
            if (end == std::string::npos) {
                end = bytes_.size();
            }
            argument = bytes_.substr(position_, end - position_);
            position_ = end;
        }
        apply(letter, argument, start);
    }

    void apply(char letter, const std::string& argument, std::size_t offset) {
        switch (letter) {
        case 'N':
        case 'B':
        case 'D': {
            // Name, billing code and dial string may come in any order and fill the same open
            // recipient; a repeated one replaces the earlier value. The offset counts only when
            // this command opens the recipient.
            JobRecipient& recipient = openRecipient(offset);
            if (letter == 'N') {
                recipient.name = argument;
                recipient.hasName = true;
            } else if (letter == 'B') {
                recipient.billingCode = argument;
                recipient.hasBillingCode = true;
            } else {
                recipient.dialString = argument;
            }
            return;
        }
        case 'R':
            if (recipientOpen_) {
                // The open recipient is the last item, because any other item closes it before it
                // is appended.
                job_.items.back().recipient.ended = true;
                recipientOpen_ = false;
            } else {
                problemAt(offset, "end of recipient without a recipient");
            }
            return;
        default:
            // This must come before the append: closeOpenRecipient takes the offset from the last
            // item, which has to be the recipient still.
            closeOpenRecipient();
            job_.items.push_back(JobItem{kindOf(letter), argument, {}, offset});
        }
    }

    static JobItem::Kind kindOf(char letter) {
        switch (letter) {
        case 'S':
            return JobItem::Kind::Sender;
        case 'T':
            return JobItem::Kind::Schedule;
        case 'C':
            return JobItem::Kind::CoverText;
        case 'Q':
            return JobItem::Kind::MessageCoverText;
        default:
            return JobItem::Kind::Priority;
        }
    }

    JobRecipient& openRecipient(std::size_t offset) {
        if (!recipientOpen_) {
            job_.items.push_back(JobItem{JobItem::Kind::Recipient, {}, {}, offset});
            recipientOpen_ = true;
        }
        // The reference points into the vector and holds only until the next item is appended.
        return job_.items.back().recipient;
    }

    // An unended recipient stays in the items with its ended flag false; the problem names the
    // offset of its first command.
    void closeOpenRecipient() {
        if (recipientOpen_) {
            problemAt(job_.items.back().offset, "recipient not ended");
            recipientOpen_ = false;
        }
    }

    void problem(const std::string& what) { problemAt(position_, what); }
    void problemAt(std::size_t offset, const std::string& what) {
        job_.problems.push_back(what + " at byte " + std::to_string(offset));
    }

    const std::string& bytes_;
    std::size_t position_ = 0;
    bool recipientOpen_ = false;
    DecodedJob job_;
};

} // namespace

DecodedJob decodeJob(const std::string& bytes) {
    return Decoder(bytes).run();
}

// Both reports use these names, as the first word of a line and as "kind" in the JSON, so changing
// one changes the output's format. The final return serves only a value outside the enumeration.
const char* itemKindName(JobItem::Kind kind) {
    switch (kind) {
    case JobItem::Kind::Recipient:
        return "recipient";
    case JobItem::Kind::Sender:
        return "sender";
    case JobItem::Kind::Schedule:
        return "schedule";
    case JobItem::Kind::CoverText:
        return "cover";
    case JobItem::Kind::MessageCoverText:
        return "message-cover";
    case JobItem::Kind::Priority:
        return "priority";
    }
    return "?";
}

} // namespace qvfax

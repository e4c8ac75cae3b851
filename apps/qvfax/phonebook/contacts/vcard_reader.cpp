// vCard files read (see vcard.h).
//
// A file is cards, BEGIN:VCARD to END:VCARD, with blank lines between
// them; a card nested in a card (2.1's AGENT) is passed over. A card's
// lines are unfolded into properties, "group.NAME;PARAMETERS:VALUE", whose
// values are decoded (quoted-printable, a CHARSET, the workstation's ANSI
// code page for 8-bit text without one) and unescaped as the card's
// version writes them.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <iostream>
#include <optional>
#include <span>
#include <stdexcept>

#include <iconv.h>

#include "qvfax/host/text_conversion.h"
#include "qvfax/phonebook/contacts/ascii_text.h"
#include "qvfax/phonebook/contacts/vcard.h"
#include "qvfax/phonebook/csv_text.h"
#include "qvfax/phonebook/phonebook_tools.h"

namespace qvfax::phonebook::contacts {

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view BeginCard = "BEGIN:VCARD";
constexpr std::string_view EndCard = "END:VCARD";
constexpr std::string_view TelScheme = "tel:";

// Decoding and unfolding test only for V21. V30 and V40 take the same path, so a card wrongly
// taken for one of these two is still read alike.
enum class Version { V21, V30, V40 };

bool sameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && upper(a) == upper(b);
}

bool startsNoCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && sameNoCase(text.substr(0, start.size()), start);
}

// Only the end is trimmed: a blank at the start of a line marks a continuation, so " END:VCARD"
// must not come to equal the line that ends a card.
std::string_view trimmedEnd(std::string_view text) {
    const std::size_t end = text.find_last_not_of(" \t");
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string withoutTelScheme(std::string_view value) {
    return std::string(startsNoCase(value, TelScheme) ? value.substr(TelScheme.size()) : value);
}

// `number` counts from 1 and is used in messages. `text` is a view into the file's bytes, without
// its line end, so the bytes must outlive every Line made from them.
struct Line {
    std::size_t number;
    std::string_view text;
};

// The lines of the text, ended by LF or CR LF.
std::vector<Line> linesOf(std::string_view text) {
    std::vector<Line> lines;
    for (std::size_t start = 0, number = 1; start < text.size(); ++number) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back({number, line});
        start = end + 1;
    }
    return lines;
}

// The parts of the text between the separators that stand outside double
// quotes.
std::vector<std::string_view> splitOutsideQuotes(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') {
            quoted = !quoted;
        } else if (text[i] == separator && !quoted) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last part is added even when it is empty, so the result holds at least one part and
    // callers may use front() without a test.
    parts.push_back(text.substr(start));
    return parts;
}

// Where a content line's name and parameters end: its first ":" outside
// quotes (a quoted parameter value may hold one).
std::size_t headEnd(std::string_view line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == ':' && !quoted) {
            return i;
        }
    }
    // Also reached when a quote is opened and not closed, since every later ":" then counts as
    // quoted. parseProperty then gives no property.
    return std::string_view::npos;
}

struct Parameter {
    std::string name; // upper case
    std::string value;
};

struct Property {
    std::size_t line;
    std::string name; // upper case, without its group
    std::vector<Parameter> parameters;
    std::string value; // as written: encoded, escaped

    // The parameter's first value; empty when it is not given.
    std::string parameter(std::string_view name) const {
        for (const Parameter& parameter : parameters) {
            if (parameter.name == name) {
                return parameter.value;
            }
        }
        return "";
    }
    bool encoded(std::string_view encoding) const {
        return sameNoCase(parameter("ENCODING"), encoding);
    }
};

// "item1.TEL;TYPE=work,fax:+1 212 555 0101". In 2.1 a parameter may be a
// bare word: a type (FAX, WORK) or an encoding (QUOTED-PRINTABLE).
std::optional<Property> parseProperty(std::size_t line, std::string_view text) {
    const std::size_t end = headEnd(text);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    const std::vector<std::string_view> head = splitOutsideQuotes(text.substr(0, end), ';');
    std::string_view name = trimmed(head.front());
    // Drops the group: "item1.TEL" gives "TEL", and a name without a dot is kept whole. In the
    // next statement the value is everything after the first unquoted ":", so the second colon of
    // "TEL:tel:+49" stays in it.
    name = name.substr(name.rfind('.') == std::string_view::npos ? 0 : name.rfind('.') + 1);
    Property property{line, upper(name), {}, std::string(text.substr(end + 1))};
    for (std::size_t i = 1; i < head.size(); ++i) {
        const std::string_view token = trimmed(head[i]);
        const std::size_t equals = token.find('=');
        // A bare word is sorted by what it says: "FAX" is stored as TYPE=FAX, "QUOTED-PRINTABLE"
        // as ENCODING=QUOTED-PRINTABLE. Later code thus finds 2.1's short form under the same
        // names as the long one.
        if (equals == std::string_view::npos) {
            const std::string word = upper(token);
            const bool encoding =
                word == "QUOTED-PRINTABLE" || word == "BASE64" || word == "8BIT" || word == "7BIT";
            property.parameters.push_back({encoding ? "ENCODING" : "TYPE", word});
            continue;
        }
        const std::string parameter = upper(trimmed(token.substr(0, equals)));
        // Each value of a list becomes a Parameter of its own: TYPE=work,fax gives two.
        // TYPE="work,fax" gives one with the value work,fax, because the comma stands inside
        // quotes; takeNumber splits that one again.
        for (std::string_view value : splitOutsideQuotes(token.substr(equals + 1), ',')) {
            value = trimmed(value);
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                value = value.substr(1, value.size() - 2);
            }
            property.parameters.push_back({parameter, std::string(value)});
        }
    }
    return property;
}

// Looks at the raw text before the value's ":", as propertiesOf must know the encoding while it
// still joins lines, before parseProperty can run. The word counts both bare and after ENCODING=.
bool isQuotedPrintable(std::string_view line) {
    const std::size_t end = headEnd(line);
    return end != std::string_view::npos &&
           upper(line.substr(0, end)).find("QUOTED-PRINTABLE") != std::string::npos;
}

bool isBase64(std::string_view line) {
    const std::size_t end = headEnd(line);
    if (end == std::string_view::npos) {
        return false;
    }
    const std::string head = upper(line.substr(0, end));
    // "ENCODING=B" is the short form, and as a prefix it also matches ENCODING=BASE64; the first
    // search is there for 2.1's bare word.
    return head.find("BASE64") != std::string::npos || head.find("ENCODING=B") != std::string::npos;
}

std::string quotedPrintable(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned value = 0;
        const char* digits = text.data() + i + 1;
        // Both characters after "=" must exist and be hexadecimal digits: "=C3=BC" gives the two
        // bytes C3 BC, while "=4G" stops from_chars after one digit and is copied unchanged. The
        // result is bytes in the value's character set, not yet UTF-8.
        if (text[i] == '=' && i + 2 < text.size() &&
            std::from_chars(digits, digits + 2, value, 16).ptr == digits + 2) {
            bytes += static_cast<char>(value);
            i += 2;
        } else {
            bytes += text[i]; // not an escape: kept as written
        }
    }
    return bytes;
}

// A card that cannot be read; what() names the line where it fails.
class CardRefused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

std::string fromCharset(const std::string& bytes, const std::string& charset, std::size_t line) {
    const std::string where = "line " + std::to_string(line) + ": ";
    // UTF-8 needs no conversion, only the check that the bytes keep to it. Every other name is
    // left to iconv to know or not.
    if (sameNoCase(charset, "UTF-8") || sameNoCase(charset, "UTF8")) {
        if (!isUtf8(bytes)) {
            throw CardRefused(where + "the text is not UTF-8, as its CHARSET says");
        }
        return bytes;
    }
    const iconv_t conversion = iconv_open("UTF-8", charset.c_str());
    if (conversion == reinterpret_cast<iconv_t>(-1)) {
        throw CardRefused(where + "the character set CHARSET=" + charset + " is not known");
    }
    std::string converted;
    // iconv takes a pointer to non-const input and moves it forward, so it works on a copy.
    std::string input = bytes;
    char* in = input.data();
    std::size_t inLeft = input.size();
    char buffer[256];
    bool failed = false;
    // Each turn converts as much as fits into the buffer. E2BIG only says that the buffer is full,
    // and the loop goes on with the rest; any other error, such as an invalid or a cut-off
    // sequence, ends it. Empty input skips the loop and gives empty text.
    while (inLeft > 0 && !failed) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        failed = iconv(conversion, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) &&
                 errno != E2BIG;
        converted.append(buffer, static_cast<std::size_t>(out - buffer));
    }
    // Closed before the failure is thrown, so that the descriptor is released on both ways out.
    iconv_close(conversion);
    if (failed) {
        throw CardRefused(where + "the text is not in the character set CHARSET=" + charset);
    }
    return converted;
}

// The text of a value with its escapes undone, split where a separator
// stands unescaped. 3.0 and 4.0 escape "\", ",", ";" and line breaks
// ("\n"); 2.1 escapes only ";".
std::vector<std::string> components(std::string_view text, std::string_view separators,
                                    Version version) {
    // Starts with one empty part, so even an empty value has a first component, and callers may
    // take front() or [0] unchecked.
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // With the separator ";", "Smith\, Jr.;Ann" in 3.0 gives "Smith, Jr." and "Ann". A
        // backslash at the very end, or before a character the version does not escape, is kept as
        // written: in 2.1 "\n" stays two characters.
        if (c == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            const bool escape = version == Version::V21
                                    ? next == ';'
                                    : std::string_view("\\,;:nN").find(next) != std::string::npos;
            if (escape) {
                parts.back() += next == 'n' || next == 'N' ? '\n' : next;
                ++i;
                continue;
            }
        }
        if (separators.find(c) != std::string_view::npos) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

std::string textOf(std::string_view text, Version version) {
    // No separators, so nothing splits the text and the first part is the whole of it.
    return components(text, "", version).front();
}

// The rows of a file's cards.
class CardReader {
  public:
    // Both arguments are kept as references and must outlive the reader.
    CardReader(const std::string& file, ContactRows& rows) : file_(file), rows_(rows) {}

    // The card that begins at the line `begin`: the lines between its
    // BEGIN:VCARD and END:VCARD.
    void read(std::size_t begin, std::span<const Line> lines) {
        // The contact is complete before add() is called, so a refused card leaves no partly read
        // contact behind. Only CardRefused is caught here: the reader can go on with the next
        // card, while other exceptions end the reading of the file.
        try {
            rows_.add(contactOf(begin, lines));
        } catch (const CardRefused& refused) {
            rows_.refuse(begin, refused.what());
        }
    }

  private:
    Contact contactOf(std::size_t begin, std::span<const Line> lines);
    std::vector<Property> propertiesOf(std::span<const Line> lines) const;
    std::string decoded(const Property& property);
    void take(const Property& property, Contact& contact);
    void takeNumber(const Property& property, Contact& contact);

    const std::string& file_;
    ContactRows& rows_;
    // Set by contactOf for each card before a property is unfolded or decoded, since both depend
    // on it.
    Version version_ = Version::V30;
    // Not reset between cards: one warning is given for the reader's whole file, naming the first
    // line concerned.
    bool warnedAnsi_ = false;
    // The parts that X-QVFAX-FAX and X-QVFAX-VOICE give.
    std::vector<NumberParts> faxParts_;
    // Collected first and matched once the whole card is read, as these properties may stand
    // before or after their TEL.
    std::vector<NumberParts> voiceParts_;
};

// Searches the lines as they stand in the file, since unfolding them already needs the version.
// The first VERSION line decides; a card without one is read as 3.0.
Version versionOf(std::span<const Line> lines) {
    for (const Line& line : lines) {
        if (!startsNoCase(line.text, "VERSION:")) {
            continue;
        }
        const std::string_view version = trimmed(line.text.substr(8));
        if (version == "2.1") {
            return Version::V21;
        }
        if (version == "3.0") {
            return Version::V30;
        }
        if (version == "4.0") {
            return Version::V40;
        }
        throw CardRefused("line " + std::to_string(line.number) + ": the vCard version " +
                          std::string(version) + " is not read (2.1, 3.0 and 4.0 are)");
    }
    return Version::V30;
}

// The card's lines unfolded. A line that begins with a blank goes on the
// line before it: without that blank in 3.0 and 4.0, with it in 2.1. A
// quoted-printable value ending in "=" goes on in the next line, whatever
// it begins with, and 2.1's base64 data runs to the next blank line.
std::vector<Property> CardReader::propertiesOf(std::span<const Line> lines) const {
    // Each entry is a joined line with the number of its first line in the file, which is the one
    // messages name.
    std::vector<std::pair<std::size_t, std::string>> unfolded;
    bool softBreak = false;
    bool base64 = false;
    for (const Line& line : lines) {
        // Tested before all else, because after a soft break even a line that is empty or begins
        // with a blank belongs to the value as it is. The "=" goes and the line is added whole:
        // "a=" and "b" give "ab".
        if (softBreak) {
            std::string& last = unfolded.back().second;
            last.pop_back();
            last += line.text;
            softBreak = !line.text.empty() && line.text.back() == '=';
            continue;
        }
        if (line.text.empty()) {
            base64 = false;
            continue;
        }
        if ((line.text.front() == ' ' || line.text.front() == '\t') && !unfolded.empty()) {
            // "NOTE:ab" followed by " cd" gives "NOTE:ab cd" in 2.1 and "NOTE:abcd" in 3.0 and
            // 4.0.
            unfolded.back().second += version_ == Version::V21 ? line.text : line.text.substr(1);
        } else if (base64 && version_ == Version::V21 && headEnd(line.text) == std::string::npos) {
            unfolded.back().second += line.text;
        } else {
            unfolded.emplace_back(line.number, line.text);
            base64 = isBase64(line.text);
        }
        const std::string& last = unfolded.back().second;
        // Looks at the joined line, since a continuation has no head of its own to show the
        // encoding. The encoding is checked too because a plain value or base64 data may also end
        // in "=".
        softBreak = isQuotedPrintable(last) && last.back() == '=';
    }
    std::vector<Property> properties;
    for (const auto& [number, text] : unfolded) {
        std::optional<Property> property = parseProperty(number, text);
        // One line without a ":" outside quotes refuses the whole card, not only that line.
        if (!property) {
            throw CardRefused("line " + std::to_string(number) + ": \"" + text +
                              "\" is not a vCard property (NAME:VALUE)");
        }
        properties.push_back(std::move(*property));
    }
    return properties;
}

// The order matters: quoted-printable yields bytes, the character set turns them into UTF-8, and
// the caller undoes the backslash escapes last. In some character sets a byte equal to "\" can be
// the second half of a character, so looking for escapes earlier could split one.
std::string CardReader::decoded(const Property& property) {
    const std::string bytes =
        property.encoded("QUOTED-PRINTABLE") ? quotedPrintable(property.value) : property.value;
    const std::string charset = property.parameter("CHARSET");
    if (!charset.empty()) {
        return fromCharset(bytes, charset, property.line);
    }
    // UTF-8 is tried before the ANSI code page, because bytes that form valid UTF-8 would often
    // pass as ANSI text too, but as the wrong characters.
    if (isUtf8(bytes)) {
        return bytes;
    }
    const std::optional<std::string> ansi = strictAnsiToUtf8(bytes);
    if (!ansi) {
        throw CardRefused("line " + std::to_string(property.line) + ": " + property.name +
                          " is neither UTF-8 text nor text in the workstation's ANSI code page "
                          "(CHARSET= names the character set of a value)");
    }
    if (!warnedAnsi_) {
        std::cerr << "qvfax: warning: " << file_ << ": line " << property.line
                  << " holds text that is not UTF-8 and names no CHARSET; read as text in the "
                     "workstation's ANSI code page\n";
        warnedAnsi_ = true;
    }
    return *ansi;
}

// A TEL without types is a voice number. FAX wins over the types that rule voice out, so FAX with
// MODEM is still a fax number; a PAGER, MODEM or BBS without FAX is dropped.
void CardReader::takeNumber(const Property& property, Contact& contact) {
    bool fax = false;
    bool voice = true;
    NumberPlace place = NumberPlace::Other;
    for (const Parameter& parameter : property.parameters) {
        if (parameter.name != "TYPE") {
            continue;
        }
        const std::string types = upper(parameter.value);
        // Needed for the quoted list that parseProperty leaves as one value. The parts are views
        // into `types`, which therefore has to be a named string that lives through the loop.
        for (const std::string_view type : splitOutsideQuotes(types, ',')) {
            fax = fax || type == "FAX";
            voice = voice && type != "PAGER" && type != "MODEM" && type != "BBS";
            // Work wins over home in either order: "home,work" and "work,home" both give Work.
            // Types that name no place leave `place` as it is.
            place = type == "WORK"                                 ? NumberPlace::Work
                    : type == "HOME" && place != NumberPlace::Work ? NumberPlace::Home
                                                                   : place;
        }
    }
    // The scheme is removed so that "tel:+49-30-5551234" and "+49-30-5551234" are stored alike;
    // matchParts compares with this form.
    const std::string written = withoutTelScheme(textOf(decoded(property), version_));
    if (fax) {
        contact.faxNumbers.push_back({written, place, std::nullopt});
    } else if (voice) {
        contact.voiceNumbers.push_back({written, place, std::nullopt});
    }
}

void CardReader::take(const Property& property, Contact& contact) {
    const std::string& name = property.name;
    // Comes before any decoding, as binary data would otherwise be tested as text and could refuse
    // the card.
    if (property.encoded("BASE64") || property.encoded("B")) {
        return; // a photo, a sound: nothing a person keeps
    }
    if (name == "TEL") {
        takeNumber(property, contact);
        return;
    }
    // Decodes only when called, that is, for the properties used below. One that is not used is
    // ignored even if its text could not be decoded.
    const auto parts = [&](std::string_view separators) {
        return components(decoded(property), separators, version_);
    };
    if (name == "N") {
        // "Doe;Ann;;;" gives last name Doe and first name Ann; the further components are not
        // used. A later N replaces an earlier one, whereas for FN and ORG the first that is not
        // empty stays.
        const std::vector<std::string> names = parts(";");
        contact.last = names[0];
        contact.first = names.size() > 1 ? names[1] : "";
    } else if (name == "FN" && contact.formattedName.empty()) {
        contact.formattedName = parts("").front();
    } else if (name == "ORG" && contact.company.empty()) {
        contact.company = parts(";").front();
    } else if (name == "NOTE") {
        // Several NOTE properties are joined into one text with a blank between them.
        contact.notes += (contact.notes.empty() ? "" : " ") + parts("").front();
    } else if (name == "CATEGORIES") {
        for (std::string& group : parts(version_ == Version::V21 ? ",;" : ",")) {
            contact.groups.emplace_back(trimmed(group));
        }
    } else if (name == BillingCodeProperty) {
        contact.billing = parts("").front();
    } else if (name == UseCompanyProperty) {
        const std::string value = upper(trimmed(parts("").front()));
        if (value != "TRUE" && value != "FALSE") {
            throw CardRefused("line " + std::to_string(property.line) + ": " + name +
                              " must be TRUE or FALSE, not \"" + property.value + "\"");
        }
        contact.useCompany = value == "TRUE" ? "yes" : "no";
    } else if (name == FaxPartsProperty || name == VoicePartsProperty) {
        std::vector<std::string> given = parts(";");
        // Makes the three subscripts below valid whatever the card holds: "49;30" gets an empty
        // number, and components past the third are dropped.
        given.resize(3);
        (name == FaxPartsProperty ? faxParts_ : voiceParts_)
            .push_back({given[0], given[1], given[2]});
    }
}

// A number whose parts the card gives beside it takes them, while its TEL
// is the one those parts make.
void matchParts(std::vector<ContactNumber>& numbers, const std::vector<NumberParts>& given) {
    for (ContactNumber& number : numbers) {
        for (const NumberParts& parts : given) {
            // The parts 49, 30 and 5551234 write "tel:+49-30-5551234", which without its scheme
            // equals the TEL stored as "+49-30-5551234". The comparison is of plain text, so a TEL
            // spelt differently keeps no parts, even for the same number. The first parts that
            // match are taken.
            if (withoutTelScheme(writeNumber(parts).text) == number.written) {
                number.parts = parts;
                break;
            }
        }
    }
}

Contact CardReader::contactOf(std::size_t begin, std::span<const Line> lines) {
    version_ = versionOf(lines);
    // The reader serves all cards of the file, so the parts of the card before must go, or they
    // could be matched with this card's numbers.
    faxParts_.clear();
    voiceParts_.clear();
    Contact contact;
    contact.line = begin;
    for (const Property& property : propertiesOf(lines)) {
        take(property, contact);
    }
    // Only after the loop are all numbers and all given parts known.
    matchParts(contact.faxNumbers, faxParts_);
    matchParts(contact.voiceNumbers, voiceParts_);
    return contact;
}

// The columns of a CSV file but for the id, which no property read here supplies. erase() needs a
// real element, so csvColumns() must contain IdColumn.
std::vector<std::string> vcardColumns() {
    std::vector<std::string> columns = csvColumns();
    columns.erase(std::find(columns.begin(), columns.end(), IdColumn));
    return columns;
}

std::string_view withoutMark(std::string_view bytes) {
    return bytes.starts_with(Utf8Mark) ? bytes.substr(Utf8Mark.size()) : bytes;
}

} // namespace

// Tests only how the text begins, so "BEGIN:VCARDS" passes here; readVcards wants the whole line
// to be BEGIN:VCARD.
bool looksLikeVcards(std::string_view bytes) {
    const std::string_view text = withoutMark(bytes);
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    return start != std::string_view::npos && startsNoCase(text.substr(start), BeginCard);
}

ContactRows readVcards(const std::string& bytes, const std::string& file) {
    const std::vector<Line> lines = linesOf(withoutMark(bytes));
    ContactRows rows(vcardColumns());
    CardReader reader(file, rows);
    std::vector<Line> card;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view text = trimmedEnd(lines[i].text);
        if (trimmed(text).empty()) {
            continue;
        }
        if (!sameNoCase(text, BeginCard)) {
            // Thrown, not recorded as a refused row: the cards read before it are given up as
            // well.
            throw UserError(file + ": line " + std::to_string(lines[i].number) +
                            ": not vCard text (a vCard begins with BEGIN:VCARD)");
        }
        // The card's lines, without those of the cards nested in it.
        const std::size_t begin = lines[i].number;
        card.clear();
        std::size_t depth = 1;
        // Moves the same index as the outer loop. It stops on the END:VCARD that closes the card,
        // and the outer loop goes on with the line after it.
        while (++i < lines.size()) {
            const std::string_view line = trimmedEnd(lines[i].text);
            depth += sameNoCase(line, BeginCard) ? 1 : 0;
            depth -= sameNoCase(line, EndCard) ? 1 : 0;
            if (depth == 0) {
                break;
            }
            // The END:VCARD of a nested card has already brought the depth from 2 back to 1, so it
            // needs the second test to stay out. Blank lines are kept, as propertiesOf ends base64
            // data at them, and the line goes in untrimmed because blanks at its end may belong to
            // a value.
            if (depth == 1 && !sameNoCase(line, EndCard)) {
                card.push_back(lines[i]);
            }
        }
        // The lines ran out before the card was closed. What was collected is not read, as nothing
        // shows where the card should have ended.
        if (depth != 0) {
            rows.refuse(begin, "line " + std::to_string(begin) +
                                   ": the vCard does not end (END:VCARD is missing)");
            break;
        }
        reader.read(begin, card);
    }
    return rows;
}

} // namespace qvfax::phonebook::contacts

// vCard 4.0 written (see vcard.h): what a person of the phonebook is, so
// that reading the card back gives the same person.
#include <string_view>

#include "qvfax/phonebook/contacts/vcard.h"
#include "qvfax/phonebook/phonebook_tools.h"

namespace qvfax::phonebook::contacts {

namespace {

// The bytes of a line before it is folded, its CR LF not counted.
constexpr std::size_t FoldWidth = 75;

// Text as a vCard 4.0 value holds it: "\", ",", ";" and line breaks
// escaped.
std::string escaped(std::string_view text) {
    std::string value;
    for (const char c : text) {
        if (c == '\\' || c == ',' || c == ';') {
            value += '\\';
        } else if (c == '\n') {
            value += "\\n";
            continue;
        }
        value += c;
    }
    return value;
}

std::size_t utf8Length(unsigned char lead) {
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// The line and its CR LF, folded before it passes FoldWidth bytes (a CR LF
// and a blank, never inside a character).
void appendLine(std::string& card, std::string_view line) {
    std::size_t width = 0;
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t length = utf8Length(static_cast<unsigned char>(line[at]));
        if (width + length > FoldWidth) {
            card += "\r\n ";
            width = 1;
        }
        card.append(line.substr(at, length));
        width += length;
        at += length;
    }
    card += "\r\n";
}

// A TEL for the number and, where the TEL alone would not give its parts
// back, the parts beside it.
void appendNumber(std::string& card, const char* types, const char* partsProperty,
                  const NumberParts& parts) {
    if (parts == NumberParts{}) {
        return;
    }
    const WrittenNumber written = writeNumber(parts);
    appendLine(card, std::string("TEL;") + (written.uri ? "VALUE=uri;" : "") + "TYPE=\"" + types +
                         "\":" + (written.uri ? written.text : escaped(written.text)));
    const std::string_view number =
        written.uri ? std::string_view(written.text).substr(std::string_view("tel:").size())
                    : std::string_view(written.text);
    if (splitNumber(number).parts != parts) {
        appendLine(card, std::string(partsProperty) + ":" + escaped(parts.country) + ";" +
                             escaped(parts.area) + ";" + escaped(parts.number));
    }
}

std::string fieldOf(const PersonRecord& person, const char* name) {
    return fieldText(person, *findPersonField(name));
}

} // namespace

std::string vcardOf(const PersonRecord& person, const std::vector<std::string>& groups) {
    const std::string last = fieldOf(person, "last");
    const std::string first = fieldOf(person, "first");
    const std::string company = fieldOf(person, "company");
    std::string card;
    appendLine(card, "BEGIN:VCARD");
    appendLine(card, "VERSION:4.0");
    // The whole name as the fax server names the person: first name first.
    const std::string name = first + (first.empty() || last.empty() ? "" : " ") + last;
    appendLine(card, "FN:" + escaped(name.empty() ? company : name));
    if (!name.empty()) {
        appendLine(card, "N:" + escaped(last) + ";" + escaped(first) + ";;;");
    }
    if (!company.empty()) {
        appendLine(card, "ORG:" + escaped(company));
    }
    if (const std::string notes = fieldOf(person, "notes"); !notes.empty()) {
        appendLine(card, "NOTE:" + escaped(notes));
    }
    appendNumber(
        card, "work,fax", FaxPartsProperty,
        {fieldOf(person, "fax-country"), fieldOf(person, "fax-area"), fieldOf(person, "fax")});
    appendNumber(card, "work,voice", VoicePartsProperty,
                 {fieldOf(person, "voice-country"), fieldOf(person, "voice-area"),
                  fieldOf(person, "voice")});
    if (!groups.empty()) {
        std::string categories;
        for (const std::string& group : groups) {
            categories += (categories.empty() ? "" : ",") + escaped(group);
        }
        appendLine(card, "CATEGORIES:" + categories);
    }
    if (const std::string billing = fieldOf(person, "billing"); !billing.empty()) {
        appendLine(card, std::string(BillingCodeProperty) + ":" + escaped(billing));
    }
    if ((person.PersonFlags & UseCompanyName) != 0) {
        appendLine(card, std::string(UseCompanyProperty) + ":TRUE");
    }
    appendLine(card, "END:VCARD");
    return card;
}

} // namespace qvfax::phonebook::contacts

// vCard files, the address book format of mail programs and telephones:
// read in versions 2.1, 3.0 and 4.0, written in version 4.0.
//
// What a person of the phonebook is in a vCard: N (last and first name),
// FN (the whole name: the last name of a card without N and ORG), ORG (the
// company, its first part), NOTE, TEL with the type fax (TYPE=FAX,
// TYPE=work,fax, TYPE="work,fax", a bare FAX;WORK in 2.1) for the fax
// number and TEL without it for the voice number, CATEGORIES (the person's
// groups); and properties of this program's own, which other programs keep
// and ignore: X-QVFAX-BILLING-CODE, X-QVFAX-USE-COMPANY (TRUE or FALSE),
// and X-QVFAX-FAX and X-QVFAX-VOICE, a number's country code, area code and
// number ("49;30;5551234"), written where its TEL alone would not give
// those parts back. They hold only while the TEL beside them is the one
// they make, so a number changed by another program is read from its TEL.
//
// The reading is our own: the versions differ in how a line is folded (2.1
// keeps the blank that starts a continued line), how parameters are written
// (bare types in 2.1, quoted lists in 4.0) and how a value is encoded
// (quoted-printable and a CHARSET of its own in 2.1, backslash escapes in
// 3.0 and 4.0), and no library of Debian reads all three.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "phonebook/records.h"
#include "qvfax/phonebook/contacts/contact_rows.h"

namespace qvfax::phonebook::contacts {

inline constexpr const char* BillingCodeProperty = "X-QVFAX-BILLING-CODE";
inline constexpr const char* UseCompanyProperty = "X-QVFAX-USE-COMPANY";
inline constexpr const char* FaxPartsProperty = "X-QVFAX-FAX";
inline constexpr const char* VoicePartsProperty = "X-QVFAX-VOICE";

// Whether the bytes begin as a vCard file does ("BEGIN:VCARD", after a byte
// order mark and blank lines).
bool looksLikeVcards(std::string_view bytes);

// The cards of a vCard file as rows; `file` names it in messages. A card
// that cannot be read is refused (ContactRows::refused); text outside the
// cards is a UserError.
ContactRows readVcards(const std::string& bytes, const std::string& file);

// The person as a vCard 4.0 (CRLF line ends, lines folded at 75 bytes),
// with the names of its groups.
std::string vcardOf(const PersonRecord& person, const std::vector<std::string>& groups);

} // namespace qvfax::phonebook::contacts

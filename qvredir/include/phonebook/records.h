// The two record kinds of a phonebook, as they lie in the data file and in
// memory, and as other programs hand persons over for a job. Text fields
// are zero-terminated and hold at most their width minus one characters.
// In the files the text is in the OEM character set; the store's public
// reads and writes convert the fields marked "converted" to ANSI and back.
#pragma once

#include <cstddef>

#include "win/types.h"

enum RecordKind : WORD {
    RecordKindPerson = 0,
    RecordKindGroup = 1,
};

// Bit of PersonFlags: lists show the company instead of the person's name.
constexpr DWORD UseCompanyName = 0x10000000;

#pragma pack(push, 1)
struct PersonRecord {
    WORD Id;                  // 0 in a record that is to be added
    char LastName[20];        // converted
    char FirstName[20];       // converted
    char Company[32];         // converted
    char Notes[32];           // converted
    char FaxCountryCode[6];   // digits, not converted
    char FaxAreaCode[6];      // not converted
    char FaxNumber[30];       // not converted
    char BillingCode[22];     // converted
    char VoiceCountryCode[6]; // not converted
    char VoiceAreaCode[6];    // not converted
    char VoiceNumber[14];     // not converted
    BYTE Unused1[58];         // never read or written; travels unchanged
    DWORD PersonFlags;        // UseCompanyName is the only bit in use
    BYTE Unused2[36];         // never read or written; travels unchanged
};

struct GroupRecord {
    WORD Id;            // 0 in a record that is to be added
    char GroupName[40]; // converted; at most 39 characters
};
#pragma pack(pop)

// Where one of the eleven text fields of a person lies in its PersonRecord.
// The editing dialogs show them, and the phonebook tools name them,
// through these.
struct PersonTextField {
    std::size_t Offset;
    std::size_t Width; // terminator included
};

// clang-format off
constexpr PersonTextField LastNameField         = {offsetof(PersonRecord, LastName),         sizeof(PersonRecord::LastName)};
constexpr PersonTextField FirstNameField        = {offsetof(PersonRecord, FirstName),        sizeof(PersonRecord::FirstName)};
constexpr PersonTextField CompanyField          = {offsetof(PersonRecord, Company),          sizeof(PersonRecord::Company)};
constexpr PersonTextField NotesField            = {offsetof(PersonRecord, Notes),            sizeof(PersonRecord::Notes)};
constexpr PersonTextField FaxCountryCodeField   = {offsetof(PersonRecord, FaxCountryCode),   sizeof(PersonRecord::FaxCountryCode)};
constexpr PersonTextField FaxAreaCodeField      = {offsetof(PersonRecord, FaxAreaCode),      sizeof(PersonRecord::FaxAreaCode)};
constexpr PersonTextField FaxNumberField        = {offsetof(PersonRecord, FaxNumber),        sizeof(PersonRecord::FaxNumber)};
constexpr PersonTextField BillingCodeField      = {offsetof(PersonRecord, BillingCode),      sizeof(PersonRecord::BillingCode)};
constexpr PersonTextField VoiceCountryCodeField = {offsetof(PersonRecord, VoiceCountryCode), sizeof(PersonRecord::VoiceCountryCode)};
constexpr PersonTextField VoiceAreaCodeField    = {offsetof(PersonRecord, VoiceAreaCode),    sizeof(PersonRecord::VoiceAreaCode)};
constexpr PersonTextField VoiceNumberField      = {offsetof(PersonRecord, VoiceNumber),      sizeof(PersonRecord::VoiceNumber)};
// clang-format on

// The length of a text field: up to its NUL, at most its width minus one
// (a record from another program may fill the whole width). Counted here:
// the fields are short and mostly empty, where a call per field costs more.
template <unsigned Width> constexpr unsigned FieldLength(const char (&field)[Width]) {
    unsigned length = 0;
    while (length < Width - 1 && field[length] != '\0') {
        ++length;
    }
    return length;
}

static_assert(sizeof(PersonRecord) == 294);
static_assert(sizeof(GroupRecord) == 42);
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the phonebook files and job blocks are little-endian, as is the host");

// The person fields of the editing dialogs; see person_fields.h.
#include "dialogs/phonebook/person_fields.h"

#include "dialogs/oem_text.h"
#include "dialogs/phonebook/dialog_messages.h"
#include "dialogs/phonebook/phonebook_dialog_ids.h"
#include "dialogs/record_text.h"
#include "qvredir/string_ids.h"
#include "win/user.h"

namespace {

// One edit control and the PersonRecord field it shows and fills.
struct PersonField {
    INT id;
    PersonTextField text;
    INT limit; // characters the control admits
};

// clang-format off
constexpr PersonField Fields[] = {
    {IDC_LAST_NAME,     LastNameField,         19},
    {IDC_FIRST_NAME,    FirstNameField,        16},
    {IDC_COMPANY,       CompanyField,          31},
    {IDC_NOTES,         NotesField,            31},
    {IDC_FAX_COUNTRY,   FaxCountryCodeField,   5},
    {IDC_FAX_AREA,      FaxAreaCodeField,      5},
    {IDC_FAX_NUMBER,    FaxNumberField,        13},
    {IDC_VOICE_COUNTRY, VoiceCountryCodeField, 5},
    {IDC_VOICE_AREA,    VoiceAreaCodeField,    5},
    {IDC_VOICE_NUMBER,  VoiceNumberField,      13},
    {IDC_BILLING,       BillingCodeField,      21},
};
// clang-format on

constexpr bool EveryLimitFitsItsField() {
    for (const PersonField& field : Fields) {
        if (static_cast<std::size_t>(field.limit) >= field.text.Width ||
            field.text.Width > WidestRecordField) {
            return false;
        }
    }
    return true;
}
static_assert(EveryLimitFitsItsField());

char* TextOf(PersonRecord* person, const PersonField& field) {
    return reinterpret_cast<char*>(person) + field.text.Offset;
}
const char* TextOf(const PersonRecord* person, const PersonField& field) {
    return reinterpret_cast<const char*>(person) + field.text.Offset;
}

} // namespace

void LimitPersonFields(HWND dialog) {
    for (const PersonField& field : Fields) {
        SendDlgItemMessage(dialog, field.id, EM_LIMITTEXT, static_cast<WPARAM>(field.limit), 0);
    }
}

void EmptyPersonFields(HWND dialog) {
    for (const PersonField& field : Fields) {
        SetDlgItemText(dialog, field.id, "");
    }
}

BOOL IsPersonField(INT id) {
    for (const PersonField& field : Fields) {
        if (field.id == id) {
            return TRUE;
        }
    }
    return FALSE;
}

void ShowPersonFields(HWND dialog, const PersonRecord* person) {
    for (const PersonField& field : Fields) {
        SetDlgItemRecordText(dialog, field.id, {TextOf(person, field), field.text.Width});
    }
    CheckDlgButton(dialog, IDC_USE_COMPANY, (person->PersonFlags & UseCompanyName) != 0 ? 1 : 0);
}

void ReadPersonFields(HWND dialog, PersonRecord* person) {
    for (const PersonField& field : Fields) {
        // As much as the record holds: a user types no more than the limit,
        // but a person another program stored may show a longer text, which
        // must not be cut when some other field of that person is changed.
        GetDlgItemText(dialog, field.id, TextOf(person, field), static_cast<INT>(field.text.Width));
    }
    if (IsDlgButtonChecked(dialog, IDC_USE_COMPANY) != 0) {
        person->PersonFlags |= UseCompanyName;
    }
}

BOOL CheckPersonFieldsKeepInOem(HWND dialog) {
    return FieldsKeepInOem(dialog,
                           {IDC_LAST_NAME, IDC_FIRST_NAME, IDC_COMPANY, IDC_NOTES, IDC_BILLING});
}

BOOL CheckFaxNumber(HWND dialog, const PersonRecord* person) {
    if (person->FaxNumber[0] != '\0') {
        return TRUE;
    }
    ShowLibraryMessage(dialog, IDS_NEEDS_FAX_NUMBER, nullptr, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

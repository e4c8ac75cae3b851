// The recipient's entry fields; see entry_fields.h.
#include "dialogs/addressing/entry_fields.h"

#include <algorithm>
#include <span>

#include "dialogs/addressing/fax_dialog_ids.h"
#include "dialogs/record_text.h"
#include "win/user.h"

namespace {

struct EntryField {
    INT id;
    std::span<char> (*field)(PersonRecord& person);
    WPARAM limit; // characters a user may type
    bool clearedWithEntry;
};

// In the order the fields are shown.
constexpr EntryField EntryFields[] = {
    {IDC_LAST_NAME, [](PersonRecord& p) { return std::span<char>(p.LastName); }, 19, true},
    {IDC_FIRST_NAME, [](PersonRecord& p) { return std::span<char>(p.FirstName); }, 16, true},
    {IDC_COMPANY, [](PersonRecord& p) { return std::span<char>(p.Company); }, 31, true},
    {IDC_BILLING, [](PersonRecord& p) { return std::span<char>(p.BillingCode); }, 21, false},
    {IDC_FAX_COUNTRY, [](PersonRecord& p) { return std::span<char>(p.FaxCountryCode); }, 5, true},
    {IDC_FAX_AREA, [](PersonRecord& p) { return std::span<char>(p.FaxAreaCode); }, 5, true},
    {IDC_FAX_NUMBER, [](PersonRecord& p) { return std::span<char>(p.FaxNumber); }, 13, true},
};

// The sender field holds what the "From" setting and the job take.
constexpr WPARAM SenderLimit = 31;
static_assert(sizeof(PersonRecord::Company) <= WidestRecordField);

} // namespace

void LimitEntryFields(HWND dialog) {
    SendDlgItemMessage(dialog, IDC_SENDER, EM_LIMITTEXT, SenderLimit, 0);
    for (const EntryField& field : EntryFields) {
        SendDlgItemMessage(dialog, field.id, EM_LIMITTEXT, field.limit, 0);
    }
}

void ShowRecipientFields(HWND dialog, const PersonRecord* person) {
    PersonRecord shown = *person;
    for (const EntryField& field : EntryFields) {
        SetDlgItemRecordText(dialog, field.id, field.field(shown));
    }
}

void ClearRecipientFields(HWND dialog) {
    for (const EntryField& field : EntryFields) {
        if (field.clearedWithEntry) {
            SetDlgItemText(dialog, field.id, "");
        }
    }
}

void ReadRecipientFields(HWND dialog, PersonRecord* person) {
    for (const EntryField& field : EntryFields) {
        const std::span<char> stored = field.field(*person);
        std::fill(stored.begin(), stored.end(), '\0');
        GetDlgItemText(dialog, field.id, stored.data(), static_cast<INT>(stored.size()));
    }
}

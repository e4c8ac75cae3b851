// The recipient's entry fields of the addressing dialog and the person
// record they show. The fields are limited to what a user may type; text
// put there from a record (an entry shown) may be longer, so a field is
// always read back up to the width of its record field, never cut to its
// limit.
#pragma once

#include "phonebook/records.h"
#include "win/types.h"

// EM_LIMITTEXT for the sender and the recipient's fields.
void LimitEntryFields(HWND dialog);
// Shows the person's names, company, billing code and fax number.
void ShowRecipientFields(HWND dialog, const PersonRecord* person);
// Empties the fields of a shown entry; the billing code stays.
void ClearRecipientFields(HWND dialog);
// The fields into the person's LastName, FirstName, Company, BillingCode,
// FaxCountryCode, FaxAreaCode and FaxNumber; the rest of the record stays.
void ReadRecipientFields(HWND dialog, PersonRecord* person);

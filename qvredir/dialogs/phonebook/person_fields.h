// The fields of a person as the phonebook editor and the Add Entry dialog
// show them: eleven edit controls, each for one text field of a
// PersonRecord, and the check box for UseCompanyName. Typing stops at each
// field's limit, which the record's field has room for. A record built
// from the fields holds what they show (a person stored by another program
// may show more than the limit, never more than its field holds), its
// UseCompanyName bit and nothing else.
#pragma once

#include "phonebook/records.h"
#include "win/types.h"

// Sets the character limit of every field.
void LimitPersonFields(HWND dialog);
// Empties the eleven edit controls; the check box keeps its state.
void EmptyPersonFields(HWND dialog);
// Whether the control is one of the eleven edit controls.
BOOL IsPersonField(INT id);
// Shows the person's text fields and checks the box by UseCompanyName.
void ShowPersonFields(HWND dialog, const PersonRecord* person);
// Fills an all-zero record (ID 0) from the fields and the check box.
void ReadPersonFields(HWND dialog, PersonRecord* person);

// A person needs a fax number: without one, message 117 is shown over the
// dialog and FALSE returned.
BOOL CheckFaxNumber(HWND dialog, const PersonRecord* person);
// The fields that the phonebook keeps in the OEM character set (names,
// company, notes, billing code) must hold no character it lacks: at the
// first that does, the user is told (oem_text.h) and FALSE returned.
BOOL CheckPersonFieldsKeepInOem(HWND dialog);

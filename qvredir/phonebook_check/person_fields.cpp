// The table of a person's text fields.
#include "person_fields.h"

#include "phonebook/records.h"

namespace qvfax::phonebook {

namespace {

PersonField personField(const char* name, PersonTextField text, const char* help) {
    return {name, text.Offset, text.Width, help};
}

} // namespace

const std::vector<PersonField>& personFields() {
    static const std::vector<PersonField> fields = {
        personField("last", LastNameField, "Last name"),
        personField("first", FirstNameField, "First name"),
        personField("company", CompanyField, "Company"),
        personField("notes", NotesField, "Notes"),
        personField("billing", BillingCodeField, "Billing code"),
        personField("fax-country", FaxCountryCodeField, "Fax country code"),
        personField("fax-area", FaxAreaCodeField, "Fax area code"),
        personField("fax", FaxNumberField, "Fax number"),
        personField("voice-country", VoiceCountryCodeField, "Voice country code"),
        personField("voice-area", VoiceAreaCodeField, "Voice area code"),
        personField("voice", VoiceNumberField, "Voice number"),
    };
    return fields;
}

const PersonField* findPersonField(const std::string& name) {
    for (const PersonField& field : personFields()) {
        if (name == field.name) {
            return &field;
        }
    }
    return nullptr;
}

} // namespace qvfax::phonebook

// The table of a person's text fields.
#include "person_fields.h"

#include "phonebook/records.h"

#define PERSON_FIELD(name, member, help)                                                           \
    PersonField {                                                                                  \
        name, offsetof(PersonRecord, member), sizeof(PersonRecord::member), help                   \
    }

namespace qvfax::phonebook {

const std::vector<PersonField>& personFields() {
    static const std::vector<PersonField> fields = {
        PERSON_FIELD("last", LastName, "Last name"),
        PERSON_FIELD("first", FirstName, "First name"),
        PERSON_FIELD("company", Company, "Company"),
        PERSON_FIELD("notes", Notes, "Notes"),
        PERSON_FIELD("billing", BillingCode, "Billing code"),
        PERSON_FIELD("fax-country", FaxCountryCode, "Fax country code"),
        PERSON_FIELD("fax-area", FaxAreaCode, "Fax area code"),
        PERSON_FIELD("fax", FaxNumber, "Fax number"),
        PERSON_FIELD("voice-country", VoiceCountryCode, "Voice country code"),
        PERSON_FIELD("voice-area", VoiceAreaCode, "Voice area code"),
        PERSON_FIELD("voice", VoiceNumber, "Voice number"),
    };
    return fields;
}

#undef PERSON_FIELD

const PersonField* findPersonField(const std::string& name) {
    for (const PersonField& field : personFields()) {
        if (name == field.name) {
            return &field;
        }
    }
    return nullptr;
}

} // namespace qvfax::phonebook

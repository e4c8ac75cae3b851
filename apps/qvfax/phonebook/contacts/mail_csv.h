// The CSV files of other programs' address books, read as contacts: the
// exports of Outlook and of Google Contacts, and any other CSV whose
// columns `--map FIELD=COLUMN` names.
//
// Outlook's export names its columns "First Name", "Last Name", "Company",
// "Notes", "Billing Information", "Categories" (the groups, separated by
// ";"), "Business Fax", "Home Fax", "Other Fax" and its phones ("Business
// Phone", "Mobile Phone", ...). Google's names "Given Name", "Family Name"
// (or "First Name", "Last Name"), "Name", "Organization 1 - Name" (or
// "Organization Name"), "Notes", "Billing Information", "Group Membership"
// (or "Labels": groups separated by " ::: ", among them "* myContacts",
// which is every contact and is dropped) and its numbers in pairs, "Phone 1
// - Type" (or "- Label": "Work Fax", "Home Fax", "Mobile", ...) and "Phone
// 1 - Value" (several numbers separated by " ::: ").
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "qvfax/phonebook/contacts/contact_rows.h"
#include "qvfax/phonebook/csv_text.h"

namespace qvfax::phonebook::contacts {

enum class CsvLayout { Phonebook, Outlook, Google };

// The layout that the header row's column names show: the phonebook's own
// where they are none of a mail program's.
CsvLayout layoutOf(const CsvRow& header);

// A column of the file that feeds a column of the phonebook's own CSV
// (csvColumns(): "fax", "last", ...), as `--map FIELD=COLUMN` gives it.
struct ColumnMap {
    std::string field;
    std::string column;
};
// Throws UsageError for text that is not FIELD=COLUMN with a FIELD of the
// phonebook's own columns.
ColumnMap parseColumnMap(const std::string& text);

// The rows of a CSV file in a mail program's layout, or of any CSV read
// with maps, from the row after the header on; nothing for the phonebook's
// own CSV without maps, which the import reads as it is. The maps name
// columns in addition to the layout's (for a field the layout has, instead
// of them). Throws UserError for a map whose column the file lacks.
std::optional<ContactRows> readMailCsv(CsvReader& csv, const CsvRow& header, CsvLayout layout,
                                       const std::vector<ColumnMap>& maps);

} // namespace qvfax::phonebook::contacts

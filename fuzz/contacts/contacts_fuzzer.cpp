// Reads arbitrary bytes as phonebook import reads the contacts of other
// programs: as a vCard file, and as a CSV export of Outlook, of Google
// Contacts or of any program read with maps, each row then given as a row
// of the phonebook's own columns. The readers must not crash, read outside
// their buffers or hang, and every row must have a value for each column.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/session.h"
#include "qvfax/host/host.h"
#include "qvfax/phonebook/contacts/mail_csv.h"
#include "qvfax/phonebook/contacts/vcard.h"

namespace {

using namespace qvfax::phonebook::contacts;

// One workstation for the whole run: text that is not UTF-8 is read in
// its ANSI code page.
struct Workstation {
    ScratchFolder scratch{"fuzz-contacts"};
    Workstation() {
        std::string error;
        qvfuzz::require(platform::startSession(scratch.path(), error), "cannot start the session");
    }
};

void drain(ContactRows& rows) {
    const std::size_t columns = rows.header().values.size();
    qvfax::CsvRow row;
    while (rows.next(row)) {
        qvfuzz::require(row.values.size() == columns, "a contact row lacks a column's value");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Workstation workstation;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        ContactRows cards = readVcards(bytes, "fuzz.vcf");
        drain(cards);
    } catch (const qvfax::UserError&) {
    }
    for (const CsvLayout layout : {CsvLayout::Outlook, CsvLayout::Google, CsvLayout::Phonebook}) {
        try {
            qvfax::CsvReader csv(bytes, "fuzz.csv");
            qvfax::CsvRow header;
            if (!csv.next(header)) {
                break;
            }
            const std::vector<ColumnMap> maps = {{"last", std::string(header.values.front())}};
            if (std::optional<ContactRows> rows = readMailCsv(csv, header, layout, maps)) {
                drain(*rows);
            }
        } catch (const qvfax::UserError&) {
        }
    }
    return 0;
}

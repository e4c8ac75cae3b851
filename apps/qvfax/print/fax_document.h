// The document of a job as the fax printer driver writes it behind the
// addressing commands. The PostScript fax driver draws it: the files, one
// after the other, become PostScript pages of the paper size the settings
// choose (PageSize: A4 or Letter), within the page and size limits of the
// settings (MaxFaxPages, MaxDocumentMB). With --raw, and always through
// the Universal Printer Driver, the files' bytes go as they are.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "qvfax/host/host.h"
#include "qvfax/render/render.h"

namespace qvfax {

struct PrintJobOptions;

// The driver's settings, in the library's section of its settings file.
constexpr const char* PageSizeSetting = "PageSize";
constexpr const char* MaxFaxPagesSetting = "MaxFaxPages";
constexpr const char* MaxDocumentMBSetting = "MaxDocumentMB";

// The paper size and limits the settings give, and the encoding of text
// (--encoding; UTF-8 when empty). Throws UserError for a setting whose
// value is not one it takes.
render::DocumentOptions documentOptions(Host& host, const std::string& encoding);

struct DriverDocument {
    std::string bytes;
    std::optional<int> pages; // none for bytes sent as they are
};

// Reads the job's files (none or "-": standard input) and makes them what
// the driver writes. Throws UserError naming the file and why it cannot be
// faxed, before anything is written.
DriverDocument driverDocument(Host& host, const PrintJobOptions& options);

// "cannot fax FILE: REASON", with what to do about a text that is not in
// its encoding or a document over a limit.
UserError documentRefusal(const std::string& file, const render::RenderError& error);

// The file as messages name it ("standard input" for "-").
std::string shownFileName(const std::string& file);

// " of 3 pages", or nothing when the page count is not known.
std::string ofPages(std::optional<int> pages);

} // namespace qvfax

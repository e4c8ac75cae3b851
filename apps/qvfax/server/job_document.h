// The document of a job, behind its commands, as the fax server hands it
// to HylaFAX: PostScript, PDF and TIFF go as they are; anything else
// cannot be faxed from here.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "qvfax/server/hfaxd_client.h"

namespace qvfax::server {

// A document that cannot be faxed; what() says why.
class DocumentRefused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct FaxDocument {
    DocumentForm form = DocumentForm::PostScript;
    std::string bytes;
};

// Throws DocumentRefused.
FaxDocument faxDocument(std::string_view document);

} // namespace qvfax::server

// The document of a job, behind its commands, as the fax server passes it
// on: PostScript, PDF and TIFF go to HylaFAX as they are; anything else is
// text in the job's code page, which must be drawn into pages first.
#pragma once

#include <optional>
#include <string_view>

#include "qvfax/server/hfaxd_client.h"

namespace qvfax::server {

// The form HylaFAX takes the document in, by its first bytes; nothing for
// a document of none of them.
std::optional<DocumentForm> documentForm(std::string_view document);

} // namespace qvfax::server

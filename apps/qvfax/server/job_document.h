// The document of a job, behind its commands, as the fax server hands it
// to HylaFAX: PostScript, PDF and TIFF go as they are; text (in the
// workstation's ANSI code page, as a program printed it) and PNG and JPEG
// pictures are drawn into PostScript pages first; anything else cannot be
// faxed. A cover page is drawn from the job's commands the same way.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "qvfax/render/render.h"
#include "qvfax/server/fax_mapping.h"
#include "qvfax/server/hfaxd_client.h"

namespace qvfax::server {

struct FaxDocument {
    DocumentForm form = DocumentForm::PostScript;
    std::string bytes;
    std::optional<int> pages; // where they can be told
};

// Throws render::RenderError saying why the document cannot be faxed.
FaxDocument faxDocument(std::string_view document, const render::DocumentOptions& options);

// The cover page of a recipient's fax, dated today, as PostScript; with
// the document's page count, it tells the fax's (the cover included).
std::string coverPostScript(const CoverPage& cover, std::optional<int> documentPages,
                            render::PaperSize paper);

} // namespace qvfax::server

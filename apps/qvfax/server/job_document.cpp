// Documents for HylaFAX, told by their signatures (see job_document.h).
#include "qvfax/server/job_document.h"

namespace qvfax::server {

namespace {

std::optional<DocumentForm> documentForm(std::string_view document) {
    if (document.starts_with("%!")) {
        return DocumentForm::PostScript;
    }
    if (document.starts_with("%PDF-")) {
        return DocumentForm::Pdf;
    }
    if (document.starts_with(std::string_view("II*\0", 4)) ||
        document.starts_with(std::string_view("MM\0*", 4))) {
        return DocumentForm::Tiff;
    }
    return std::nullopt;
}

} // namespace

FaxDocument faxDocument(std::string_view document) {
    if (document.empty()) {
        throw DocumentRefused("the job has no document behind its commands");
    }
    const std::optional<DocumentForm> form = documentForm(document);
    if (!form) {
        throw DocumentRefused("the document is not PostScript, PDF or TIFF");
    }
    return {*form, std::string(document)};
}

} // namespace qvfax::server

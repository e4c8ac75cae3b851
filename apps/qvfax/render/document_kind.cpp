// What a document is, from its first bytes: the signatures of the formats
// the driver takes, and otherwise whether the bytes read as text at all.
#include "render.h"

namespace qvfax::render {

namespace {

bool startsWith(std::string_view bytes, std::string_view signature) {
    return bytes.substr(0, signature.size()) == signature;
}

// A PDF reader looks for the header within the first kilobyte, as some
// writers put bytes in front of it.
bool isPdf(std::string_view bytes) {
    return bytes.substr(0, 1024).find("%PDF-") != std::string_view::npos;
}

bool isPostScript(std::string_view bytes) {
    // "%!" starts every PostScript program; C5 D0 D3 C6 starts the binary
    // header of an EPS file with a preview.
    return startsWith(bytes, "%!") || startsWith(bytes, "\x04%!") ||
           startsWith(bytes, "\xC5\xD0\xD3\xC6");
}

// Text holds no NUL, and control characters other than those of text
// (tab, line feed, vertical tab, form feed, carriage return, backspace,
// escape) are rare: at most one byte in a hundred of the first 64 KB.
bool looksLikeText(std::string_view bytes) {
    const std::string_view sample = bytes.substr(0, 64 * 1024);
    std::size_t controls = 0;
    for (const char c : sample) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0) {
            return false;
        }
        const bool textControl = byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' ||
                                 byte == '\r' || byte == '\b' || byte == 0x1B;
        if ((byte < 0x20 && !textControl) || byte == 0x7F) {
            ++controls;
        }
    }
    return controls * 100 <= sample.size();
}

} // namespace

DocumentKind detectDocumentKind(std::string_view bytes) {
    if (isPdf(bytes)) {
        return DocumentKind::Pdf;
    }
    if (isPostScript(bytes)) {
        return DocumentKind::PostScript;
    }
    if (startsWith(bytes, "\x89PNG\r\n\x1A\n")) {
        return DocumentKind::Png;
    }
    if (startsWith(bytes, "\xFF\xD8\xFF")) {
        return DocumentKind::Jpeg;
    }
    if (startsWith(bytes, std::string_view("II*\0", 4)) ||
        startsWith(bytes, std::string_view("MM\0*", 4))) {
        return DocumentKind::Tiff;
    }
    return looksLikeText(bytes) ? DocumentKind::Text : DocumentKind::Other;
}

std::string_view kindName(DocumentKind kind) {
    switch (kind) {
    case DocumentKind::Text:
        return "text";
    case DocumentKind::Pdf:
        return "PDF";
    case DocumentKind::PostScript:
        return "PostScript";
    case DocumentKind::Png:
        return "PNG image";
    case DocumentKind::Jpeg:
        return "JPEG image";
    case DocumentKind::Tiff:
        return "TIFF image";
    case DocumentKind::Other:
        break;
    }
    return "other data";
}

} // namespace qvfax::render

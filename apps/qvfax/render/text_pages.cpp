// Text documents laid out on pages; see document_pages.h.
#include <algorithm>
#include <cstdio>

#include <glib.h>

#include "document_pages.h"
#include "text_flow.h"

namespace qvfax::render {

namespace {

// A monospaced font keeps columns and tables of plain text in place; the
// families are tried in turn, and Pango falls back from them to any font
// that has a character they lack (Greek, Cyrillic, CJK, emoji).
constexpr const char* TextFont = "Noto Sans Mono,DejaVu Sans Mono,monospace 10";
constexpr double LinePitch = 12;  // points: 6 lines an inch
constexpr double TextMargin = 54; // points: 3/4 inch

// "line 3, byte 7 (0xE9)" for the byte at `offset`: lines and bytes of a
// line counted from 1.
std::string placeOf(std::string_view text, std::size_t offset) {
    const std::string_view before = text.substr(0, offset);
    const auto line = std::count(before.begin(), before.end(), '\n') + 1;
    const std::size_t lineStart =
        before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[offset]));
    return "line " + std::to_string(line) + ", byte " + std::to_string(offset - lineStart + 1) +
           " (" + byte + ")";
}

// The text in UTF-8, from `encoding` through iconv (GLib's g_convert).
std::string toUtf8(std::string_view document, const std::string& encoding) {
    const GIConv converter = g_iconv_open("UTF-8", encoding.c_str());
    if (converter == reinterpret_cast<GIConv>(-1)) {
        throw RenderError("there is no text encoding named " + encoding);
    }
    g_iconv_close(converter);
    gsize read = 0;
    gsize written = 0;
    GError* failure = nullptr;
    gchar* converted = g_convert(document.data(), static_cast<gssize>(document.size()), "UTF-8",
                                 encoding.c_str(), &read, &written, &failure);
    const GErrorRef error(failure);
    if (converted == nullptr) {
        if (read < document.size()) {
            throw RenderError("the text is not " + encoding + ": " + placeOf(document, read),
                              RenderError::Reason::NotInEncoding);
        }
        throw RenderError("the text is not " + encoding + ": it ends inside a character",
                          RenderError::Reason::NotInEncoding);
    }
    std::string text(converted, written);
    g_free(converted);
    return text;
}

void requireUtf8(std::string_view text) {
    const gchar* end = nullptr;
    if (!g_utf8_validate_len(text.data(), text.size(), &end)) {
        throw RenderError("the text is not UTF-8: " +
                              placeOf(text, static_cast<std::size_t>(end - text.data())),
                          RenderError::Reason::NotInEncoding);
    }
}

// Line ends of every kind (CR LF, LF, CR alone) as LF; a byte order mark
// at the start goes.
std::string withPlainLineEnds(std::string_view text) {
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark) {
        text.remove_prefix(ByteOrderMark.size());
    }
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            plain += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            plain += text[i];
        }
    }
    return plain;
}

} // namespace

void drawTextPages(std::string_view document, const std::string& encoding, PageCanvas& canvas) {
    std::string converted;
    if (!encoding.empty()) {
        converted = toUtf8(document, encoding);
        document = converted;
    }
    requireUtf8(document);
    const std::string text = withPlainLineEnds(document);
    const Paper& paper = canvas.paper();
    TextFlow flow(
        canvas,
        {TextMargin, TextMargin, paper.width - 2 * TextMargin, paper.height - 2 * TextMargin},
        TextFont, LinePitch);
    // Each form feed ends a page, and each page between two is there even
    // when empty; a form feed or line end at the very end adds nothing.
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t pageEnd = std::min(rest.find('\f'), rest.size());
        std::string_view page = rest.substr(0, pageEnd);
        rest.remove_prefix(std::min(pageEnd + 1, rest.size()));
        while (!page.empty()) {
            const std::size_t lineEnd = std::min(page.find('\n'), page.size());
            const std::string_view line = page.substr(0, lineEnd);
            page.remove_prefix(std::min(lineEnd + 1, page.size()));
            if (line.empty()) {
                flow.addBlankLine();
            } else {
                flow.add({line});
            }
        }
        flow.endPage(true);
    }
}

} // namespace qvfax::render

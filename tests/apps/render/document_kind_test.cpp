// What a document is, told from its bytes.
#include <gtest/gtest.h>
#include <random>

#include "qvfax/render/render.h"

using qvfax::render::detectDocumentKind;
using qvfax::render::DocumentKind;

TEST(DocumentKind, IsToldFromTheBytes) {
    using namespace std::string_literals;
    // Rows with a NUL byte carry the s suffix, as a plain literal would be cut at its first NUL:
    // "text with one NUL" would then count as Text. A PDF header may follow other bytes, and bytes
    // that are not valid UTF-8 can still be Text, but a string half made of control characters is
    // Other.
    const struct {
        std::string bytes;
        DocumentKind kind;
    } cases[] = {
        {"%PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj", DocumentKind::Pdf},
        {"\xEF\xBB\xBFjunk before the header %PDF-1.4\n", DocumentKind::Pdf},
        {"%!PS-Adobe-3.0\n%%Pages: 1\n", DocumentKind::PostScript},
        {"%!\n/Helvetica findfont", DocumentKind::PostScript},
        {"\xC5\xD0\xD3\xC6\x1E\0\0\0"s, DocumentKind::PostScript},
        {"\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, DocumentKind::Png},
        {"\xFF\xD8\xFF\xE0\0\x10JFIF"s, DocumentKind::Jpeg},
        {"II*\0\x08\0\0\0"s, DocumentKind::Tiff},
        {"MM\0*\0\0\0\x08"s, DocumentKind::Tiff},
        {"Dear ACME,\r\n\tthe parts ship today.\f", DocumentKind::Text},
        {"Grüße aus Köln, Καλημέρα, 你好 😀\n", DocumentKind::Text},
        {"Latin-1 bytes are text too: M\xFCller\n", DocumentKind::Text},
        {"", DocumentKind::Text},
        {"text with one NUL\0 is not text"s, DocumentKind::Other},
        {"\xFF\xFEH\0i\0"s, DocumentKind::Other}, // UTF-16 without --encoding
        {std::string(50, '\x01') + std::string(50, 'a'), DocumentKind::Other},
        {"PK\x03\x04\x14\0\0\0\x08\0"s, DocumentKind::Other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(detectDocumentKind(c.bytes), c.kind) << c.bytes;
    }
}

TEST(DocumentKind, RandomBytesAreNoDocument) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(21);
    std::string bytes(1 << 20, '\0');
    for (char& byte : bytes) {
        // The cast keeps the low 8 bits of each number; of the 1048576 bytes about 4096 are NUL.
        byte = static_cast<char>(random());
    }
    EXPECT_EQ(detectDocumentKind(bytes), DocumentKind::Other);
}

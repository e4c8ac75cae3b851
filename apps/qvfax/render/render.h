// Documents become fax pages. What a document is, told from its bytes; a
// document or a cover page turned into the PostScript that the PostScript
// fax driver writes behind the job's commands; and the same pages as a fax
// carries them (1728 dots wide at 204 x 196 dpi, black and white) as PNG
// pictures for a preview.
//
// Text, PDF and images are drawn once, with Cairo, onto whichever surface
// is asked for: a PostScript one or an image at fax resolution. PostScript
// is passed on as it is; its pages are counted and drawn for a preview by
// Ghostscript, which is what turns PostScript into fax pages at the fax
// server too.
//
// Every function throws RenderError when the document cannot become fax
// pages, with the reason in words a user understands.
//
// The drawing lives in a module of its own (libqvfaxrender.so, beside the
// library's modules), loaded the first time a document or a fax is drawn
// or the pages of a PDF or TIFF are counted, so that a command that draws
// nothing does not load Pango, Cairo, Poppler and libtiff. Where the module
// cannot be loaded, what would have needed it throws
// modules::ModuleUnavailable (qvfax/modules/host_module.h), naming the file
// and why.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qvfax::render {

enum class DocumentKind { Text, Pdf, PostScript, Png, Jpeg, Tiff, Other };

// What the bytes look like: the signature of PDF, PostScript, PNG, JPEG or
// TIFF, else text when they hold no NUL and hardly any other control
// character, else Other.
DocumentKind detectDocumentKind(std::string_view bytes);
// "text", "PDF", "PostScript", "PNG image", "JPEG image", "TIFF image",
// "other data".
std::string_view kindName(DocumentKind kind);

enum class PaperSize { A4, Letter };
// "A4" or "Letter", without regard to case.
std::optional<PaperSize> paperSizeNamed(std::string_view name);
std::string_view paperSizeName(PaperSize paper);

// What a document may become at most.
struct Limits {
    int pages = 500;
    std::uint64_t bytes = 64 << 20; // of the document, and of its PostScript
};

struct DocumentOptions {
    PaperSize paper = PaperSize::A4;
    // The encoding of a text document, as iconv names it ("CP1252",
    // "ISO-8859-7"); empty: UTF-8. A document given an encoding is text.
    std::string encoding;
    Limits limits;
};

// A document that cannot become fax pages; what() says why.
class RenderError : public std::runtime_error {
  public:
    // What a caller may want to add advice to: text that is not in its
    // encoding, or a document over one of the limits.
    enum class Reason { Unreadable, NotInEncoding, TooManyPages, TooLarge };

    explicit RenderError(const std::string& message, Reason reason = Reason::Unreadable)
        : std::runtime_error(message), reason_(reason) {}
    Reason reason() const { return reason_; }

  private:
    Reason reason_;
};

struct RenderedDocument {
    int pages = 0;
    std::string postScript;
    // Characters of a text that no font of this machine has: each is drawn
    // as a box.
    int missingGlyphs = 0;
};

// The document as PostScript pages of the paper size.
RenderedDocument renderPostScript(std::string_view document, const DocumentOptions& options);

// Called with each fax page as a PNG picture (1-bit grey), numbered from 1.
using FaxPageSink = std::function<void(int page, const std::string& png)>;

// Draws the document's pages at fax resolution and hands each to `sink`
// (only page `onlyPage` when given, though all are counted). Returns the
// page count.
int renderFaxPages(std::string_view document, const DocumentOptions& options,
                   const FaxPageSink& sink, std::optional<int> onlyPage = std::nullopt);

// The renderer's own objects behind the two below.
class PostScriptDrawing;
class FaxDrawing;

// Several documents, one after the other, as one PostScript document (a
// job printed from several files). The limits hold for all of them
// together.
class PostScriptPages {
  public:
    explicit PostScriptPages(DocumentOptions options);
    ~PostScriptPages();
    PostScriptPages(const PostScriptPages&) = delete;
    PostScriptPages& operator=(const PostScriptPages&) = delete;

    // Adds the document's pages; returns what it is.
    DocumentKind add(std::string_view document);
    RenderedDocument finish();

  private:
    PostScriptDrawing* drawing_;
};

// Several documents, one after the other, as fax pages numbered on from
// one document to the next.
class FaxPages {
  public:
    FaxPages(DocumentOptions options, FaxPageSink sink, std::optional<int> onlyPage = std::nullopt);
    ~FaxPages();
    FaxPages(const FaxPages&) = delete;
    FaxPages& operator=(const FaxPages&) = delete;

    DocumentKind add(std::string_view document);
    int pages() const;

  private:
    FaxDrawing* drawing_;
};

// The page count of a document as it stands, where it can be told without
// drawing it: PostScript by its page comments, PDF, and pictures; none for
// text, whose pages only its layout gives.
std::optional<int> pageCountOf(std::string_view document);

// What the cover page of a fax says. All text is UTF-8; an empty field is
// left off the page.
struct CoverPage {
    std::string to;
    std::string company;
    std::string faxNumber;
    std::string from;
    std::string regarding;
    std::string date;
    int pages = 0; // the fax's pages, this one included; 0: not shown
    std::string comments;
};

RenderedDocument renderCoverPostScript(const CoverPage& cover, PaperSize paper);
int renderCoverFaxPages(const CoverPage& cover, PaperSize paper, const FaxPageSink& sink);

// A fax as a fax server keeps one it received: a TIFF of one picture a
// page (G3 or G4), with the sender's fax ID as the first line of its
// description.
struct FaxTiff {
    int pages = 0;
    std::string description;
};
// Throws RenderError with libtiff's complaint ("not a TIFF" when it has
// none) when the file cannot be read.
FaxTiff readFaxTiff(const std::filesystem::path& tiff);
// Hands each page of the fax TIFF to `sink` as a PNG picture (8-bit grey)
// in the page's proportions: where a page's dots are twice as high as wide
// (normal resolution, 98 lines an inch) each row is drawn twice. Returns
// the page count; throws RenderError as readFaxTiff does.
int drawFaxTiffPages(const std::filesystem::path& tiff, const FaxPageSink& sink);

// The size of a fax page in dots.
constexpr int FaxPageWidth = 1728;
constexpr double FaxDotsPerInchAcross = 204;
constexpr double FaxDotsPerInchDown = 196;
int faxPageHeight(PaperSize paper);

} // namespace qvfax::render

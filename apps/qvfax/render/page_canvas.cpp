// The two canvases (see page_canvas.h).
#include "page_canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include <cairo-ps.h>
#include <png.h>

namespace qvfax::render {

PageCanvas::PageCanvas(PaperSize paper, int pageLimit, int pagesBefore)
    : paper_(paperOf(paper)), pageLimit_(pageLimit), pagesBefore_(pagesBefore) {}

void PageCanvas::requireRoomFor(int pages) const {
    if (pagesBefore_ + pages_ + pages > pageLimit_) {
        throw RenderError("the fax would have more than " + std::to_string(pageLimit_) +
                              " pages, the most it may have",
                          RenderError::Reason::TooManyPages);
    }
}

cairo_t* PageCanvas::beginPage() {
    requireRoomFor(1);
    ++pages_;
    open_ = true;
    cairo_t* cr = startPage(pages_);
    cairo_save(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    return cr;
}

void PageCanvas::endPage() {
    if (open_) {
        open_ = false;
        finishPage(pages_);
    }
}

namespace {

cairo_status_t appendPostScript(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Cairo names each subset of a font after the font, so a font whose glyphs
// fall into two subsets (its Latin ones and the others) appears twice
// under one /FontName. A PostScript consumer that keeps fonts by that name
// (Ghostscript making a PDF does) then takes one for the other, and the
// text of one subset no longer reads back. Each later one gets a name of
// its own; the fonts are found by the names cairo defines them under,
// which stay as they are. Cairo writes its fonts as 7-bit text, so the
// definitions are found as lines.
std::string nameFontsApart(const std::string& postScript) {
    constexpr std::string_view Key = "\n/FontName /";
    std::string renamed;
    renamed.reserve(postScript.size() + 256);
    std::vector<std::string> seen;
    std::size_t from = 0;
    for (std::size_t at = postScript.find(Key); at != std::string::npos;
         at = postScript.find(Key, at + Key.size())) {
        const std::size_t nameStart = at + Key.size();
        const std::size_t nameEnd = postScript.find_first_of(" \n", nameStart);
        if (nameEnd == std::string::npos) {
            break;
        }
        const std::string name = postScript.substr(nameStart, nameEnd - nameStart);
        const auto times = std::count(seen.begin(), seen.end(), name);
        seen.push_back(name);
        if (times > 0) {
            renamed.append(postScript, from, nameEnd - from);
            renamed += "-" + std::to_string(times + 1);
            from = nameEnd;
        }
    }
    renamed.append(postScript, from, std::string::npos);
    return renamed;
}

} // namespace

PostScriptCanvas::PostScriptCanvas(PaperSize paper, int pageLimit, int pagesBefore)
    : PageCanvas(paper, pageLimit, pagesBefore),
      surface_(cairo_ps_surface_create_for_stream(appendPostScript, &postScript_,
                                                  paperOf(paper).width, paperOf(paper).height)),
      context_(cairo_create(surface_.get())) {}

cairo_t* PostScriptCanvas::startPage(int) {
    return context_.get();
}

void PostScriptCanvas::finishPage(int) {
    cairo_show_page(context_.get());
}

std::string PostScriptCanvas::finish() {
    endPage();
    context_.reset();
    cairo_surface_finish(surface_.get());
    if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS) {
        throw RenderError(std::string("the pages could not be drawn: ") +
                          cairo_status_to_string(cairo_surface_status(surface_.get())));
    }
    surface_.reset();
    return nameFontsApart(postScript_);
}

namespace {

// An 8 x 8 ordered dither: grey turns into a pattern of dots, as a fax
// machine halftones a picture, while black and white stay as they are.
constexpr std::array<std::array<int, 8>, 8> Bayer = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

// The page in black and white dots, rows of 1-bit grey as PNG keeps them:
// eight dots a byte, the first in the highest bit, set for white.
std::vector<std::uint8_t> toFaxDots(cairo_surface_t* page, int& rowBytes) {
    cairo_surface_flush(page);
    const int width = cairo_image_surface_get_width(page);
    const int height = cairo_image_surface_get_height(page);
    rowBytes = (width + 7) / 8;
    std::vector<std::uint8_t> dots(static_cast<std::size_t>(rowBytes) * height, 0);
    const unsigned char* source = cairo_image_surface_get_data(page);
    const int stride = cairo_image_surface_get_stride(page);
    for (int y = 0; y < height; ++y) {
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(source + y * stride);
        std::uint8_t* row = dots.data() + static_cast<std::size_t>(y) * rowBytes;
        const std::array<int, 8>& thresholds = Bayer[y % 8];
        for (int x = 0; x < width; ++x) {
            const std::uint32_t rgb = pixels[x] & 0xFFFFFF;
            const bool white =
                rgb == 0xFFFFFF ||
                (rgb != 0 && static_cast<int>((77 * ((rgb >> 16) & 0xFF) +
                                               150 * ((rgb >> 8) & 0xFF) + 29 * (rgb & 0xFF)) >>
                                              8) > thresholds[x % 8] * 4 + 1);
            if (white) {
                row[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
            }
        }
    }
    return dots;
}

void appendPng(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), length);
}

void flushPng(png_structp) {}

// A 1-bit grey PNG of the dots. Pages of text are mostly runs of white,
// which the fastest filter and a low compression level pack well.
std::string pngOfDots(const std::vector<std::uint8_t>& dots, int width, int height, int rowBytes) {
    std::string png;
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(writer);
    if (setjmp(png_jmpbuf(writer))) {
        png_destroy_write_struct(&writer, &info);
        throw RenderError("the fax page could not be made into a PNG picture");
    }
    png_set_write_fn(writer, &png, appendPng, flushPng);
    png_set_IHDR(writer, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 1,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The fax's resolution, in dots per metre.
    png_set_pHYs(writer, info, static_cast<png_uint_32>(std::lround(FaxDotsPerInchAcross / 0.0254)),
                 static_cast<png_uint_32>(std::lround(FaxDotsPerInchDown / 0.0254)),
                 PNG_RESOLUTION_METER);
    png_set_filter(writer, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(writer, 3);
    png_write_info(writer, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(writer, dots.data() + static_cast<std::size_t>(y) * rowBytes);
    }
    png_write_end(writer, info);
    png_destroy_write_struct(&writer, &info);
    return png;
}

} // namespace

FaxCanvas::FaxCanvas(PaperSize paper, int pageLimit, const FaxPageSink& sink,
                     std::optional<int> onlyPage, int pagesBefore)
    : PageCanvas(paper, pageLimit, pagesBefore), sink_(sink), onlyPage_(onlyPage) {}

cairo_t* FaxCanvas::startPage(int page) {
    // A page nobody wants is drawn onto a single dot, which costs little.
    const bool drawn = wanted(page);
    surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, drawn ? FaxPageWidth : 1,
                                              drawn ? faxDotsDown(paper()) : 1));
    context_.reset(cairo_create(surface_.get()));
    cairo_t* cr = context_.get();
    cairo_scale(cr, FaxDotsPerInchAcross / 72, FaxDotsPerInchDown / 72);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    return cr;
}

void FaxCanvas::finishPage(int page) {
    context_.reset();
    if (wanted(page)) {
        int rowBytes = 0;
        const std::vector<std::uint8_t> dots = toFaxDots(surface_.get(), rowBytes);
        sink_(pagesBefore() + page,
              pngOfDots(dots, cairo_image_surface_get_width(surface_.get()),
                        cairo_image_surface_get_height(surface_.get()), rowBytes));
    }
    surface_.reset();
}

void fitOnPage(cairo_t* cr, const Paper& paper, double width, double height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    const bool turned = width > height && paper.width < paper.height;
    const double shownWidth = turned ? height : width;
    const double shownHeight = turned ? width : height;
    const double scale = std::min(paper.width / shownWidth, paper.height / shownHeight);
    cairo_translate(cr, (paper.width - shownWidth * scale) / 2,
                    (paper.height - shownHeight * scale) / 2);
    if (turned) {
        // The picture's top left corner goes to the bottom left.
        cairo_translate(cr, 0, shownHeight * scale);
        cairo_rotate(cr, -std::numbers::pi / 2);
    }
    cairo_scale(cr, scale, scale);
}

} // namespace qvfax::render

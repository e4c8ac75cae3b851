// Pictures on pages; see document_pages.h. PNG and JPEG are read by
// GdkPixbuf (turned as their EXIF orientation says), TIFF by libtiff,
// which reads every picture of the file with its resolution, so a fax
// TIFF of 204 x 98 dpi keeps its proportions.
#include <cmath>
#include <cstring>
#include <vector>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <tiffio.h>

#include "document_pages.h"

namespace qvfax::render {

namespace {

// A picture of more dots than this is refused rather than held in memory;
// a fax page has about 4 million.
constexpr double MostDots = 100e6;

void refuseHugePicture(double width, double height) {
    if (width * height > MostDots) {
        throw RenderError("the picture has " + std::to_string(static_cast<long long>(width)) +
                          " x " + std::to_string(static_cast<long long>(height)) +
                          " dots, more than a fax page can show");
    }
}

// A picture of 32-bit pixels (0xAARRGGBB, not premultiplied) as a Cairo
// surface, drawn onto the page fitted to it. `dotWidth`/`dotHeight`: the
// size of one dot in points (wider than high for a fax of 98 dpi down).
void drawPicture(PageCanvas& canvas, CairoSurface picture, double dotWidth, double dotHeight) {
    const double width = cairo_image_surface_get_width(picture.get());
    const double height = cairo_image_surface_get_height(picture.get());
    cairo_t* cr = canvas.beginPage();
    cairo_save(cr);
    fitOnPage(cr, canvas.paper(), width * dotWidth, height * dotHeight);
    cairo_scale(cr, dotWidth, dotHeight);
    cairo_set_source_surface(cr, picture.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    canvas.endPage();
}

unsigned char premultiplied(unsigned value, unsigned alpha) {
    return static_cast<unsigned char>((value * alpha + 127) / 255);
}

CairoSurface surfaceOfPixbuf(GdkPixbuf* pixbuf) {
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int rowstride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        const guchar* from = pixels + static_cast<std::ptrdiff_t>(y) * rowstride;
        auto* to = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x, from += channels) {
            const unsigned alpha = channels == 4 ? from[3] : 255;
            to[x] = alpha << 24 | unsigned{premultiplied(from[0], alpha)} << 16 |
                    unsigned{premultiplied(from[1], alpha)} << 8 | premultiplied(from[2], alpha);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

void refuseHugeWhileLoading(GdkPixbufLoader* loader, int width, int height, gpointer huge) {
    if (static_cast<double>(width) * height > MostDots) {
        *static_cast<std::pair<int, int>*>(huge) = {width, height};
        // Nothing that size is decoded.
        gdk_pixbuf_loader_set_size(loader, 1, 1);
    }
}

void drawPixbufPicture(std::string_view document, PageCanvas& canvas) {
    const GObjectRef<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
    std::pair<int, int> huge{0, 0};
    g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(refuseHugeWhileLoading), &huge);
    GError* failure = nullptr;
    const bool written = gdk_pixbuf_loader_write(
        loader.get(), reinterpret_cast<const guchar*>(document.data()), document.size(), &failure);
    // A loader is closed in any case; after a failed write its own failure
    // says nothing more.
    const bool read =
        gdk_pixbuf_loader_close(loader.get(), written ? &failure : nullptr) && written;
    const GErrorRef error(failure);
    refuseHugePicture(huge.first, huge.second);
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
    if (!read || pixbuf == nullptr) {
        throw RenderError(std::string("the picture is damaged: ") +
                          (error ? error->message : "it cannot be read"));
    }
    const GObjectRef<GdkPixbuf> oriented(gdk_pixbuf_apply_embedded_orientation(pixbuf));
    drawPicture(canvas, surfaceOfPixbuf(oriented.get()), 1, 1);
}

// libtiff reads the document from memory through these.
struct TiffSource {
    std::string_view bytes;
    toff_t at = 0;
};

tsize_t readTiff(thandle_t handle, tdata_t buffer, tsize_t size) {
    auto* source = static_cast<TiffSource*>(handle);
    const toff_t count =
        std::min<toff_t>(static_cast<toff_t>(size),
                         source->at < source->bytes.size() ? source->bytes.size() - source->at : 0);
    std::memcpy(buffer, source->bytes.data() + source->at, count);
    source->at += count;
    return static_cast<tsize_t>(count);
}

tsize_t writeTiff(thandle_t, tdata_t, tsize_t) {
    return 0;
}

toff_t seekTiff(thandle_t handle, toff_t offset, int whence) {
    auto* source = static_cast<TiffSource*>(handle);
    const toff_t base = whence == SEEK_CUR   ? source->at
                        : whence == SEEK_END ? source->bytes.size()
                                             : 0;
    source->at = base + offset;
    return source->at;
}

int closeTiff(thandle_t) {
    return 0;
}

toff_t sizeOfTiff(thandle_t handle) {
    return static_cast<TiffSource*>(handle)->bytes.size();
}

// What libtiff last said was wrong, for the refusal; its warnings are of no
// use to a user faxing the picture.
thread_local std::string tiffFailure;

void keepTiffError(const char*, const char* format, va_list arguments) {
    char message[256];
    std::vsnprintf(message, sizeof message, format, arguments);
    tiffFailure = message;
}

using Tiff = std::unique_ptr<TIFF, Releaser<TIFFClose>>;

// The size of one dot in points, from the picture's resolution (square
// dots of 1/72 inch when it has none).
std::pair<double, double> tiffDotSize(TIFF* tiff) {
    float across = 0;
    float down = 0;
    uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (!TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &across) ||
        !TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &down) || across <= 0 || down <= 0 ||
        unit == RESUNIT_NONE) {
        return {1, 1};
    }
    const double perInch = unit == RESUNIT_CENTIMETER ? 2.54 : 1;
    return {72 / (across * perInch), 72 / (down * perInch)};
}

CairoSurface tiffPicture(TIFF* tiff) {
    uint32_t width = 0;
    uint32_t height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    refuseHugePicture(width, height);
    std::vector<uint32_t> raster(static_cast<std::size_t>(width) * height);
    if (width == 0 || height == 0 ||
        !TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 0)) {
        throw RenderError("the TIFF picture is damaged: " +
                          (tiffFailure.empty() ? std::string("it cannot be read") : tiffFailure));
    }
    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                                    static_cast<int>(height)));
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (uint32_t y = 0; y < height; ++y) {
        auto* to = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (uint32_t x = 0; x < width; ++x) {
            // libtiff gives ABGR, already premultiplied.
            const uint32_t pixel = raster[static_cast<std::size_t>(y) * width + x];
            to[x] = TIFFGetA(pixel) << 24 | TIFFGetR(pixel) << 16 | TIFFGetG(pixel) << 8 |
                    TIFFGetB(pixel);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

// The TIFF of the document; `source` must outlive it. Throws RenderError.
Tiff openTiff(TiffSource& source) {
    TIFFSetWarningHandler(nullptr);
    TIFFSetErrorHandler(keepTiffError);
    tiffFailure.clear();
    Tiff tiff(TIFFClientOpen("document", "rm", &source, readTiff, writeTiff, seekTiff, closeTiff,
                             sizeOfTiff, nullptr, nullptr));
    if (!tiff) {
        throw RenderError("the TIFF picture is damaged: " + tiffFailure);
    }
    return tiff;
}

void drawTiffPictures(std::string_view document, PageCanvas& canvas) {
    TiffSource source{document};
    const Tiff tiff = openTiff(source);
    canvas.requireRoomFor(TIFFNumberOfDirectories(tiff.get()));
    do {
        const auto [dotWidth, dotHeight] = tiffDotSize(tiff.get());
        drawPicture(canvas, tiffPicture(tiff.get()), dotWidth, dotHeight);
    } while (TIFFReadDirectory(tiff.get()));
}

} // namespace

std::optional<int> tiffPictureCount(std::string_view document) {
    try {
        TiffSource source{document};
        return TIFFNumberOfDirectories(openTiff(source).get());
    } catch (const RenderError&) {
        return std::nullopt;
    }
}

void drawImagePages(std::string_view document, DocumentKind kind, PageCanvas& canvas) {
    if (kind == DocumentKind::Tiff) {
        drawTiffPictures(document, canvas);
    } else {
        drawPixbufPicture(document, canvas);
    }
}

} // namespace qvfax::render

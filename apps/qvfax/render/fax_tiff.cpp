// Fax TIFFs as pictures (see fax_tiff.h). libtiff reads every fax coding a
// fax server stores (G3, G4, bit order and photometry included), libpng's
// simplified interface writes the pictures.
#include "fax_tiff.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <png.h>
#include <tiffio.h>
#include <vector>

namespace qvfax::render {

namespace {

namespace fs = std::filesystem;

// A TIFF opened for reading; libtiff's complaint about it becomes the
// text of the RenderError, its warnings (a fax server's private tags) are
// dropped.
class TiffReader {
  public:
    explicit TiffReader(const fs::path& file) {
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        TIFFOpenOptionsSetErrorHandlerExtR(options, &TiffReader::keepError, this);
        TIFFOpenOptionsSetWarningHandlerExtR(options, &TiffReader::dropWarning, nullptr);
        tiff_ = TIFFOpenExt(file.c_str(), "r", options);
        TIFFOpenOptionsFree(options);
        if (tiff_ == nullptr) {
            fail();
        }
    }
    ~TiffReader() { TIFFClose(tiff_); }
    TiffReader(const TiffReader&) = delete;
    TiffReader& operator=(const TiffReader&) = delete;

    TIFF* get() const { return tiff_; }
    [[noreturn]] void fail() const { throw RenderError(error_.empty() ? "not a TIFF" : error_); }

  private:
    static int keepError(TIFF*, void* reader, const char* module, const char* format,
                         va_list arguments) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, arguments);
        static_cast<TiffReader*>(reader)->error_ =
            std::string(module != nullptr ? module : "") + ": " + text;
        return 1;
    }
    static int dropWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

    TIFF* tiff_ = nullptr;
    std::string error_;
};

// How often each row of the page is drawn: its dots are that many times
// as high as they are wide.
int rowRepeat(TIFF* tiff) {
    float across = 0;
    float down = 0;
    if (TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &across) != 1 ||
        TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &down) != 1 || across <= 0 || down <= 0) {
        return 1;
    }
    return std::max(1, static_cast<int>(std::lround(across / down)));
}

// The current page of the TIFF as a PNG picture.
std::string pagePicture(const TiffReader& reader) {
    TIFF* tiff = reader.get();
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    if (width == 0 || height == 0 ||
        TIFFReadRGBAImageOriented(tiff, width, height, pixels.data(), ORIENTATION_TOPLEFT, 0) !=
            1) {
        reader.fail();
    }
    const int repeat = rowRepeat(tiff);
    std::vector<png_byte> gray(static_cast<std::size_t>(width) * height * repeat);
    for (std::uint32_t row = 0; row < height; ++row) {
        for (int copy = 0; copy < repeat; ++copy) {
            png_byte* out = &gray[(static_cast<std::size_t>(row) * repeat + copy) * width];
            for (std::uint32_t column = 0; column < width; ++column) {
                out[column] = static_cast<png_byte>(TIFFGetR(pixels[row * width + column]));
            }
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height * repeat;
    image.format = PNG_FORMAT_GRAY;
    // Asked for its size first, then written into room of that size.
    png_alloc_size_t size = 0;
    std::string png;
    if (png_image_write_to_memory(&image, nullptr, &size, 0, gray.data(), 0, nullptr) != 0) {
        png.resize(size);
        if (png_image_write_to_memory(&image, png.data(), &size, 0, gray.data(), 0, nullptr) != 0) {
            png.resize(size);
            return png;
        }
    }
    throw RenderError(std::string("cannot make the page picture: ") + image.message);
}

} // namespace

FaxTiff readFaxTiffFile(const fs::path& tiff) {
    const TiffReader reader(tiff);
    FaxTiff fax{static_cast<int>(TIFFNumberOfDirectories(reader.get())), ""};
    const char* description = nullptr;
    if (TIFFGetField(reader.get(), TIFFTAG_IMAGEDESCRIPTION, &description) == 1 &&
        description != nullptr) {
        fax.description = description;
    }
    return fax;
}

int drawFaxTiffFilePages(const fs::path& tiff, const FaxPageSink& sink) {
    const TiffReader reader(tiff);
    int pages = 0;
    do {
        sink(++pages, pagePicture(reader));
    } while (TIFFReadDirectory(reader.get()) == 1);
    return pages;
}

} // namespace qvfax::render

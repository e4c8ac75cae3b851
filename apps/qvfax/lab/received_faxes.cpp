// Keeping the faxes that arrived (see received_faxes.h). libtiff reads the
// fax TIFFs (every fax coding HylaFAX stores, G3, G4, bit order and
// photometry included), libpng's simplified interface writes the pictures.
// A fax is kept by writing its pictures first and then its TIFF, through
// a temporary name: a TIFF in the folder is a fax kept whole.
#include "qvfax/lab/received_faxes.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <png.h>
#include <sstream>
#include <tiffio.h>

#include "qvfax/lab/lab_error.h"

namespace qvfax::lab {

namespace {

namespace fs = std::filesystem;

// A TIFF opened for reading; libtiff's complaint about it becomes the
// text of the LabError, its warnings (HylaFAX's private tags) are dropped.
class TiffReader {
  public:
    explicit TiffReader(const fs::path& file) : file_(file) {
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
    [[noreturn]] void fail() const {
        throw LabError("cannot read the received fax " + file_.string() + ": " +
                       (error_.empty() ? "not a TIFF" : error_));
    }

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

    fs::path file_;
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

void writePicture(TIFF* tiff, const fs::path& picture, const TiffReader& reader) {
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
    if (png_image_write_to_file(&image, picture.c_str(), 0, gray.data(), 0, nullptr) == 0) {
        throw LabError("cannot write the page picture " + picture.string() + ": " + image.message);
    }
}

fs::path pictureOf(const fs::path& tiff, const fs::path& folder, int page) {
    return folder / (tiff.stem().string() + "-" + std::to_string(page) + ".png");
}

// The recvq/ files whose call is over, as the activity log names them.
std::vector<fs::path> arrivedFaxes(const fs::path& spool) {
    std::vector<fs::path> faxes;
    std::ifstream log(spool / "log" / "xferfaxlog");
    std::string line;
    while (std::getline(log, line)) {
        std::vector<std::string> fields;
        std::istringstream record(line);
        for (std::string field; std::getline(record, field, '\t');) {
            fields.push_back(field);
        }
        if (fields.size() > 4 && fields[1] == "RECV" && fields[4].starts_with("recvq/")) {
            faxes.push_back(spool / fields[4]);
        }
    }
    return faxes;
}

void keep(const fs::path& arrived, const fs::path& folder) {
    const fs::path kept = folder / arrived.filename();
    if (fs::exists(kept)) {
        return;
    }
    writePagePictures(arrived, folder);
    const fs::path partial = kept.string() + ".partial";
    fs::copy_file(arrived, partial, fs::copy_options::overwrite_existing);
    fs::permissions(partial, fs::perms::owner_read | fs::perms::owner_write |
                                 fs::perms::group_read | fs::perms::others_read);
    fs::rename(partial, kept);
}

} // namespace

std::vector<fs::path> writePagePictures(const fs::path& tiff, const fs::path& folder) {
    const TiffReader reader(tiff);
    std::vector<fs::path> pictures;
    do {
        pictures.push_back(pictureOf(tiff, folder, static_cast<int>(pictures.size()) + 1));
        writePicture(reader.get(), pictures.back(), reader);
    } while (TIFFReadDirectory(reader.get()) == 1);
    return pictures;
}

ReceivedFax readReceivedFax(const fs::path& tiff) {
    const TiffReader reader(tiff);
    ReceivedFax fax{tiff, static_cast<int>(TIFFNumberOfDirectories(reader.get())), "", {}};
    const char* description = nullptr;
    if (TIFFGetField(reader.get(), TIFFTAG_IMAGEDESCRIPTION, &description) == 1 &&
        description != nullptr) {
        const std::string text = description;
        fax.senderId = text.substr(0, text.find('\n'));
    }
    for (int page = 1; page <= fax.pages; ++page) {
        fax.pictures.push_back(pictureOf(tiff, tiff.parent_path(), page));
    }
    return fax;
}

ReceivedFaxes collectReceivedFaxes(const fs::path& spool, const fs::path& folder) {
    ReceivedFaxes faxes;
    std::vector<fs::path> kept;
    try {
        fs::create_directories(folder);
        for (const fs::path& arrived : arrivedFaxes(spool)) {
            try {
                if (fs::exists(arrived)) {
                    keep(arrived, folder);
                }
            } catch (const LabError& error) {
                faxes.problems.push_back(error.what());
            } catch (const fs::filesystem_error& error) {
                faxes.problems.push_back("cannot keep the received fax " + arrived.string() + ": " +
                                         error.code().message());
            }
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".tif") {
                kept.push_back(entry.path());
            }
        }
    } catch (const fs::filesystem_error& error) {
        throw LabError("cannot keep the received faxes in " + folder.string() + ": " +
                       error.code().message());
    }
    std::sort(kept.begin(), kept.end());
    for (const fs::path& tiff : kept) {
        try {
            faxes.kept.push_back(readReceivedFax(tiff));
        } catch (const LabError& error) {
            faxes.problems.push_back(error.what());
        }
    }
    return faxes;
}

} // namespace qvfax::lab

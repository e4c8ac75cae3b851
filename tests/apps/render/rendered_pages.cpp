// The tests' view of rendered pages; see rendered_pages.h.
#include "rendered_pages.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <sstream>

#include "run_program.h"
#include "scratch_folder.h"

namespace {

// Runs a tool of the machine; the test fails when it does not succeed.
std::string succeeds(const std::string& program, const std::vector<std::string>& arguments) {
    const ProgramResult result = runProgram(program, arguments);
    EXPECT_EQ(result.exitCode, 0) << program << ": " << result.err << result.out;
    return result.out;
}

} // namespace

std::string pdfOfPostScript(const std::string& postScript,
                            const std::vector<std::string>& options) {
    const ScratchFolder scratch("ps2pdf");
    writeHostFile(scratch.path() / "in.ps", postScript);
    std::vector<std::string> arguments = options;
    arguments.push_back((scratch.path() / "in.ps").string());
    arguments.push_back((scratch.path() / "out.pdf").string());
    succeeds("ps2pdf", arguments);
    return readHostFile(scratch.path() / "out.pdf");
}

std::string textOfPostScript(const std::string& postScript, bool asLaidOut) {
    const ScratchFolder scratch("pdftotext");
    writeHostFile(scratch.path() / "in.pdf", pdfOfPostScript(postScript));
    std::vector<std::string> arguments = {"-enc", "UTF-8", (scratch.path() / "in.pdf").string(),
                                          "-"};
    if (asLaidOut) {
        arguments.insert(arguments.begin(), "-layout");
    }
    return succeeds("pdftotext", arguments);
}

std::vector<std::string> pageTextsOfPostScript(const std::string& postScript) {
    const std::string text = textOfPostScript(postScript);
    std::vector<std::string> pages;
    // pdftotext ends every page with a form feed.
    for (std::size_t start = 0, end; (end = text.find('\f', start)) != std::string::npos;
         start = end + 1) {
        pages.push_back(squeezed(text.substr(start, end - start)));
    }
    return pages;
}

int pagesOfPostScript(const std::string& postScript) {
    const ScratchFolder scratch("pdfinfo");
    writeHostFile(scratch.path() / "in.pdf", pdfOfPostScript(postScript));
    std::istringstream info(succeeds("pdfinfo", {(scratch.path() / "in.pdf").string()}));
    for (std::string line; std::getline(info, line);) {
        if (line.rfind("Pages:", 0) == 0) {
            return std::stoi(line.substr(6));
        }
    }
    ADD_FAILURE() << "pdfinfo tells no page count";
    return -1;
}

std::string squeezed(const std::string& text) {
    std::string result;
    bool space = false;
    for (const char c : text) {
        if (c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r') {
            space = !result.empty();
        } else {
            if (space) {
                result += ' ';
            }
            space = false;
            result += c;
        }
    }
    return result;
}

FaxPicture::Box FaxPicture::inkBox() const {
    Box box;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!at(x, y)) {
                continue;
            }
            if (box.left < 0) {
                box = {x, y, x, y};
            }
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

namespace {

struct PngReader {
    const std::string& png;
    std::size_t at = 0;
};

cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    if (reader->at + length > reader->png.size()) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::copy_n(reader->png.data() + reader->at, length, data);
    reader->at += length;
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

FaxPicture decodeFaxPicture(const std::string& png) {
    PngReader reader{png};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readPng, &reader);
    FaxPicture picture;
    EXPECT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS) << "not a PNG picture";
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        // A 1-bit grey PNG reads back as RGB24.
        picture.width = cairo_image_surface_get_width(surface);
        picture.height = cairo_image_surface_get_height(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < picture.height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
            for (int x = 0; x < picture.width; ++x) {
                const std::uint32_t pixel = row[x] & 0xFFFFFF;
                EXPECT_TRUE(pixel == 0 || pixel == 0xFFFFFF) << "a grey dot at " << x << "," << y;
                picture.black.push_back(pixel == 0);
            }
        }
    }
    cairo_surface_destroy(surface);
    return picture;
}

std::vector<std::string> faxPagesOf(const std::string& document,
                                    const qvfax::render::DocumentOptions& options) {
    std::vector<std::string> pages;
    const int count = qvfax::render::renderFaxPages(document, options,
                                                    [&pages](int page, const std::string& png) {
                                                        EXPECT_EQ(page, pages.size() + 1);
                                                        pages.push_back(png);
                                                    });
    EXPECT_EQ(count, pages.size());
    return pages;
}

std::string blackPicture(int width, int height, const char* format) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
    gdk_pixbuf_fill(pixbuf, 0x000000FF);
    gchar* bytes = nullptr;
    gsize size = 0;
    EXPECT_TRUE(gdk_pixbuf_save_to_buffer(pixbuf, &bytes, &size, format, nullptr, nullptr));
    std::string picture(bytes, size);
    g_free(bytes);
    g_object_unref(pixbuf);
    return picture;
}

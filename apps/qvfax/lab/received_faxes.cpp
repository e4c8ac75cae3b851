// Keeping the faxes that arrived (see received_faxes.h). The renderer
// reads the fax TIFFs and draws their pages as pictures. A fax is kept by
// writing its pictures first and then its TIFF, through a temporary name:
// a TIFF in the folder is a fax kept whole.
#include "qvfax/lab/received_faxes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "qvfax/lab/lab_error.h"
#include "qvfax/render/render.h"

namespace qvfax::lab {

namespace {

namespace fs = std::filesystem;

// Turns the spool's activity log into a folder of kept faxes, then describes that folder.
// collectReceivedFaxes passes each file named by arrivedFaxes to keep, and lists the folder's
// TIFFs only afterwards, so faxes kept by earlier calls are reported too. readReceivedFax works
// out the picture names without looking for the files, which relies on keep having written them
// before the TIFF got its final name. Renderer errors become LabError, which collectReceivedFaxes
// catches fax by fax, so that one bad fax does not hold up the others.
[[noreturn]] void unreadable(const fs::path& tiff, const render::RenderError& error) {
    throw LabError("cannot read the received fax " + tiff.string() + ": " + error.what());
}

void writePicture(const fs::path& picture, const std::string& png) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(picture.c_str(), "wb"),
                                                               &std::fclose);
    // The flush is needed because fwrite may only fill a buffer: a full disk could otherwise show
    // first in the closing fclose, whose result is dropped.
    if (file == nullptr || std::fwrite(png.data(), 1, png.size(), file.get()) != png.size() ||
        std::fflush(file.get()) != 0) {
        throw LabError("cannot write the page picture " + picture.string() + ": " +
                       std::strerror(errno));
    }
}

// Both the writing and the reading side take names from here, so they stay in step: page 2 of
// fax12.tif is fax12-2.png in the folder.
fs::path pictureOf(const fs::path& tiff, const fs::path& folder, int page) {
    return folder / (tiff.stem().string() + "-" + std::to_string(page) + ".png");
}

// The recvq/ files whose call is over, as the activity log names them.
std::vector<fs::path> arrivedFaxes(const fs::path& spool) {
    std::vector<fs::path> faxes;
    // A log that cannot be opened yields no lines, and so no faxes rather than an error.
    std::ifstream log(spool / "log" / "xferfaxlog");
    std::string line;
    while (std::getline(log, line)) {
        std::vector<std::string> fields;
        std::istringstream record(line);
        for (std::string field; std::getline(record, field, '\t');) {
            fields.push_back(field);
        }
        // The count is tested first so that short lines are never indexed past their end. The
        // fifth field is relative to the spool: "recvq/fax12.tif" becomes spool/recvq/fax12.tif.
        if (fields.size() > 4 && fields[1] == "RECV" && fields[4].starts_with("recvq/")) {
            faxes.push_back(spool / fields[4]);
        }
    }
    return faxes;
}

void keep(const fs::path& arrived, const fs::path& folder) {
    const fs::path kept = folder / arrived.filename();
    // The log names old faxes on every call; those already kept stop here and are not drawn again.
    if (fs::exists(kept)) {
        return;
    }
    writePagePictures(arrived, folder);
    // The suffix follows the whole name, as in fax12.tif.partial, so the extension is no longer
    // ".tif" and a copy left by an interrupted run is not listed as a fax. The next try overwrites
    // it.
    const fs::path partial = kept.string() + ".partial";
    fs::copy_file(arrived, partial, fs::copy_options::overwrite_existing);
    // Set before the rename, so the fax never appears under its final name with another mode.
    fs::permissions(partial, fs::perms::owner_read | fs::perms::owner_write |
                                 fs::perms::group_read | fs::perms::others_read);
    fs::rename(partial, kept);
}

} // namespace

std::vector<fs::path> writePagePictures(const fs::path& tiff, const fs::path& folder) {
    std::vector<fs::path> pictures;
    try {
        render::drawFaxTiffPages(tiff, [&](int page, const std::string& png) {
            pictures.push_back(pictureOf(tiff, folder, page));
            writePicture(pictures.back(), png);
        });
    } catch (const render::RenderError& error) {
        unreadable(tiff, error);
    }
    return pictures;
}

ReceivedFax readReceivedFax(const fs::path& tiff) {
    render::FaxTiff read;
    try {
        read = render::readFaxTiff(tiff);
    } catch (const render::RenderError& error) {
        unreadable(tiff, error);
    }
    // Without a line break find() gives npos, and the whole description becomes the sender.
    ReceivedFax fax{tiff, read.pages, read.description.substr(0, read.description.find('\n')), {}};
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
                // The log can name a file that has since left recvq/; that is no problem to
                // report.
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
    // A directory is listed in no particular order.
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

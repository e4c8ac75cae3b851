// qvfax preview FILE... | JOB: the pages as the fax will carry them, 1728
// dots wide at 204 x 196 dpi in black and white, as PNG pictures in a
// folder, their names printed one a line. The files are drawn as the
// PostScript fax driver draws them (the PostScript a job holds is drawn by
// Ghostscript, as at the fax server); a job written with --out, or a job of
// a queue, shows the document behind its commands. --open hands the first
// page to the desktop's viewer.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <spawn.h>
#include <sys/wait.h>

#include "qvfax/host/host.h"
#include "qvfax/job/job_decoder.h"
#include "qvfax/netware/port_capture.h"
#include "qvfax/print/fax_document.h"
#include "qvfax/print/print_job.h"

extern char** environ;

namespace qvfax {

namespace {

struct PreviewOptions {
    std::vector<std::string> sources;
    std::optional<int> page;
    std::string out = ".";
    std::string encoding;
    bool open = false;
};

struct Document {
    std::string name; // as messages name it
    std::string bytes;
};

// SERVER/QUEUE/NUMBER, and no file of that name.
bool namesQueuedJob(const std::string& source) {
    std::error_code ignored;
    const std::size_t slash = source.rfind('/');
    return std::count(source.begin(), source.end(), '/') == 2 && slash + 1 < source.size() &&
           source.find_first_not_of("0123456789", slash + 1) == std::string::npos &&
           !std::filesystem::exists(source, ignored);
}

// What a job holds behind its commands; anything else as it is.
std::string documentOf(std::string bytes) {
    const DecodedJob job = decodeJob(bytes);
    return job.documentOffset > 0 ? bytes.substr(job.documentOffset) : bytes;
}

std::vector<Document> documents(const std::vector<std::string>& sources) {
    if (sources.size() == 1 && namesQueuedJob(sources.front())) {
        const std::filesystem::path file = queuedJobFile(sources.front());
        return {{sources.front(), documentOf(readInputFile(file.string(), "job "))}};
    }
    std::vector<Document> read;
    for (const std::string& source :
         sources.empty() ? std::vector<std::string>{StandardStream} : sources) {
        read.push_back({shownFileName(source), documentOf(readInputFile(source))});
    }
    return read;
}

// "letter" for letter.txt, "FS1-FAXQ-2" for a job, "stdin".
std::string pictureStem(const std::string& source) {
    if (source.empty() || source == StandardStream) {
        return "stdin";
    }
    if (namesQueuedJob(source)) {
        std::string stem = source;
        std::replace(stem.begin(), stem.end(), '/', '-');
        return stem;
    }
    return std::filesystem::path(source).stem().string();
}

// The desktop's viewer for the picture, where there is one; only a warning
// when there is not.
void openInViewer(const std::string& picture) {
    std::string program = "xdg-open";
    std::string argument = picture;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ);
    if (spawned != 0) {
        std::cerr << "qvfax: warning: no viewer to open the pages with (xdg-open: "
                  << std::strerror(spawned) << ")\n";
        return;
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::cerr << "qvfax: warning: xdg-open could not open " << picture << '\n';
    }
}

void runPreview(Host& host, const PreviewOptions& options) {
    std::error_code ignored;
    if (!std::filesystem::is_directory(options.out, ignored)) {
        throw UserError("cannot write the pages into " + options.out + ": not a folder");
    }
    host.ensureSession();
    const render::DocumentOptions rendering = documentOptions(host, options.encoding);
    const std::string stem =
        pictureStem(options.sources.empty() ? std::string() : options.sources.front());
    std::vector<std::string> written;
    render::FaxPages pages(
        rendering,
        [&](int page, const std::string& png) {
            const std::string picture =
                (std::filesystem::path(options.out) / (stem + "-" + std::to_string(page) + ".png"))
                    .string();
            writeOutputFile(picture, png);
            written.push_back(picture);
            std::cout << picture << '\n';
        },
        options.page);
    for (const Document& document : documents(options.sources)) {
        try {
            pages.add(document.bytes);
        } catch (const render::RenderError& error) {
            throw documentRefusal(document.name, error);
        }
    }
    if (pages.pages() == 0) {
        throw UserError("the document has no pages");
    }
    if (options.page && *options.page > pages.pages()) {
        throw UserError("there is no page " + std::to_string(*options.page) +
                        ": the document has " + std::to_string(pages.pages()) +
                        (pages.pages() == 1 ? " page" : " pages"));
    }
    if (options.open && !written.empty()) {
        openInViewer(written.front());
    }
}

} // namespace

void addPreviewCommand(CLI::App& app, Host& host) {
    auto options = std::make_shared<PreviewOptions>();
    CLI::App* preview = app.add_subcommand(
        "preview",
        "The pages of files or of a queued job as the fax carries them, as PNG pictures");
    preview->add_option("FILE|JOB", options->sources,
                        "Files (\"-\" or none: standard input), a job file written with --out, "
                        "or a queued job SERVER/QUEUE/NUMBER");
    preview->add_option("--page", options->page, "Only this page (from 1)")
        ->type_name("N")
        ->check(CLI::PositiveNumber.description(""));
    preview->add_option("--out", options->out, "The folder for the pictures (default: this one)")
        ->type_name("DIR");
    addEncodingOption(*preview, options->encoding);
    preview->add_flag("--open", options->open, "Open the first page in the desktop's viewer");
    preview->callback([&host, options] { runPreview(host, *options); });
}

} // namespace qvfax

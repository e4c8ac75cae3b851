// PostScript through Ghostscript; see ghostscript.h. Ghostscript runs as a
// program of its own on a copy of the document, its arguments given as
// they are (no shell), its output in the same folder, and it is killed
// when it runs past the time limit (a PostScript program may loop for
// ever).
#include "ghostscript.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace qvfax::render {

namespace {

constexpr std::chrono::seconds TimeLimit{120};

// A folder of its own for one run, removed with everything in it.
class RunFolder {
  public:
    RunFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "qvfax-render-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw RenderError("cannot make a folder for Ghostscript in " +
                              std::filesystem::temp_directory_path().string());
        }
        path_ = pattern;
    }
    ~RunFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

std::string readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// What Ghostscript said went wrong: its "Error:" line, else its last line.
std::string failureIn(const std::string& output) {
    std::istringstream lines(output);
    std::string line;
    std::string last;
    while (std::getline(lines, line)) {
        if (line.find("Error:") != std::string::npos) {
            return line;
        }
        if (!line.empty()) {
            last = line;
        }
    }
    return last.empty() ? "it stopped without saying why" : last;
}

// Runs gs with the document copied into the folder as its last argument;
// returns what it printed (standard output and error together). Throws
// RenderError when it fails.
std::string runGhostscript(const RunFolder& folder, std::string_view postScript,
                           std::vector<std::string> arguments) {
    const std::filesystem::path document = folder.path() / "document.ps";
    const std::filesystem::path log = folder.path() / "ghostscript.log";
    {
        std::ofstream out(document, std::ios::binary);
        out.write(postScript.data(), static_cast<std::streamsize>(postScript.size()));
        if (!out) {
            throw RenderError("cannot write the PostScript for Ghostscript into " +
                              folder.path().string());
        }
    }
    arguments.insert(arguments.begin(), {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE"});
    arguments.push_back(document.string());
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "gs", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw RenderError(spawned == ENOENT
                              ? "PostScript is read by Ghostscript, which is not installed "
                                "(Debian package ghostscript)"
                              : "cannot run Ghostscript: " + std::string(std::strerror(spawned)));
    }
    const auto deadline = std::chrono::steady_clock::now() + TimeLimit;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            throw RenderError("Ghostscript did not finish the PostScript within " +
                              std::to_string(TimeLimit.count()) + " seconds");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::string output = readWhole(log);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw RenderError("Ghostscript cannot read the PostScript: " + failureIn(output));
    }
    return output;
}

} // namespace

int countPostScriptPages(std::string_view postScript) {
    const RunFolder folder;
    // The bounding box device reports each page it is shown.
    const std::string output = runGhostscript(folder, postScript, {"-sDEVICE=bbox"});
    int pages = 0;
    for (std::size_t at = output.find("%%BoundingBox:"); at != std::string::npos;
         at = output.find("%%BoundingBox:", at + 1)) {
        ++pages;
    }
    return pages;
}

void drawPostScriptFaxPages(std::string_view postScript, int pages, PaperSize paper,
                            const FaxPageSink& sink, std::optional<int> onlyPage) {
    if (pages == 0 || (onlyPage && (*onlyPage < 1 || *onlyPage > pages))) {
        return;
    }
    const RunFolder folder;
    // As a fax server draws it: 1-bit dots at fax resolution on a page of
    // fax width, whatever size the PostScript asks for.
    std::vector<std::string> arguments = {
        "-sDEVICE=pngmono",
        "-r" + std::to_string(static_cast<int>(FaxDotsPerInchAcross)) + "x" +
            std::to_string(static_cast<int>(FaxDotsPerInchDown)),
        "-g" + std::to_string(FaxPageWidth) + "x" + std::to_string(faxPageHeight(paper)),
        "-dFIXEDMEDIA",
        "-sOutputFile=" + (folder.path() / "page-%d.png").string(),
    };
    if (onlyPage) {
        arguments.push_back("-sPageList=" + std::to_string(*onlyPage));
    }
    runGhostscript(folder, postScript, arguments);
    const int first = onlyPage.value_or(1);
    const int last = onlyPage.value_or(pages);
    for (int page = first; page <= last; ++page) {
        const std::filesystem::path file =
            folder.path() / ("page-" + std::to_string(page - first + 1) + ".png");
        sink(page, readWhole(file));
    }
}

} // namespace qvfax::render

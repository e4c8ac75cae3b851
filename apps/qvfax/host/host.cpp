// The host's session and library: the workstation session is started on
// first use and ended when the host goes; the library module is loaded on
// first use and freed before the session ends; its settings are named by
// the module on first use.
#include "qvfax/host/host.h"

#include <fstream>
#include <iostream>
#include <iterator>

#include <unistd.h>

#include "desktops/batch_desktop.h"
#include "platform/diagnostics.h"
#include "platform/host_files.h"
#include "platform/modules.h"
#include "platform/session.h"
#include "qvfax/host/code_page_change.h"
#include "win/kernel.h"

namespace qvfax {

namespace {

// LoadLibrary's result when no module file was found.
constexpr HINSTANCE ModuleFileNotFound = 2;

// An installed qvfax keeps its modules in a folder of their own
// (QVFAX_MODULE_FOLDER, relative to the program's folder).
void addInstalledModuleFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        platform::modules::addModuleFolder(
            (program.parent_path() / QVFAX_MODULE_FOLDER).lexically_normal());
    }
}

std::string moduleFoldersText() {
    std::string text;
    for (const std::filesystem::path& folder : platform::modules::moduleFolders()) {
        text += (text.empty() ? "" : ", ") + folder.string();
    }
    return text;
}

} // namespace

Host::Host() {
    addInstalledModuleFolder();
    // The platform's diagnostics are the host's messages; dialogs go to the
    // batch desktop until --ui chooses another.
    platform::setDiagnosticSink(
        [](const std::string& message) { std::cerr << "qvfax: " << message << "\n"; });
    desktops::installBatchDesktop();
}

void Host::ensureSession() {
    if (session_) {
        return;
    }
    std::string error;
    const std::filesystem::path home = platform::defaultHome(requestedHome);
    if (!platform::startSession(home, error)) {
        // Some reasons name the home already; the others get it in front.
        const bool namesHome = error.starts_with(home.string());
        throw UserError(namesHome ? error : "workstation home " + home.string() + ": " + error);
    }
    session_ = true;
}

bool Host::homeExists() const {
    std::error_code ignored;
    return std::filesystem::exists(platform::defaultHome(requestedHome) / "workstation.ini",
                                   ignored);
}

HINSTANCE Host::library() {
    ensureSession();
    if (library_ == 0) {
        HINSTANCE loaded = LoadLibrary("QVREDIR");
        if (loaded == ModuleFileNotFound) {
            throw UserError("cannot load the library QVREDIR: no libqvredir.so in " +
                            moduleFoldersText() +
                            " (QVFAX_MODULE_PATH may name the folder that holds it)");
        }
        if (loaded < 32) {
            throw UserError("cannot load the library QVREDIR (libqvredir.so): the file is not "
                            "a module of this qvfax");
        }
        library_ = loaded;
        // A shell's completion only reads the home.
        if (!forCompletion) {
            chooseDefaultFaxQueue(settings());
            noticeCodePageChange(settings());
        }
    }
    return library_;
}

FARPROC Host::libraryProc(const char* name) {
    FARPROC procedure = GetProcAddress(library(), name);
    if (procedure == nullptr) {
        throw UserError(std::string("the library has no entry point ") + name);
    }
    return procedure;
}

const LibrarySettings& Host::settings() {
    if (!settings_) {
        settings_.emplace(library());
    }
    return *settings_;
}

std::string readInputFile(const std::string& file, const std::string& what) {
    if (file == StandardStream) {
        static bool read = false;
        if (read) {
            throw UsageError("standard input (\"-\") can be read only once");
        }
        read = true;
        if (isatty(STDIN_FILENO)) {
            std::cerr << "qvfax: reading standard input, end with Ctrl+D\n";
        }
        return std::string(std::istreambuf_iterator<char>(std::cin), {});
    }
    std::string error;
    std::optional<std::string> content = platform::readRegularFile(file, InputFileLimit, error);
    if (!content) {
        throw UserError("cannot read " + what + error);
    }
    return std::move(*content);
}

void writeOutputFile(const std::string& file, const std::string& content) {
    if (file == StandardStream) {
        std::cout << content << std::flush;
        return;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    if (!out) {
        throw UserError("cannot write " + file);
    }
}

Host::~Host() {
    if (library_ != 0) {
        FreeLibrary(library_);
    }
    if (session_) {
        platform::endSession();
    }
}

} // namespace qvfax

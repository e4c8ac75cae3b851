// The host program's shared parts: the workstation session it runs in, the
// loaded library and its settings. Text conversion at the edge is in
// text_conversion.h.
//
// The library's code and state live only in the loaded module: the host
// reaches them through its exports and its resources, and the phonebooks
// through the phonebook store, which the module and the host share.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include <CLI/CLI.hpp>

#include "qvfax/host/library_settings.h"
#include "win/types.h"

namespace qvfax {

// The exit status: 0 success, 1 failure, 2 usage error.
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

// A failure to report to the user: printed as "qvfax: MESSAGE", exit status
// 1 (or the given one).
class UserError : public std::runtime_error {
  public:
    explicit UserError(const std::string& message, int exitCode = ExitFailure)
        : std::runtime_error(message), exitCode_(exitCode) {}
    int exitCode() const { return exitCode_; }

  private:
    int exitCode_;
};

// A malformed command line or argument: exit status 2, with a pointer to
// the command's --help.
class UsageError : public UserError {
  public:
    explicit UsageError(const std::string& message) : UserError(message, ExitUsage) {}
};

class Host {
  public:
    Host();

    // Set from --home before any command runs.
    std::optional<std::filesystem::path> requestedHome;
    // Set while a shell's completion is answered: the home is only read
    // (its first settings and what the host notices of it, code_page_change.h,
    // wait for a command).
    bool forCompletion = false;

    // Starts the workstation session on first use (the home created with
    // defaults when missing). Throws UserError when it cannot.
    void ensureSession();
    // Whether the home has been made (by an earlier run): what only reads
    // it, as a shell's completion does, starts no session in a new one.
    bool homeExists() const;
    // The library module, loaded on first use. Throws UserError.
    HINSTANCE library();
    // An export of the library by name. Throws UserError when missing.
    FARPROC libraryProc(const char* name);
    // The library's settings, as the loaded module names them. Throws
    // UserError.
    const LibrarySettings& settings();

    ~Host();

  private:
    HINSTANCE library_ = 0;
    std::optional<LibrarySettings> settings_;
    bool session_ = false;
};

// On a Windows directory without the library's settings file (a new home),
// the settings start with FaxQueue set to the first print queue of the
// network, so that the first job reaches the fax queue.
void chooseDefaultFaxQueue(const LibrarySettings& settings);

// "-" names standard input or output wherever a file is read or written.
constexpr const char* StandardStream = "-";
// What a file the host reads whole may hold at most.
constexpr std::uintmax_t InputFileLimit = 256 << 20;

// The whole content of a host file named on the command line: a regular
// file of at most InputFileLimit bytes (a FIFO, a device or a folder is
// refused, never read), or standard input for "-" (once; on a terminal
// the user is told how to end it). Throws UserError "cannot read WHAT
// FILE: REASON" (`what` is "" or ends with a space).
std::string readInputFile(const std::string& file, const std::string& what = "");
// Writes a host file named on the command line, or standard output for
// "-". Throws UserError "cannot write FILE".
void writeOutputFile(const std::string& file, const std::string& content);

// Each command group adds its subcommands to the application.
void addSendCommand(CLI::App& app, Host& host);
void addPrintCommand(CLI::App& app, Host& host);
void addPreviewCommand(CLI::App& app, Host& host);
void addJobCommand(CLI::App& app, Host& host);
void addCaptureCommand(CLI::App& app, Host& host);
void addQueueCommand(CLI::App& app, Host& host);
void addSettingsCommand(CLI::App& app, Host& host);
void addNetwareCommand(CLI::App& app, Host& host);
void addPhoneBookCommand(CLI::App& app, Host& host);
void addLabCommand(CLI::App& app, Host& host);
void addServerCommand(CLI::App& app, Host& host);

} // namespace qvfax

// The command tree of qvfax and the run of one command line.
#include "qvfax/command_line/qvfax_program.h"

#include "qvfax/command_line/command_line.h"
#include "qvfax/command_line/completion.h"
#include "qvfax/command_line/desktop_option.h"
#include "qvfax/command_line/help_command.h"
#include "qvfax/host/host.h"

namespace qvfax {

// Builds the host and the command tree, then parses and runs one command line on it. The host is
// declared before the application, so it outlives the callbacks that refer to it, and --home
// reaches it during parsing. The groups are added before finishCommandTree is called. What is left
// of a dialog script runs only after a success: a failed command keeps its status, and a failed
// script turns 0 into ExitFailure.
int runQvfax(int argc, const char* const* argv) {
    Host host;
    CLI::App app = makeApplication("fax printing, phonebooks and fax queues of a workstation");
    std::string home;
    applyWhenCompleting(
        app.add_option("--home", home, "The workstation home folder (default: $QVFAX_HOME)")
            ->type_name("DIR")
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
            ->each([&host](const std::string& value) { host.requestedHome = value; }));
    addDesktopOption(app);

    addSendCommand(app, host);
    addPrintCommand(app, host);
    addPreviewCommand(app, host);
    addJobCommand(app, host);
    addCaptureCommand(app, host);
    addQueueCommand(app, host);
    addSettingsCommand(app, host);
    addNetwareCommand(app, host);
    addPhoneBookCommand(app, host);
    addLabCommand(app, host);
    addServerCommand(app, host);
    addCompletionCommand(app, host);
    finishCommandTree(app);

    const int status = runCommandLine(app, argc, argv);
    if (status == 0 && !finishDesktop()) {
        return ExitFailure;
    }
    return status;
}

} // namespace qvfax

// qvfax: the host of the fax workstation library. It plays the parts that
// lie outside the library (the fax printer drivers, client programs, the
// fax server's reader, the phonebook and settings tools).
#include "qvfax/command_line/command_line.h"
#include "qvfax/command_line/desktop_option.h"
#include "qvfax/command_line/help_command.h"
#include "qvfax/host/host.h"

int main(int argc, char** argv) {
    qvfax::Host host;
    CLI::App app =
        qvfax::makeApplication("fax printing, phonebooks and fax queues of a workstation");
    std::string home;
    app.add_option("--home", home, "The workstation home folder (default: $QVFAX_HOME)")
        ->type_name("DIR")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
        ->each([&host](const std::string& value) { host.requestedHome = value; });
    qvfax::addDesktopOption(app);

    qvfax::addSendCommand(app, host);
    qvfax::addPrintCommand(app, host);
    qvfax::addPreviewCommand(app, host);
    qvfax::addJobCommand(app, host);
    qvfax::addCaptureCommand(app, host);
    qvfax::addQueueCommand(app, host);
    qvfax::addSettingsCommand(app, host);
    qvfax::addNetwareCommand(app, host);
    qvfax::addPhoneBookCommand(app, host);
    qvfax::addLabCommand(app, host);
    qvfax::addCompletionCommand(app);
    qvfax::finishCommandTree(app);

    const int status = qvfax::runCommandLine(app, argc, argv);
    if (status == 0 && !qvfax::finishDesktop()) {
        return qvfax::ExitFailure;
    }
    return status;
}

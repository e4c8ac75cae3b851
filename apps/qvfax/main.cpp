// qvfax: the host of the fax workstation library. It plays the parts that
// lie outside the library (the fax printer drivers, client programs, the
// fax server's reader, the phonebook and settings tools).
#include <iostream>

#include "desktop_option.h"
#include "host.h"

int main(int argc, char** argv) {
    qvfax::Host host;
    CLI::App app{"qvfax: fax printing, phonebooks and fax queues of a workstation"};
    app.require_subcommand(1);
    std::string home;
    app.add_option("--home", home, "The workstation home folder")
        ->each([&host](const std::string& value) { host.requestedHome = value; });
    qvfax::addDesktopOption(app);

    qvfax::addSendCommand(app, host);
    qvfax::addJobCommand(app, host);
    qvfax::addCaptureCommand(app, host);
    qvfax::addQueueCommand(app, host);
    qvfax::addSettingsCommand(app, host);
    qvfax::addNetwareCommand(app, host);
    qvfax::addPhoneBookCommand(app, host);

    try {
        app.parse(argc, argv);
        if (!qvfax::finishDesktop()) {
            return 1;
        }
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    } catch (const qvfax::UserError& error) {
        std::cerr << "qvfax: " << error.what() << '\n';
        return error.exitCode();
    } catch (const std::exception& error) {
        std::cerr << "qvfax: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

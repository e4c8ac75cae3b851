// The lab's modems and their configuration files (see lab_modems.h).
//
// HylaFAX's settings follow the example iaxmodem ships for it; the lab
// adds its own lock folder, answers at once on B and keeps B busy for
// sending whenever its faxgetty has made it ready (ModemReadyState).
#include "qvfax/lab/lab_modems.h"

#include <fstream>
#include <utility>
#include <vector>

#include "qvfax/lab/lab_error.h"
#include "qvfax/lab/private_spool.h"

namespace qvfax::lab {

namespace {

// Builds the configuration texts of the two modems and writes them to their files. What differs
// between the modems comes from the fixed LabModem values: paths, numbers and names are derived
// from the letter, the ports and the sends flag, so that iaxmodem's file and HylaFAX's file for
// one modem agree on its device. writeModemConfigurations goes through the pair and replaces one
// file of each kind for each modem.
void writeText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::trunc);
    out << text;
    // A failed open or write leaves the stream in a failed state, so this one check covers them
    // too; flushing first brings out errors such as a full disk.
    if (!out.flush()) {
        throw LabError("cannot write " + file.string());
    }
}

using Settings = std::vector<std::pair<std::string, std::string>>;

// The settings as lines of KEY SEPARATOR VALUE.
std::string settingLines(const Settings& settings, const std::string& separator) {
    std::string text;
    for (const auto& [key, value] : settings) {
        // Values go in unchanged, so one that needs quotes must bring them along, as
        // LocalIdentifier does.
        text += key + separator + value + "\n";
    }
    return text;
}

// The last digit of a modem's number, shared by the caller number, faxNumber() and
// localIdentifier() so that they stay in step.
std::string digit(const LabModem& modem) {
    return modem.sends ? "1" : "2";
}

std::string iaxmodemConfiguration(const LabModem& modem) {
    // The device must be the path from which hylafaxName() is made, or HylaFAX would look for
    // another modem.
    return settingLines({{"device", modem.deviceInNamespace()},
                         {"owner", "uucp:uucp"},
                         {"mode", "660"},
                         {"port", std::to_string(modem.iaxPort)},
                         {"refresh", "0"}, // no registration: the peer is at a fixed address
                         {"server", "127.0.0.1:" + std::to_string(modem.peerPort)},
                         {"peername", std::string("lab") + modem.letter},
                         {"secret", "lab"},
                         {"cidname", std::string("Fax lab ") + modem.letter},
                         {"cidnumber", "1800555000" + digit(modem)},
                         {"codec", "slinear"}},
                        "\t");
}

std::string hylafaxConfiguration(const LabModem& modem) {
    // A list of pairs and not a map, because CallIDPattern appears several times and its order
    // must be kept. RingsBeforeAnswer 0 keeps A from answering calls, while 1 lets B answer at the
    // first ring.
    Settings settings{{"CountryCode", "1"},
                      {"AreaCode", "800"},
                      {"FAXNumber", modem.faxNumber()},
                      {"LongDistancePrefix", "1"},
                      {"InternationalPrefix", "011"},
                      {"DialStringRules", "etc/dialrules"},
                      {"ServerTracing", "0xFFF"},
                      {"SessionTracing", "0xFFF"},
                      {"RecvFileMode", "0600"},
                      {"LogFileMode", "0600"},
                      {"DeviceMode", "0600"},
                      {"RingsBeforeAnswer", modem.sends ? "0" : "1"},
                      {"SpeakerVolume", "off"},
                      {"LocalIdentifier", "\"" + modem.localIdentifier() + "\""},
                      {"TagLineFont", "etc/lutRS18.pcf"},
                      {"TagLineFormat", "\"From %%l|%c|Page %%P of %%T\""},
                      {"MaxRecvPages", "200"},
                      {"ModemType", "Class1"},
                      {"Class1AdaptRecvCmd", "AT+FAR=1"},
                      {"Class1TMConnectDelay", "400"}, // the pty answers CONNECT at once
                      {"ModemResetCmds", "AT+VCID=1"},
                      {"PagerTTYParity", "none"},
                      {"CallIDPattern", "\"NMBR=\""},
                      {"CallIDPattern", "\"NAME=\""},
                      {"CallIDPattern", "\"ANID=\""},
                      {"CallIDPattern", "\"NDID=\""},
                      {"UUCPLockDir", "/run/lock"}};
    if (!modem.sends) {
        settings.emplace_back("ModemReadyState", "B");
    }
    return "# The fax lab's modem " + std::string(1, modem.letter) +
           (modem.sends ? " (sends)\n" : " (receives)\n") + settingLines(settings, ":\t");
}

} // namespace

std::string LabModem::configurationName() const {
    return std::string("ttyIAX") + letter;
}

std::string LabModem::deviceInNamespace() const {
    return std::string(PrivateSpool::SpoolInNamespace) + "/dev/" + configurationName();
}

// The leading slash is replaced as well: a device /x/dev/ttyIAXA would be named _x_dev_ttyIAXA.
std::string LabModem::hylafaxName() const {
    std::string name = deviceInNamespace();
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    return name;
}

std::string LabModem::faxNumber() const {
    return "+1.800.555.000" + digit(*this);
}

// The same number as faxNumber() but with spaces for dots, since a standard fax identification
// holds only digits, spaces and a plus sign.
std::string LabModem::localIdentifier() const {
    return "+1 800 555 000" + digit(*this);
}

const std::array<LabModem, 2>& labModems() {
    // The ports cross over: A listens on 4580 and calls 4581, B the other way round. Changing one
    // port means changing its partner. The order matters too, as sendingModem() takes the first
    // entry and receivingModem() the second.
    static const std::array<LabModem, 2> modems{
        {{'A', true, 4580, 4581}, {'B', false, 4581, 4580}}};
    return modems;
}

const LabModem& sendingModem() {
    return labModems()[0];
}

const LabModem& receivingModem() {
    return labModems()[1];
}

// Both folders must exist already, because opening a file does not create them. When a write
// fails, the files written before it stay.
void writeModemConfigurations(const std::filesystem::path& iaxmodemFolder,
                              const std::filesystem::path& spoolConfigurationFolder) {
    for (const LabModem& modem : labModems()) {
        writeText(iaxmodemFolder / modem.configurationName(), iaxmodemConfiguration(modem));
        writeText(spoolConfigurationFolder / ("config." + modem.hylafaxName()),
                  hylafaxConfiguration(modem));
    }
}

} // namespace qvfax::lab

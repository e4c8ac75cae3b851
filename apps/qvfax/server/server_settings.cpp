// Reading the fax server's settings (see server_settings.h).
#include "qvfax/server/server_settings.h"

#include "platform/session.h"
#include "qvfax/lab/private_spool.h"
#include "qvfax/print/fax_document.h"

namespace qvfax::server {

namespace {

constexpr int TextSize = 256;

// The text is read first, so that an absent or empty setting takes the fallback without an error
// and the error message can quote what the user wrote.
int positiveSetting(Host& host, const char* key, int fallback, int highest) {
    const std::optional<std::string> text = host.settings().text(key, TextSize);
    if (!text || text->empty()) {
        return fallback;
    }
    const UINT value = host.settings().integer(key, fallback);
    if (value < 1 || static_cast<int>(value) > highest) {
        throw UserError(std::string("the setting ") + key + " takes 1 to " +
                        std::to_string(highest) + ", not \"" + *text + "\"");
    }
    return static_cast<int>(value);
}

// The session must exist before the settings are read. An absent setting and an empty one both
// give an empty string, which callers take as no server set.
std::string faxServerSetting(Host& host) {
    host.ensureSession();
    return host.settings().text("FaxServer", TextSize).value_or("");
}

} // namespace

std::filesystem::path faxLabFolder() {
    return platform::workstationHome() / "lab";
}

// A port of 0 means that the lab does not run. The port is read from the lab's folder at each call
// and not kept.
HfaxdAddress faxLabAddress() {
    const std::uint16_t port = lab::PrivateSpool(faxLabFolder()).port();
    if (port == 0) {
        throw UserError("no fax server is set (FaxServer) and the fax lab does not run: start "
                        "it with qvfax lab start, or set FaxServer to a HylaFAX server");
    }
    return {"127.0.0.1", std::to_string(port)};
}

// The same test as in readServerSettings, so both agree on when the lab is used; unlike that one,
// it works while the lab is stopped.
bool usesFaxLab(Host& host) {
    return faxServerSetting(host).empty();
}

ServerSettings readServerSettings(Host& host) {
    ServerSettings settings;
    const std::string address = faxServerSetting(host);
    if (address.empty()) {
        settings.address = faxLabAddress();
    } else {
        // Only the parsing is guarded, so the message names the setting at fault; the UserError
        // from faxLabAddress passes on unchanged.
        try {
            settings.address = parseHfaxdAddress(address);
        } catch (const std::invalid_argument& error) {
            throw UserError(std::string("the setting FaxServer: ") + error.what());
        }
    }
    // An empty user counts as unset, so the login in killFaxes has a name to give.
    settings.user = host.settings().text("FaxServerUser", TextSize).value_or("");
    if (settings.user.empty()) {
        settings.user = "qvfax";
    }
    // The fallbacks stand for an absent or empty setting: 180 minutes, 3 tries and 12 dials.
    settings.fax.killTimeMinutes = positiveSetting(host, "FaxKillTime", 180, 32767);
    settings.fax.maxTries = positiveSetting(host, "FaxTries", 3, 255);
    settings.fax.maxDials = positiveSetting(host, "FaxDials", 12, 255);
    // A job's text is as the program printed it, in the ANSI code page.
    settings.document =
        documentOptions(host, "CP" + platform::workstationSetting("CodePages", "ANSI", "1252"));
    // Needs the document options set above. Letter is 8.5 by 11 inches, 215.9 by 279.4 mm, rounded
    // to 216 by 279; with any other paper the page size keeps the defaults of settings.fax. Page
    // and drawn document must agree on the paper.
    if (settings.document.paper == render::PaperSize::Letter) {
        settings.fax.pageWidthMm = 216;
        settings.fax.pageLengthMm = 279;
    }
    return settings;
}

} // namespace qvfax::server

// Reading the fax server's settings (see server_settings.h).
#include "qvfax/server/server_settings.h"

namespace qvfax::server {

namespace {

constexpr int TextSize = 256;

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

} // namespace

ServerSettings readServerSettings(Host& host) {
    host.ensureSession();
    ServerSettings settings;
    const std::string address = host.settings().text("FaxServer", TextSize).value_or("");
    try {
        settings.address = parseHfaxdAddress(address.empty() ? FaxLabAddress : address);
    } catch (const std::invalid_argument& error) {
        throw UserError(std::string("the setting FaxServer: ") + error.what());
    }
    settings.user = host.settings().text("FaxServerUser", TextSize).value_or("");
    if (settings.user.empty()) {
        settings.user = "qvfax";
    }
    settings.limits.killTimeMinutes = positiveSetting(host, "FaxKillTime", 180, 32767);
    settings.limits.maxTries = positiveSetting(host, "FaxTries", 3, 255);
    settings.limits.maxDials = positiveSetting(host, "FaxDials", 12, 255);
    return settings;
}

} // namespace qvfax::server

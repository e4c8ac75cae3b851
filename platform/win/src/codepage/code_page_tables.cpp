// Building the ANSI/OEM tables with iconv (see code_page_tables.h).
//
// A byte converts exactly when iconv maps it to one byte without loss;
// otherwise iconv's transliteration is asked for the closest character,
// which is taken when it is a single byte; otherwise the byte becomes "?".
// Transliteration runs in the C.UTF-8 locale, so the tables do not depend on
// the locale the host program runs in.
#include "code_page_tables.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include <iconv.h>
#include <locale.h>

#include "platform/diagnostics.h"
#include "platform/session.h"

namespace platform::codepage {
namespace {

struct Tables {
    Table ansiToOem;
    Table oemToAnsi;
};
std::optional<Tables> tables;

const std::string DEFAULT_OEM = "437";
const std::string DEFAULT_ANSI = "1252";

bool allOf(const std::string& text, int (*test)(int)) {
    return std::all_of(text.begin(), text.end(),
                       [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
}

// "437" names iconv's "CP437"; any other text is taken as an iconv name.
std::string iconvName(const std::string& codePage) {
    return allOf(codePage, isdigit) ? "CP" + codePage : codePage;
}

// Only plain names (letters, digits, "-" and "_") are passed to iconv.
bool known(const std::string& codePage) {
    const bool plain = !codePage.empty() && allOf(codePage, [](int c) {
        return static_cast<int>(std::isalnum(c) != 0 || c == '-' || c == '_');
    });
    if (!plain) {
        return false;
    }
    const iconv_t probe = iconv_open("UTF-8", iconvName(codePage).c_str());
    if (probe == reinterpret_cast<iconv_t>(-1)) {
        return false;
    }
    iconv_close(probe);
    return true;
}

// The code page of workstation.ini, or the default when iconv does not know it.
std::string configuredCodePage(const char* key, const std::string& fallback) {
    const std::string codePage = workstationSetting("CodePages", key, fallback);
    if (known(codePage)) {
        return codePage;
    }
    reportDiagnostic("workstation.ini: unknown " + std::string(key) + " code page \"" + codePage +
                     "\", using " + fallback);
    return fallback;
}

// One byte through a converter; nothing unless it gives exactly one byte
// (and, when `exact`, converts without loss).
std::optional<unsigned char> convertByte(iconv_t converter, unsigned char byte, bool exact) {
    char in = static_cast<char>(byte);
    char out[16];
    char* inPointer = &in;
    char* outPointer = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    const std::size_t irreversible = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    if (irreversible == static_cast<std::size_t>(-1) || outPointer - out != 1 ||
        (exact && irreversible != 0)) {
        return std::nullopt;
    }
    return static_cast<unsigned char>(out[0]);
}

Table buildTable(const std::string& from, const std::string& to) {
    Table table;
    for (int byte = 0; byte < 256; ++byte) {
        table[byte] = byte < 128 ? static_cast<unsigned char>(byte) : '?';
    }
    const iconv_t exact = iconv_open(iconvName(to).c_str(), iconvName(from).c_str());
    const iconv_t closest =
        iconv_open((iconvName(to) + "//TRANSLIT").c_str(), iconvName(from).c_str());
    if (exact != reinterpret_cast<iconv_t>(-1) && closest != reinterpret_cast<iconv_t>(-1)) {
        for (int byte = 128; byte < 256; ++byte) {
            const auto b = static_cast<unsigned char>(byte);
            auto converted = convertByte(exact, b, true);
            if (!converted) {
                converted = convertByte(closest, b, false);
            }
            if (converted) {
                table[byte] = *converted;
            }
        }
    }
    if (exact != reinterpret_cast<iconv_t>(-1)) {
        iconv_close(exact);
    }
    if (closest != reinterpret_cast<iconv_t>(-1)) {
        iconv_close(closest);
    }
    return table;
}

void buildTables() {
    const std::string oem = configuredCodePage("OEM", DEFAULT_OEM);
    const std::string ansi = configuredCodePage("ANSI", DEFAULT_ANSI);
    const locale_t transliteration = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    const locale_t previous =
        transliteration != locale_t{} ? uselocale(transliteration) : locale_t{};
    tables = Tables{buildTable(ansi, oem), buildTable(oem, ansi)};
    if (transliteration != locale_t{}) {
        uselocale(previous);
        freelocale(transliteration);
    }
}

void dropTables() {
    tables.reset();
}

[[maybe_unused]] const bool registered = [] {
    addSessionStartHook(buildTables);
    addSessionEndHook(dropTables);
    return true;
}();

} // namespace

const Table* ansiToOemTable() {
    return tables ? &tables->ansiToOem : nullptr;
}
const Table* oemToAnsiTable() {
    return tables ? &tables->oemToAnsi : nullptr;
}

} // namespace platform::codepage

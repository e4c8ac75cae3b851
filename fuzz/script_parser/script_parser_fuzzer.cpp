// Any bytes as a desktop script: reading it either succeeds or fails with
// an error that names a line of the script; a script that was read then
// runs with no dialog open (its expectations and dumps checked, an action
// refused), and whatever stops it names a line of the script too.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "desktops/script_desktop.h"
#include "fuzz_support.h"

namespace {

// "script line N: ..." with N from 1 to the number of lines the text has.
bool namesALine(const std::string& error, const std::string& script) {
    const std::string prefix = "script line ";
    if (!error.starts_with(prefix)) {
        return false;
    }
    std::size_t end = prefix.size();
    long line = 0;
    while (end < error.size() && error[end] >= '0' && error[end] <= '9' && line < 1000000000) {
        line = line * 10 + (error[end] - '0');
        ++end;
    }
    long lines = 1;
    for (char c : script) {
        lines += c == '\n' ? 1 : 0;
    }
    return end < error.size() && error.compare(end, 2, ": ") == 0 && line >= 1 && line <= lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    desktops::ScriptDesktop desktop;
    std::ostringstream dumped;
    desktop.setOutput(&dumped);
    desktop.setScreenSize(40, 12);
    std::string error;
    if (!desktop.load(script, error)) {
        qvfuzz::require(namesALine(error, script), "a script that cannot be read names its line");
        return 0;
    }
    const bool finished = desktop.finish();
    qvfuzz::require(finished != desktop.failed(), "finish() and failed() agree");
    if (!finished) {
        qvfuzz::require(namesALine(desktop.error(), script), "a failed script names its line");
    }
    return 0;
}

// The private settings functions over a settings file of arbitrary bytes in
// the Windows directory of a workstation. The input up to its first NUL is
// the file; the bytes after it are a script of calls. GetPrivateProfileString
// must give what the file holds (a value, the default, or the list of
// sections or keys), cut to the buffer and never written past it;
// GetPrivateProfileInt the leading number of the value; a write must leave
// the file as the same edit of the INI file class leaves it, and untouched
// when it changes nothing, is refused, or meets a read-only file. Any DOS
// path the script makes up must resolve within a mapped drive, and the
// calls must survive it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_support.h"
#include "platform/dos_namespace.h"
#include "platform/ini_file.h"
#include "platform/session.h"
#include "win/kernel.h"

using qvfuzz::require;

namespace {

constexpr const char* SettingsName = "fuzz.ini";
// DOS names of the settings file, each as a program may spell it.
constexpr const char* SettingsNames[] = {"fuzz.ini", "FUZZ.INI", "C:\\WINDOWS\\FUZZ.INI",
                                         "c:/windows/Fuzz.Ini"};
constexpr INT LargestBuffer = 600;

class Workstation {
  public:
    Workstation() : scratch_("fuzz-private-profile") {
        std::string error;
        require(platform::startSession(scratch_.path(), error), "cannot start the session");
        settings_ = scratch_.path() / "drive_c" / "WINDOWS" / SettingsName;
        writeHostFile(settings_, "");
        for (const char* name : SettingsNames) {
            const bool bare = std::strpbrk(name, "\\/:") == nullptr;
            const auto host = platform::hostPath(bare ? std::string("C:\\WINDOWS\\") + name : name);
            require(host == settings_, "a name of the settings file does not find it");
        }
    }
    ~Workstation() { platform::endSession(); }

    // Empties every drive, so files made by one input do not slow the next.
    void reset() const {
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            if (const auto root = platform::driveRoot(letter)) {
                std::error_code ignored;
                std::filesystem::remove_all(*root, ignored);
                std::filesystem::create_directories(*root, ignored);
            }
        }
        std::filesystem::create_directories(settings_.parent_path());
    }

    const std::filesystem::path& settings() const { return settings_; }

  private:
    ScratchFolder scratch_;
    std::filesystem::path settings_;
};

bool withinADrive(const std::filesystem::path& path) {
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const auto root = platform::driveRoot(letter);
        if (root && qvfuzz::isWithin(path, *root)) {
            return true;
        }
    }
    return false;
}

// A buffer of exactly `size` bytes (so that a write past it is caught),
// filled with a mark.
std::unique_ptr<char[]> markedBuffer(INT size) {
    auto buffer = std::make_unique<char[]>(static_cast<std::size_t>(size > 0 ? size : 1));
    std::memset(buffer.get(), 0x5A, static_cast<std::size_t>(size > 0 ? size : 1));
    return buffer;
}

// A NUL-separated name list, closed by one more NUL, as it is to arrive in a
// buffer of `size`: whole when it fits (size - 1 characters at most before
// the closing NUL), else cut to size - 2 characters and closed by two NULs.
void checkNameList(const std::vector<std::string>& names, const char* buffer, INT size,
                   INT copied) {
    std::string list;
    for (const std::string& name : names) {
        list += name;
        list += '\0';
    }
    if (size < 2) {
        require(copied == 0 && buffer[0] == '\0', "a one-byte list buffer is not empty");
        return;
    }
    const auto room = static_cast<std::size_t>(size);
    if (list.size() <= room - 1) {
        require(static_cast<std::size_t>(copied) == list.size() &&
                    std::memcmp(buffer, list.data(), list.size()) == 0 &&
                    buffer[list.size()] == '\0' && (list.empty() ? buffer[1] == '\0' : true),
                "a name list that fits is not copied whole");
        return;
    }
    require(copied == size - 2 && std::memcmp(buffer, list.data(), room - 2) == 0 &&
                buffer[room - 2] == '\0' && buffer[room - 1] == '\0',
            "a cut name list is not cut to the buffer");
}

void checkText(const std::string& text, const char* buffer, INT size, INT copied) {
    const std::size_t expected = std::min(text.size(), static_cast<std::size_t>(size - 1));
    require(static_cast<std::size_t>(copied) == expected &&
                std::memcmp(buffer, text.data(), expected) == 0 && buffer[expected] == '\0',
            "a string is not the value cut to the buffer");
}

// The value of GetPrivateProfileInt for a value: its leading decimal
// digits after an optional minus, kept to 16 bits; the default for a
// missing or empty value. The value is read through a 32-byte buffer.
UINT expectedInt(const std::optional<std::string>& value, INT fallback) {
    if (!value || value->empty()) {
        return static_cast<UINT>(fallback);
    }
    const std::string text = value->substr(0, 31);
    const bool negative = text[0] == '-';
    unsigned number = 0;
    for (std::size_t i = negative ? 1 : 0; i < text.size() && text[i] >= '0' && text[i] <= '9';
         ++i) {
        number = (number * 10 + static_cast<unsigned>(text[i] - '0')) & 0xFFFF;
    }
    return static_cast<UINT>(negative ? 0x10000 - number : number);
}

std::string defaultWithoutTrailingBlanks(const std::string& text) {
    const std::size_t last = text.find_last_not_of(" \t");
    return last == text.npos ? "" : text.substr(0, last + 1);
}

class Script {
  public:
    Script(FuzzedDataProvider& data, const Workstation& workstation)
        : data_(data), workstation_(workstation) {
        reload();
    }

    void run() {
        for (int step = 0; step < 24 && data_.remaining_bytes() > 0; ++step) {
            switch (data_.ConsumeIntegralInRange<int>(0, 4)) {
            case 0:
                getString();
                break;
            case 1:
                getInt();
                break;
            case 2:
                write();
                break;
            case 3:
                writeReadOnly();
                break;
            default:
                madeUpPath();
                break;
            }
        }
    }

    // Without a script: every key is read in buffers of a few sizes, the
    // lists too, and the first key is rewritten and removed.
    void runDefault() {
        for (INT size : {1, 2, 5, 64}) {
            readAll(size);
        }
        const std::vector<std::string> sections = model_.sections();
        if (!sections.empty() && !model_.keys(sections.front()).empty()) {
            const std::string key = model_.keys(sections.front()).front();
            checkWrite(sections.front().c_str(), key.c_str(), "rewritten", SettingsNames[2]);
            checkWrite(sections.front().c_str(), key.c_str(), nullptr, SettingsNames[0]);
        }
        checkWrite("Fuzz", "Key", "value", SettingsNames[1]);
        readAll(LargestBuffer);
    }

  private:
    const char* settingsName() {
        return SettingsNames[data_.ConsumeIntegralInRange<std::size_t>(0, std::size(SettingsNames) -
                                                                              1)];
    }

    // A name of the file, a name the script makes up, or none (null).
    std::optional<std::string> pickName(const std::vector<std::string>& known) {
        switch (data_.ConsumeIntegralInRange<int>(0, 3)) {
        case 0:
            return std::nullopt;
        case 1:
            if (!known.empty()) {
                return known[data_.ConsumeIntegralInRange<std::size_t>(0, known.size() - 1)];
            }
            [[fallthrough]];
        default:
            // What a C string can carry: up to the first NUL.
            return std::string(data_.ConsumeRandomLengthString(24).c_str());
        }
    }

    static const char* text(const std::optional<std::string>& name) {
        return name ? name->c_str() : nullptr;
    }

    void readAll(INT size) {
        checkGet(nullptr, nullptr, "", size, SettingsNames[0]);
        for (const std::string& section : model_.sections()) {
            checkGet(section.c_str(), nullptr, "", size, SettingsNames[1]);
            for (const std::string& key : model_.keys(section)) {
                checkGet(section.c_str(), key.c_str(), "", size, SettingsNames[2]);
            }
        }
        checkGet("No Such Section", "key", "default  ", size, SettingsNames[3]);
    }

    // A read of the settings file, checked against the model.
    void getString() {
        const std::optional<std::string> section = pickName(model_.sections());
        const std::optional<std::string> key =
            section ? pickName(model_.keys(*section)) : std::nullopt;
        const std::string fallback(data_.ConsumeRandomLengthString(16).c_str());
        checkGet(text(section), text(key), fallback.c_str(),
                 data_.ConsumeIntegralInRange<INT>(0, LargestBuffer), settingsName());
    }

    // A read of any file: what it gives stays within the buffer.
    void getStringOf(const char* file) {
        const std::optional<std::string> section = pickName({});
        const std::optional<std::string> key = pickName({});
        const INT size = data_.ConsumeIntegralInRange<INT>(1, LargestBuffer);
        auto buffer = markedBuffer(size);
        const INT copied =
            GetPrivateProfileString(text(section), text(key), "default", buffer.get(), size, file);
        require(copied >= 0 && copied < size && buffer[copied] == '\0',
                "a string of another file is not closed within its buffer");
    }

    void checkGet(const char* section, const char* key, const char* fallback, INT size,
                  const char* file) {
        auto buffer = markedBuffer(size);
        const INT copied =
            GetPrivateProfileString(section, key, fallback, buffer.get(), size, file);
        if (size <= 0) {
            require(copied == 0 && buffer[0] == 0x5A, "an empty buffer was written");
        } else if (section == nullptr) {
            checkNameList(model_.sections(), buffer.get(), size, copied);
        } else if (key == nullptr) {
            checkNameList(model_.keys(section), buffer.get(), size, copied);
        } else {
            checkText(model_.get(section, key).value_or(defaultWithoutTrailingBlanks(fallback)),
                      buffer.get(), size, copied);
        }
    }

    void getInt() {
        const std::string section = pickName(model_.sections()).value_or("");
        const std::string key = pickName(model_.keys(section)).value_or("");
        const INT fallback = data_.ConsumeIntegral<INT>();
        require(GetPrivateProfileInt(section.c_str(), key.c_str(), fallback, settingsName()) ==
                    expectedInt(model_.get(section, key), fallback),
                "GetPrivateProfileInt is not the leading number of the value");
    }

    void write() {
        const std::optional<std::string> section = pickName(model_.sections());
        const std::optional<std::string> key =
            section ? pickName(model_.keys(*section)) : pickName({});
        const std::optional<std::string> value = pickName({});
        checkWrite(text(section), text(key), text(value), settingsName());
    }

    // The model's answer to a write: TRUE or FALSE, the model edited alike.
    bool modelWrite(const char* section, const char* key, const char* value) {
        if (section == nullptr) {
            return key == nullptr && value == nullptr;
        }
        if (key == nullptr) {
            model_.removeSection(section);
            return true;
        }
        if (value == nullptr) {
            model_.remove(section, key);
            return true;
        }
        return model_.set(section, key, value);
    }

    void checkWrite(const char* section, const char* key, const char* value, const char* file) {
        reload();
        const std::string before = readHostFile(workstation_.settings());
        const bool expected = modelWrite(section, key, value);
        const BOOL written = WritePrivateProfileString(section, key, value, file);
        require(written == (expected ? TRUE : FALSE), "a write gives another result than the edit");
        const std::string after = readHostFile(workstation_.settings());
        require(after == (expected ? model_.text() : before),
                "a write leaves another file than the edit");
    }

    // A write to a settings file without write permission changes nothing:
    // it succeeds only when it has nothing to change.
    void writeReadOnly() {
        reload();
        const std::string before = readHostFile(workstation_.settings());
        const std::string value(data_.ConsumeRandomLengthString(16).c_str());
        const bool stored = modelWrite("Read Only", "Key", value.c_str());
        const bool changes = stored && model_.text() != before;
        ::chmod(workstation_.settings().c_str(), 0444);
        const BOOL written =
            WritePrivateProfileString("Read Only", "Key", value.c_str(), settingsName());
        ::chmod(workstation_.settings().c_str(), 0644);
        require(written == (stored && !changes ? TRUE : FALSE), "a read-only file took a change");
        require(readHostFile(workstation_.settings()) == before, "a read-only file was changed");
        reload();
    }

    // A DOS path made up by the script: it resolves within a drive or not
    // at all, and the settings functions read and write it without harm.
    void madeUpPath() {
        const std::string path(data_.ConsumeRandomLengthString(40).c_str());
        const bool bare = path.find_first_of("\\/:") == std::string::npos;
        const auto host = platform::hostPath(bare ? "C:\\WINDOWS\\" + path : path);
        if (host) {
            require(withinADrive(*host), "a DOS path resolves outside every drive");
        }
        getStringOf(path.c_str());
        if (host && data_.ConsumeBool()) {
            WritePrivateProfileString("Made Up", "Key", "value", path.c_str());
            // The path may name the settings file itself.
            reload();
        }
    }

    // The model reads the file as a write does: anew, new lines ending as
    // its first line does, else as DOS lines.
    void reload() {
        model_ = platform::IniFile("\r\n");
        model_.parse(readHostFile(workstation_.settings()));
    }

    FuzzedDataProvider& data_;
    const Workstation& workstation_;
    platform::IniFile model_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string_view> parts =
        qvfuzz::splitAtNul(std::string_view(reinterpret_cast<const char*>(data), size), 2);
    static const Workstation workstation;
    workstation.reset();
    writeHostFile(workstation.settings(), parts[0]);
    FuzzedDataProvider script(reinterpret_cast<const std::uint8_t*>(parts[1].data()),
                              parts[1].size());
    Script calls(script, workstation);
    if (parts[1].empty()) {
        calls.runDefault();
    } else {
        calls.run();
    }
    return 0;
}

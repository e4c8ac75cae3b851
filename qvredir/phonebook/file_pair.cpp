// Names and creation of a phonebook's file pair.
//
// A new data file is exactly a DataFileHeader (282, 256, 0, 0, 0); a new
// index file is an IndexFileHeader (538, 256, 14) and two end entries.
#include "phonebook/file_pair.h"

#include <cstring>

#include "phonebook/file_format.h"
#include "win/kernel.h"

namespace {

constexpr const char* Extensions[] = {".pbf", ".idx", ".jnl"};
constexpr UINT MaxComponents = PhoneBookFileNameSize;

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// The path with its "." and ".." components resolved, separators as "\".
// False when a relative path climbs out of where it starts or the result
// does not fit.
bool ResolveDots(LPCSTR path, char (&resolved)[PhoneBookFileNameSize]) {
    std::size_t used = 0;
    const auto put = [&](const char* text, std::size_t length) {
        if (used + length >= PhoneBookFileNameSize) {
            return false;
        }
        std::memcpy(resolved + used, text, length);
        used += length;
        resolved[used] = '\0';
        return true;
    };
    resolved[0] = '\0';
    const char* rest = path;
    if (rest[0] != '\0' && rest[1] == ':') {
        if (!put(rest, 2)) {
            return false;
        }
        rest += 2;
    }
    const bool rooted = IsSeparator(*rest);
    if (rooted && !put("\\", 1)) {
        return false;
    }
    const std::size_t base = used;
    std::size_t starts[MaxComponents]; // where each kept component begins
    UINT kept = 0;
    while (*rest != '\0') {
        while (IsSeparator(*rest)) {
            ++rest;
        }
        const char* end = rest;
        while (*end != '\0' && !IsSeparator(*end)) {
            ++end;
        }
        const std::size_t length = static_cast<std::size_t>(end - rest);
        if (length == 2 && rest[0] == '.' && rest[1] == '.') {
            if (kept > 0) {
                used = starts[--kept];
                resolved[used] = '\0';
            } else if (!rooted) {
                return false;
            }
        } else if (length > 0 && !(length == 1 && rest[0] == '.')) {
            starts[kept] = used;
            const bool first = used == base;
            if (kept + 1 >= MaxComponents || (!first && !put("\\", 1)) || !put(rest, length)) {
                return false;
            }
            ++kept;
        }
        rest = end;
    }
    return true;
}

bool WriteNewFile(LPCSTR name, const void* bytes, UINT count) {
    const HFILE file = _lcreat(name, 0);
    if (file == HFILE_ERROR) {
        return false;
    }
    const bool written = _lwrite(file, static_cast<LPCSTR>(bytes), count) == count;
    _lclose(file);
    return written;
}

bool IsMissing(LPCSTR name) {
    return DosGetFileAttributes(name, nullptr) == DOS_ERROR_FILE_NOT_FOUND;
}

} // namespace

bool PhoneBookFileName(LPCSTR path, WORD kind, char (&name)[PhoneBookFileNameSize]) {
    name[0] = '\0';
    char resolved[PhoneBookFileNameSize];
    if (path == nullptr || kind > JournalFileKind || !ResolveDots(path, resolved)) {
        return false;
    }
    const char* dot = std::strchr(resolved, '.');
    const std::size_t kept =
        dot != nullptr ? static_cast<std::size_t>(dot - resolved) : std::strlen(resolved);
    if (kept == 0 || resolved[kept - 1] == '\\' || resolved[kept - 1] == ':') {
        return false;
    }
    const char* extension = Extensions[kind];
    const std::size_t extensionLength = std::strlen(extension);
    if (kept + extensionLength + 1 > PhoneBookFileNameSize) {
        return false;
    }
    std::memcpy(name, resolved, kept);
    std::memcpy(name + kept, extension, extensionLength + 1);
    return true;
}

bool CreatePhoneBookFiles(LPCSTR path) {
    char dataName[PhoneBookFileNameSize];
    char indexName[PhoneBookFileNameSize];
    char journalName[PhoneBookFileNameSize];
    if (!PhoneBookFileName(path, DataFileKind, dataName) ||
        !PhoneBookFileName(path, IndexFileKind, indexName) ||
        !PhoneBookFileName(path, JournalFileKind, journalName)) {
        return false;
    }
    const WORD journal = DosDeleteFile(journalName);
    if (journal != 0 && journal != DOS_ERROR_FILE_NOT_FOUND) {
        return false;
    }
    const DataFileHeader data = {DataFileSignature, FileFormatConstant, 0, 0, 0};
    if (!WriteNewFile(dataName, &data, sizeof data)) {
        return false;
    }
    struct {
        IndexFileHeader header;
        IndexEntry personEnd;
        IndexEntry groupEnd;
    } index = {{IndexFileSignature, FileFormatConstant, NewGroupSectionOffset}, {}, {}};
    static_assert(sizeof index == 20);
    if (!WriteNewFile(indexName, &index, sizeof index)) {
        DosDeleteFile(dataName);
        return false;
    }
    return true;
}

bool PhoneBookFilesPresent(LPCSTR path) {
    char dataName[PhoneBookFileNameSize];
    char indexName[PhoneBookFileNameSize];
    if (!PhoneBookFileName(path, DataFileKind, dataName) ||
        !PhoneBookFileName(path, IndexFileKind, indexName)) {
        return false;
    }
    return !IsMissing(dataName) || !IsMissing(indexName);
}

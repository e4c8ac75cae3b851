// Names and creation of a phonebook's file pair.
//
// A new data file is exactly a DataFileHeader (282, 256, 0, 0, 0); a new
// index file is an IndexFileHeader (538, 256, 14) and two end entries.
#include "phonebook/file_pair.h"

#include <cstring>

#include "phonebook/file_format.h"
#include "win/kernel.h"

namespace {

constexpr const char* Extensions[] = {".pbf", ".idx"};

bool WriteNewFile(LPCSTR name, const void* bytes, UINT count) {
    const HFILE file = _lcreat(name, 0);
    if (file == HFILE_ERROR) {
        return false;
    }
    const bool written = _lwrite(file, static_cast<LPCSTR>(bytes), count) == count;
    _lclose(file);
    return written;
}

bool FileExists(LPCSTR name) {
    const HFILE file = _lopen(name, OF_READ | OF_SHARE_DENY_NONE);
    if (file == HFILE_ERROR) {
        return false;
    }
    _lclose(file);
    return true;
}

} // namespace

bool PhoneBookFileName(LPCSTR path, WORD kind, char (&name)[PhoneBookFileNameSize]) {
    name[0] = '\0';
    const char* dot = std::strchr(path, '.');
    const std::size_t kept =
        dot != nullptr ? static_cast<std::size_t>(dot - path) : std::strlen(path);
    const char* extension = Extensions[kind == IndexFileKind ? 1 : 0];
    const std::size_t extensionLength = std::strlen(extension);
    if (kept + extensionLength + 1 > PhoneBookFileNameSize) {
        return false;
    }
    std::memcpy(name, path, kept);
    std::memcpy(name + kept, extension, extensionLength + 1);
    return true;
}

bool CreatePhoneBookFiles(LPCSTR path) {
    char dataName[PhoneBookFileNameSize];
    char indexName[PhoneBookFileNameSize];
    if (!PhoneBookFileName(path, DataFileKind, dataName) ||
        !PhoneBookFileName(path, IndexFileKind, indexName)) {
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
    char name[PhoneBookFileNameSize];
    return (PhoneBookFileName(path, DataFileKind, name) && FileExists(name)) ||
           (PhoneBookFileName(path, IndexFileKind, name) && FileExists(name));
}

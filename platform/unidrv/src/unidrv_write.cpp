// Module UNIDRV: the Universal Printer Driver's job write, export ordinal
// 300. A printer driver built on it keeps an UnidrvDevice for its device,
// which names the GDI spool job the driver opened; the write appends bytes
// to that job.
//
// A device record without the "UNID" signature is refused with -1, and so
// is a write the spool job refuses. A count above 32767 is written in
// pieces that WriteSpool can take; the result is then 32767.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "unidrv/unidrv.h"
#include "win/gdi.h"
#include "win/module.h"

namespace {

constexpr WORD LARGEST_PIECE = 0x7FFF;

INT unidrvWrite(LPVOID device, LPCSTR data, WORD count) {
    const auto* record = static_cast<const UnidrvDevice*>(device);
    if (record == nullptr || std::memcmp(record->signature, "UNID", 4) != 0) {
        return -1;
    }
    WORD written = 0;
    do {
        const auto piece = static_cast<INT>(std::min<WORD>(count - written, LARGEST_PIECE));
        if (WriteSpool(record->job, data + written, piece) != piece) {
            return -1;
        }
        written = static_cast<WORD>(written + piece);
    } while (written < count);
    return static_cast<INT>(std::min(written, LARGEST_PIECE));
}

constexpr UnidrvWriteProc checkedWrite = unidrvWrite;

const ModuleExport exports[] = {
    {UNIDRV_WRITE_ORDINAL, "UNIDRVWRITE", reinterpret_cast<FARPROC>(checkedWrite)},
};

const ModuleDefinition unidrvModule = {
    .name = "UNIDRV",
    .exports = exports,
    .exportCount = std::size(exports),
    .resources = nullptr,
    .resourceCount = 0,
    .imports = nullptr,
    .localHeapSize = 0,
    .initialize = nullptr,
    .exit = nullptr,
};

} // namespace

extern "C" __attribute__((visibility("default"))) const ModuleDefinition* const QvModuleDefinition =
    &unidrvModule;

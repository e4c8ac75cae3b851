// REGISTERDISPATCH and DDEPOKEDESTINATION: other programs address the next
// job without the addressing dialog.
//
// PokedDestinations grows in steps of PokeGrowth records: whenever
// PokedCount has reached a multiple of the step before a poke, the array is
// re-allocated to PokedCount + PokeGrowth records, keeping its contents.
// Records are not bound to one 64 KB segment here, so the array grows on
// past 222 records, up to what the signed 16-bit PokedCount can count.
//
// Nothing is ever written past a buffer: command text that does not fit
// EmbedBuffer whole is refused (REGISTERDISPATCH then returns 0), a kind 0
// name and number are cut to their PersonRecord fields, and a command
// poke that would not fit is left out by AppendEmbed.
#include <cstring>

#include "handoff/embed_commands.h"
#include "handoff/global_block.h"
#include "handoff/job_buffers.h"
#include "handoff/shared_state.h"
#include "qvredir/qvredir.h"
#include "win/user.h"

namespace {

constexpr INT PokeGrowth = 128;
// PokedCount is a signed 16-bit count.
constexpr INT MaxPokedRecords = 0x7FFF;

bool RegisterDestinationList(const DWORD* idList) {
    // A count of 0 or less means no entries: only the count word is kept.
    const INT count = static_cast<INT>(LOWORD(idList[0]));
    const WORD ids = count > 0 ? static_cast<WORD>(count) : 0;
    if (ids > MostRegisteredIds) {
        return false;
    }
    const DWORD bytes = (static_cast<DWORD>(ids) + 1) * sizeof(DWORD);
    Shared.DestinationList = static_cast<DWORD*>(AllocateBlock(SharedBlockFlags, bytes));
    if (Shared.DestinationList == nullptr) {
        return false;
    }
    std::memcpy(Shared.DestinationList, idList, bytes);
    return true;
}

bool RegisterCommandText(LPCSTR commandText) {
    if (strnlen(commandText, EmbedBufferSize) == EmbedBufferSize) {
        return false;
    }
    if (!EnsureEmbedBuffer()) {
        return false;
    }
    std::strcpy(Shared.EmbedBuffer, commandText);
    return true;
}

// Room for one more poked record; null when it cannot be had.
PersonRecord* NextPokedRecord() {
    if (Shared.PokedCount >= MaxPokedRecords) {
        return nullptr;
    }
    if (Shared.PokedDestinations == nullptr) {
        Shared.PokedDestinations = static_cast<PersonRecord*>(
            AllocateBlock(PrivateBlockFlags, PokeGrowth * sizeof(PersonRecord)));
    } else if (Shared.PokedCount % PokeGrowth == 0) {
        void* grown = ReallocateBlock(Shared.PokedDestinations,
                                      (Shared.PokedCount + PokeGrowth) * sizeof(PersonRecord));
        if (grown == nullptr) {
            return nullptr;
        }
        Shared.PokedDestinations = static_cast<PersonRecord*>(grown);
    }
    if (Shared.PokedDestinations == nullptr) {
        return nullptr;
    }
    return &Shared.PokedDestinations[Shared.PokedCount];
}

// Allocation failures of a poke are shown without an owner, as every
// allocation error of the library is.
void ReportPokeAllocationError() {
    MessageBox(0, "DDEPoke allocation error", nullptr, MB_OK | MB_ICONSTOP);
}

void CopyCut(char* field, std::size_t fieldSize, const char* text, std::size_t textLimit) {
    std::size_t length = strnlen(text, textLimit);
    if (length > fieldSize - 1) {
        length = fieldSize - 1;
    }
    std::memcpy(field, text, length);
    field[length] = '\0';
}

INT PokeRecipient(LPCVOID data, WORD kind) {
    PersonRecord* record = NextPokedRecord();
    if (record == nullptr) {
        ReportPokeAllocationError();
        return 0;
    }
    if (kind == PokePersonRecord) {
        std::memcpy(record, data, sizeof *record);
    } else {
        const char* poke = static_cast<const char*>(data);
        std::memset(record, 0, sizeof *record);
        CopyCut(record->Company, sizeof record->Company, poke, PokeNumberOffset);
        CopyCut(record->FaxNumber, sizeof record->FaxNumber, poke + PokeNumberOffset,
                sizeof record->FaxNumber);
    }
    ++Shared.PokedCount;
    return 1;
}

INT PokeCommand(LPCSTR format, LPCSTR text) {
    if (!EnsureEmbedBuffer()) {
        ReportPokeAllocationError();
        return 0;
    }
    AppendCommand(format, text);
    return 0;
}

} // namespace

INT REGISTERDISPATCH(LPCSTR jobName, LPCSTR commandText, const DWORD* idList) {
    INT result = (commandText != nullptr || idList != nullptr) ? 1 : 0;
    FreeJobBuffers();
    if (idList != nullptr && !RegisterDestinationList(idList)) {
        result = 0;
    }
    if (commandText != nullptr && !RegisterCommandText(commandText)) {
        result = 0;
    }
    if (result == 1) {
        RecordJobName(jobName);
    }
    return result;
}

INT DDEPOKEDESTINATION(LPCVOID data, WORD kind) {
    if (data == nullptr) {
        return 0;
    }
    switch (kind) {
    case PokeNameAndNumber:
    case PokePersonRecord:
        return PokeRecipient(data, kind);
    case PokeSender:
        return PokeCommand(SenderCommand, static_cast<LPCSTR>(data));
    case PokeSchedule:
        return PokeCommand(ScheduleTextCommand, static_cast<LPCSTR>(data));
    case PokeCoverText:
        return PokeCommand(CoverTextCommand, static_cast<LPCSTR>(data));
    default:
        return 0;
    }
}

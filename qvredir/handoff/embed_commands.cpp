// Writers of the command stream. All formatting goes through EmbedBuffer
// and ScratchText; nothing is allocated per command, and each command
// reaches the job in one write.
#include "handoff/embed_commands.h"

#include <cstdarg>
#include <cstring>

#include "handoff/shared_state.h"
#include "qvredir/dial_string.h"
#include "qvredir/qvredir.h"
#include "unidrv/unidrv.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/keyboard.h"
#include "win/strings.h"

namespace {

// wvsprintf never writes more than this, NUL included.
constexpr int FormatLimit = 1024;

void CopyText(char* destination, const char* source, std::size_t capacity) {
    std::size_t length = strnlen(source, capacity - 1);
    std::memcpy(destination, source, length);
    destination[length] = '\0';
}

void AppendText(char* destination, const char* source, std::size_t capacity) {
    std::size_t used = strnlen(destination, capacity - 1);
    CopyText(destination + used, source, capacity - used);
}

// A record's text field as terminated text. Records handed in by other
// programs need not terminate their fields; the text then ends with the
// field.
template <std::size_t N> struct FieldText {
    explicit FieldText(const char (&field)[N]) { CopyText(text, field, sizeof text); }
    char text[N + 1];
};

} // namespace

void AppendEmbed(LPCSTR format, ...) {
    char command[FormatLimit];
    va_list arguments;
    va_start(arguments, format);
    wvsprintf(command, format, arguments);
    va_end(arguments);

    std::size_t used = strnlen(Shared.EmbedBuffer, EmbedBufferSize);
    std::size_t length = std::strlen(command);
    if (used + length >= EmbedBufferSize) {
        _PRINTF_DEBUG("AppendEmbed: command left out, %i bytes do not fit",
                      static_cast<int>(length));
        return;
    }
    std::memcpy(Shared.EmbedBuffer + used, command, length + 1);
}

namespace {

constexpr char Escape = '\x1b';

// The argument without its ESC characters, cut to what one command holds.
struct CleanArgument {
    explicit CleanArgument(LPCSTR argument) {
        std::size_t used = 0;
        for (const char* c = argument; *c != '\0' && used + 1 < sizeof text; ++c) {
            if (*c != Escape) {
                text[used++] = *c;
            }
        }
        text[used] = '\0';
    }
    char text[FormatLimit];
};

} // namespace

void AppendCommand(LPCSTR format, LPCSTR argument) {
    const CleanArgument clean(argument);
    AppendEmbed(format, clean.text);
}

void WriteCommand(LPCSTR format, LPCSTR argument) {
    const CleanArgument clean(argument);
    WriteJobText(format, clean.text);
}

void WriteJobBytes(LPCSTR text, WORD length) {
    if (Shared.SpoolTarget != SpoolThroughUnidrv) {
        WriteSpool(static_cast<HPJOB>(Shared.SpoolTarget), text, static_cast<INT>(length));
        return;
    }
    auto write = reinterpret_cast<UnidrvWriteProc>(
        GetProcAddress(GetModuleHandle("UNIDRV"), MAKEINTRESOURCE(UNIDRV_WRITE_ORDINAL)));
    if (write != nullptr) {
        write(Shared.JobDevice, text, length);
    }
}

void WriteJobText(LPCSTR format, ...) {
    va_list arguments;
    va_start(arguments, format);
    INT length = wvsprintf(Shared.EmbedBuffer, format, arguments);
    va_end(arguments);
    WriteJobBytes(Shared.EmbedBuffer, static_cast<WORD>(length));
}

void ComposeDialString(const PersonRecord* person, const LocalArea& localArea) {
    CopyText(Shared.ScratchText, PersonDialString(*person, localArea).Text, ScratchTextSize);
}

void EmitPersonDestination(const PersonRecord* person, const LocalArea& localArea) {
    const FieldText lastName(person->LastName);
    char* name = Shared.ScratchText;
    CopyText(name, FieldText(person->FirstName).text, ScratchTextSize);
    if (name[0] != '\0') {
        if (lastName.text[0] != '\0') {
            AppendText(name, " ", ScratchTextSize);
        }
        AppendText(name, lastName.text, ScratchTextSize);
    } else {
        CopyText(name, lastName.text, ScratchTextSize);
    }
    if (name[0] == '\0') {
        CopyText(name, FieldText(person->Company).text, ScratchTextSize);
    }
    if (name[0] != '\0') {
        AnsiToOem(name, name);
        WriteCommand(NameCommand, name);
    }

    const FieldText billing(person->BillingCode);
    if (billing.text[0] != '\0') {
        AnsiToOem(billing.text, Shared.ScratchText);
        WriteCommand(BillingCommand, Shared.ScratchText);
    }

    ComposeDialString(person, localArea);
    WriteCommand(DialCommand, Shared.ScratchText);
    WriteJobText(EndOfRecipientCommand);
}

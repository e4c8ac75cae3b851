// The buttons that end the addressing dialog. Fax Document queues the
// job's commands in EmbedBuffer, in the order the fax server expects them
// (cover text, schedule, sender, priority), then the recipients
// (CollectDestinations), and ends the dialog with 1; the phonebook stays
// open for the dispatch. A fax that would reach nobody, or whose sender or
// typed name holds a character the OEM character set lacks, is not sent:
// the user is told and the dialog stays open. Cancel and Print Document
// close the phonebook.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "dialogs/addressing/destination_reach.h"
#include "dialogs/addressing/entry_fields.h"
#include "dialogs/addressing/fax_dialog_ids.h"
#include "dialogs/addressing/fax_dialog_parts.h"
#include "dialogs/addressing/phonebook_access.h"
#include "dialogs/oem_text.h"
#include "handoff/collect_destinations.h"
#include "handoff/embed_commands.h"
#include "handoff/job_buffers.h"
#include "handoff/settings.h"
#include "handoff/shared_state.h"
#include "phonebook/store.h"
#include "qvredir/string_ids.h"
#include "win/kernel.h"
#include "win/keyboard.h"
#include "win/user.h"

namespace {

constexpr INT SenderSize = 32;
// The formatter's limit is 1023 characters; the cover text, which may be
// as long as CoverTextBuffer, is queued in pieces well below it.
constexpr std::size_t CoverPieceSize = 512;
constexpr LPCSTR CoverLineEnd = "\r\n";
constexpr LPCSTR CoverTooLong = "The cover page text does not fit into the fax job with its other "
                                "commands. Shorten the text, or leave out the cover page.";

// "NDSH" names the NoteDash applet's message-text jobs.
bool IsMessageTextJob() {
    return std::strcmp(Shared.JobName, "NDSH") == 0;
}

std::size_t EmbedRoomLeft() {
    return EmbedBufferSize - 1 - strnlen(Shared.EmbedBuffer, EmbedBufferSize);
}

// Queues the cover command: its text whole (one space when there is none),
// ended by CR LF. The text stays in CoverTextBuffer as the user left it.
void QueueCoverText(LPCSTR text) {
    const std::size_t length = std::strlen(text);
    AppendEmbed(IsMessageTextJob() ? MessageCoverTextCommand : CoverTextCommand, "");
    for (std::size_t at = 0; at < length; at += CoverPieceSize) {
        char piece[CoverPieceSize + 1];
        const std::size_t count = std::min(CoverPieceSize, length - at);
        std::memcpy(piece, text + at, count);
        piece[count] = '\0';
        AppendCommand("%s", piece);
    }
    AppendEmbed("%s", CoverLineEnd);
}

// Every command is ESC, "[" and a capital letter before its argument.
constexpr std::size_t CommandHead = 3;
// The schedule with a year past 1999: "\e[Tmm/dd/yyy hh:mm".
constexpr std::size_t ScheduleLength = std::string_view("\x1b[T12/31/199 23:59").size();
// Country code, area code and number as long as a record holds them.
constexpr std::size_t DialStringLength = sizeof(PersonRecord::FaxCountryCode) - 1 +
                                         sizeof(PersonRecord::FaxAreaCode) - 1 +
                                         sizeof(PersonRecord::FaxNumber) - 1;
// The longest commands that may follow the cover text: the schedule, the
// sender, the priority and a typed recipient (its name, its dial string,
// its end).
constexpr std::size_t CommandsAfterCover = ScheduleLength + CommandHead + SenderSize - 1 +
                                           std::string_view(PriorityCommand).size() + CommandHead +
                                           EntryNameSize - 1 + CommandHead + DialStringLength +
                                           std::string_view(EndOfRecipientCommand).size();

constexpr INT MessageSize = 128;

void Warn(HWND dialog, UINT text, INT focus) {
    char message[MessageSize] = "";
    LoadString(Shared.LibraryInstance, text, message, sizeof message);
    MessageBox(dialog, message, nullptr, MB_OK | MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(dialog, focus));
}

// Whether the fax reaches somebody, as CollectDestinations collects and
// the dispatch expands: the selected entries (but not the one typed over)
// that give a recipient, and a typed recipient with a fax number; or the
// recipients another program poked meanwhile. A job without a recipient
// would leave the fax server nobody to send to, with its last command
// running on into the document; a recipient typed without a number would
// be left out unseen. Either is told, and nothing is queued.
bool AddressesSomebody(HWND dialog) {
    PersonRecord typed = {};
    if (Shared.ManualEntry != 0) {
        ReadRecipientFields(dialog, &typed);
    }
    const bool hasNumber = typed.FaxNumber[0] != '\0';
    const bool typedSomebody = typed.LastName[0] != '\0' || typed.FirstName[0] != '\0' ||
                               typed.Company[0] != '\0' || typed.FaxCountryCode[0] != '\0' ||
                               typed.FaxAreaCode[0] != '\0';
    if (typedSomebody && !hasNumber) {
        Warn(dialog, IDS_NEEDS_FAX_NUMBER, IDC_FAX_NUMBER);
        return false;
    }
    const LRESULT selected = SendDlgItemMessage(dialog, IDC_DESTINATIONS, LB_GETSELCOUNT, 0, 0);
    const bool entriesGo = selected > 1 || (selected == 1 && Shared.ManualEntry == 0);
    if (!hasNumber && Shared.PokedCount <= 0 &&
        !(entriesGo && SelectedEntriesReachSomebody(GetDlgItem(dialog, IDC_DESTINATIONS)))) {
        Warn(dialog, IDS_NO_DESTINATION, IDC_DESTINATIONS);
        return false;
    }
    return true;
}

// The texts the job takes from the fields in the OEM character set: the
// sender, and the name of a typed recipient.
bool FieldsGoWhole(HWND dialog) {
    return FieldsKeepInOem(dialog, {IDC_SENDER}) &&
           (Shared.ManualEntry == 0 ||
            FieldsKeepInOem(dialog, {IDC_LAST_NAME, IDC_FIRST_NAME, IDC_COMPANY}));
}

} // namespace

void OnFaxDocument(HWND dialog) {
    if (!AddressesSomebody(dialog) || !FieldsGoWhole(dialog)) {
        return;
    }
    // Another program may have released the job's buffer meanwhile.
    if (!EnsureEmbedBuffer()) {
        MessageBox(0, "Not enough memory to address the fax.", nullptr, MB_OK | MB_ICONSTOP);
        return;
    }
    if (IsDlgButtonChecked(dialog, IDC_INCLUDE_COVER)) {
        const char* cover = Shared.CoverTextBuffer;
        if (cover == nullptr || cover[0] == '\0') {
            cover = " ";
        }
        const std::size_t needed = CommandHead + std::strlen(cover) + std::strlen(CoverLineEnd);
        if (needed + CommandsAfterCover > EmbedRoomLeft()) {
            // Nothing is queued: the user shortens the text and tries again.
            MessageBox(dialog, CoverTooLong, nullptr, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        QueueCoverText(cover);
    }

    const ScheduledDateTime& at = Shared.ScheduledTime;
    AppendEmbed(ScheduleCommand, at.Month, at.Day, at.Year - 1900, at.Hour, at.Minute);

    char sender[SenderSize] = "";
    GetDlgItemText(dialog, IDC_SENDER, sender, sizeof sender);
    WriteSettingText(SettingFrom, sender);
    if (sender[0] != '\0') {
        AnsiToOem(sender, sender);
        AppendCommand(SenderCommand, sender);
    }
    if (Shared.HighPriority != 0 && HighPriorityOffered()) {
        AppendEmbed(PriorityCommand);
    }
    CollectDestinations(dialog);
    EndDialog(dialog, IDOK);
}

void EndWithoutFax(HWND dialog, INT result) {
    if (Shared.CurrentPhoneBook != nullptr) {
        ClosePhoneBook(Shared.CurrentPhoneBook);
        Shared.CurrentPhoneBook = nullptr;
    }
    EndDialog(dialog, result);
}

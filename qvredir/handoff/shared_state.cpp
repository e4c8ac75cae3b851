// The shared state instance and the release of a job's buffers.
#include "handoff/shared_state.h"

#include "handoff/global_block.h"
#include "phonebook/store.h"

SharedState Shared;

void FreeJobBuffers() {
    ReleaseBlock(Shared.EmbedBuffer);
    ReleaseBlock(Shared.DestinationList);
    ReleaseBlock(Shared.PokedDestinations);
    Shared.PokedCount = 0;
    if (Shared.CurrentPhoneBook != nullptr) {
        ClosePhoneBook(Shared.CurrentPhoneBook);
        Shared.CurrentPhoneBook = nullptr;
    }
}

// USER's part in the life of a session: when the session ends every window,
// queued message, hook, menu, move and observation of it is forgotten, so the
// next session starts with an empty desktop.
#include "platform/session.h"
#include "user_internal.h"

namespace user {
namespace {

void endUserSession() {
    resetWindows();
    clearQueue();
    resetFocus();
    resetHooks();
    resetMenus();
    resetMoves();
    resetObservations();
}

const bool registered = (platform::addSessionEndHook(endUserSession), true);

} // namespace
} // namespace user

// Membership links: every membership is kept on both sides, in the group's
// link blocks (its persons) and in the person's (its groups), each side
// counted by its LinkCount. The operations below keep both sides in step.
// A record whose links no longer fit is moved to the end of the data file
// with more blocks; it keeps its ID and its ordinal.
#pragma once

#include "phonebook/phonebook_export.h"
#include "phonebook/store.h"
#include "win/types.h"

// The count that removes every link of the owner (the list is not read).
constexpr WORD AllLinks = 0xFFFF;

// The number of persons linked; 0 when one of them already is a member or
// is listed twice (then none is linked). IDs that name no person are
// passed over. 0 when there is no such group.
PHONEBOOK_EXPORT WORD AddGroupMembers(PhoneBookHandle* book, WORD groupId, WORD count,
                                      const WORD* personIds);
// The number of links removed.
PHONEBOOK_EXPORT WORD RemoveGroupMembers(PhoneBookHandle* book, WORD groupId, WORD count,
                                         const WORD* personIds);
// Without a buffer the member count; with one, the member IDs after the
// first `skip`, at most `maximum` of them, in slot order, and the member
// count less the part of `maximum` left unused. The buffer holds the
// smaller of `maximum` and the member count.
PHONEBOOK_EXPORT WORD ListGroupMembers(PhoneBookHandle* book, WORD groupId, WORD skip, WORD maximum,
                                       WORD* buffer);

PHONEBOOK_EXPORT WORD AddPersonGroups(PhoneBookHandle* book, WORD personId, WORD count,
                                      const WORD* groupIds);
PHONEBOOK_EXPORT WORD RemovePersonGroups(PhoneBookHandle* book, WORD personId, WORD count,
                                         const WORD* groupIds);
PHONEBOOK_EXPORT WORD ListPersonGroups(PhoneBookHandle* book, WORD personId, WORD skip,
                                       WORD maximum, WORD* buffer);

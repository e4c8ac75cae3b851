// The two lists of the group dialogs: the members of a group, and the
// persons that are not.
#pragma once

#include "win/types.h"

// The most members a group dialog lists or links at a time.
constexpr WORD MostListedMembers = 0x4000;

// Adds the group's members that can be read (display text, person ID as
// item data) to the list box, emptied first when `reset` is set. Without
// memory for the member IDs nothing is added.
void FillMemberList(HWND listBox, WORD groupId, BOOL reset);
// Deletes from `target` every line whose record is also a line of
// `source`. Lines are matched by their item data, the record's ID: two
// persons with the same display text are still two persons.
void RemoveMatchingLines(HWND target, HWND source);
// Fills the Available list, emptied first, with every person of the
// current phonebook that is not a line of the Members list: as
// FillPersonList and then RemoveMatchingLines leave it, without adding
// the members' lines only to delete them again.
void FillAvailableList(HWND available, HWND members);

// The number of selected lines of a multiple-selection list box.
WORD SelectedLineCount(HWND listBox);
// The indexes of the selected lines, at most MostListedMembers of them, in
// a new block with room for `selected` that the caller releases
// (ReleaseBlock); `fetched` is how many it holds. Null when no block can
// be had.
WORD* FetchSelectedLines(HWND listBox, WORD selected, WORD& fetched);
// Replaces each line index in `lines` by that line's item data.
void LinesToIds(HWND listBox, WORD* lines, WORD count);

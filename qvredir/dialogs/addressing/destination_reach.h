// Whether the entries selected in the destination list give a job anybody
// to send to, as the dispatch will find them (expand_destinations.h): a
// person that can be read from the current phonebook, or a group with a
// member that can be read. A group without members and a person removed
// by another program since the list was filled give nobody. Where no
// phonebook is open (another program released the job meanwhile), the
// entries are looked up, as the dispatch does, in the phonebook that the
// settings name; when that does not open either, they give nobody.
#pragma once

#include "win/types.h"

// TRUE as soon as one selected entry gives a recipient.
BOOL SelectedEntriesReachSomebody(HWND list);

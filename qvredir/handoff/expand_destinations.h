// Phonebook recipients of a job: the IDs waiting in DestinationList are
// read from the current phonebook at dispatch and written into the job.
#pragma once

// Step of the dispatch for a waiting DestinationList: writes its
// recipients and releases the list, and closes the current phonebook. A
// list registered by another program meets no open phonebook; the current
// phonebook of the settings is opened for it. Does nothing without a list.
void WriteDestinationList();

// Writes one recipient per person of DestinationList and per member of each
// of its groups, in list order, from CurrentPhoneBook (which must be open),
// and records the first one written as "LastDestination".
void ExpandDestinations();

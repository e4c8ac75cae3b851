// The recipients chosen in the addressing dialog, made ready for the job.
#pragma once

#include "win/types.h"

// Called by Fax Document after the job's own commands are queued: the
// selected entries of the destination list become DestinationList (one
// word per entry: its ID, and 1 in the high half for a group), and a
// recipient typed into the entry fields (ManualEntry) with a fax number
// is queued in EmbedBuffer as name, dial string and end of recipient, its
// name in the OEM character set as every name in a job. A single selected
// entry that the user typed over is not sent. Shows the hourglass while
// it works.
void CollectDestinations(HWND faxDialog);

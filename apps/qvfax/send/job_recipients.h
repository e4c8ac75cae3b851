// The recipients that a job addressed on the command line will carry,
// worked out before anything is written: the typed and poked ones, the
// persons of --id and the members of --group in the current phonebook, and
// any that the --commands text holds.
#pragma once

#include "qvfax/host/host.h"
#include "qvfax/send/send_addressing.h"

namespace qvfax {

// Warns about each --id or --group that names nobody. Refuses a job with
// no recipient, or with one whose dial string would be empty (UserError,
// nothing written), unless `force` is set: then it only warns.
void checkRecipients(Host& host, const JobAddressing& addressing, bool force);

} // namespace qvfax

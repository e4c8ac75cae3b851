// The list of fax queues that the Preferences dialog offers: every print
// queue of every attached file server, as "SERVER/QUEUE".
#pragma once

#include "win/types.h"

// Fills the combo box with the print queues of each attached server in
// connection order, each server's in the order its bindery gives them.
// Each server is asked by making its connection the preferred one, which
// stays so afterwards: the last server scanned is the preferred one.
void FillFaxQueueList(HWND comboBox);

// Selects the item whose text equals `queue` without regard to case (the
// last such item); with none, nothing is selected.
void SelectFaxQueue(HWND comboBox, LPCSTR queue);

// The lists of persons and groups that every dialog of the library shows,
// and the small operations on them that the dialogs share.
//
// The convention of every such list: an entry's item data is the record's
// ID; a person shows its display text (FormatEntryName); a group shows its
// name in square brackets in list boxes and plain in combo boxes, so a
// list box entry is a group exactly when its text begins with "[".
#pragma once

#include "win/types.h"

// Adds a line to a list box (sorted into place) with the record's ID as
// its item data; the line's index, or LB_ERR when it was not added.
LRESULT AddListEntry(HWND listBox, LPCSTR text, WORD id);
// Adds every person of the current phonebook that can be read, by
// ordinal, to the list box (emptied first when `reset` is set).
void FillPersonList(HWND listBox, BOOL reset);
// As FillPersonList, leaving out the persons whose IDs are among the
// `count` IDs of `excluded` (sorted): the list ends as FillPersonList and
// then deleting those persons' lines would leave it.
void FillPersonListExcept(HWND listBox, BOOL reset, const WORD* excluded, WORD count);
// Adds every named group of the current phonebook that can be read: "[%s]"
// to a list box when `isListBox` is set, else the plain name to a combo box.
void FillGroupList(HWND control, BOOL reset, BOOL isListBox);
// Opens the current phonebook anew (owner: the list's dialog) and fills the
// destination list with its persons and groups; the caret goes to the
// entry of the "LastDestination" setting, or to entry 0 when there is none.
// Nothing is selected, so no entry is shown (ShownEntryIndex -1). When the
// phonebook does not open the list keeps what it held.
void ReloadDestinationList(HWND listBox);
// Selects the destination list entry that a child dialog made or picked
// as the only selected entry, and shows it as though the user had selected
// it: the entry whose item data is NewEntryId, when that is not 0 (persons
// may share a text); else the one whose text is NewEntryName (letter case
// aside; entry 0 is looked at last). Nothing happens when no entry is
// named that way or none matches.
void SelectNewEntry(HWND faxDialog);
// The index of the first selected entry of a multiple-selection list box;
// the number of entries when none is selected.
INT FirstSelectedIndex(HWND listBox);
// Gives an Edit button the caption UpdateCaption (update set) or
// EditCaption; a button that already reads as Edit is left alone.
void SetEditButtonMode(HWND button, BOOL update);

// The library's resources: the string table, then the dialog templates,
// menus and icons, each of which is defined in a file of its own.
#include "dialogs/schedule_cover/schedule_dialog_ids.h"
#include "qvredir/string_ids.h"
#include "resources/module_resources.h"

// clang-format off
const ModuleResource ResourceTable[] = {
    {RT_STRING, nullptr, IDS_SETTINGS_SECTION, "QVRedir"},
    {RT_STRING, nullptr, IDS_SETTINGS_FILE, "quovel.ini"},
    {RT_STRING, nullptr, IDS_CANT_OPEN_PHONEBOOK,
     "Can't open phonebook!\nCheck the [QVRedir] section of Quovel.ini!\nPath=SERVER/VOLUME:PATH"},
    {RT_STRING, nullptr, IDS_PHONEBOOK_FILTER, "Phonebook Files(*.PBF)|*.PBF|"},
    {RT_STRING, nullptr, IDS_EDIT_CAPTION, "&Edit"},
    {RT_STRING, nullptr, IDS_UPDATE_CAPTION, "&Update"},
    {RT_STRING, nullptr, IDS_MENU_PREFERENCES, "&Preferences..."},
    {RT_STRING, nullptr, IDS_MENU_HELP, "&Help..."},
    {RT_STRING, nullptr, IDS_MENU_ABOUT, "&About..."},
    {RT_STRING, nullptr, IDS_WELCOME_TEXT,
     "Welcome to the Quovel Vudododava.\nIn order to insure error free operation,\n"
     "verify that your preferred fax queue\nis correct."},
    {RT_STRING, nullptr, IDS_WELCOME_CAPTION, "Welcome"},
    {RT_STRING, nullptr, IDS_CREATE_GROUP_QUESTION, "Create New Group?"},
    {RT_STRING, nullptr, IDS_NEW_GROUP_CAPTION, "New Group"},
    {RT_STRING, nullptr, IDS_NEEDS_FAX_NUMBER, "Needs a fax number in order to be defined."},
    {RT_STRING, nullptr, IDS_GROUP_EXISTS, "Group already exists, please select different name."},
    {RT_STRING, nullptr, IDS_REMOVE_GROUP_QUESTION, "Do you want to remove the Group?"},
    {RT_STRING, nullptr, IDS_NO_SYSTEM_DIRECTORY_EXIT,
     "A system phone directory was not installed for user, exit Vudododava and retry or report "
     "to System Administrator."},
    {RT_STRING, nullptr, IDS_NO_SYSTEM_DIRECTORY_SELECT,
     "A system phone directory was not installed for user, please select a System phone "
     "directory."},
    {RT_STRING, nullptr, IDS_SELECT_PERSONAL_DIRECTORY, "Select a Personal phone directory."},
    {RT_STRING, nullptr, IDS_KIND_GENERAL, "General"},
    {RT_STRING, nullptr, IDS_KIND_PERSONAL, "Personal"},
    {RT_STRING, nullptr, IDS_KIND_SYSTEM, "System"},
    {RT_STRING, nullptr, IDS_EDITOR_EDIT_CAPTION, "E&dit"},
    {RT_STRING, nullptr, IDS_EDITOR_UPDATE_CAPTION, "Up&date"},
    {RT_STRING, nullptr, IDS_NO_DESTINATION,
     "Select a destination in the list, or type a fax number."},
    {RT_STRING, nullptr, IDS_CHARACTER_NOT_KEPT,
     "The character \"%s\" cannot be kept: the OEM character set of faxes and phonebooks "
     "lacks it. Replace it, then try again."},
    {RT_ICON, nullptr, QvredirIconId, &QvredirIcon},
    {RT_DIALOG, "FAXDLG", 0, &FaxDialogTemplate},
    {RT_DIALOG, "SCHEDULEDLG", 0, &ScheduleDialogTemplate},
    {RT_DIALOG, "COVERDLG", 0, &CoverDialogTemplate},
    {RT_MENU, nullptr, CoverMenuId, &CoverMenu},
    {RT_DIALOG, "PREFERENCESDLG", 0, &PreferencesDialogTemplate},
    {RT_DIALOG, "ABOUTDLG", 0, &AboutDialogTemplate},
    {RT_DIALOG, "PHONEBOOKDLG", 0, &PhoneBookDialogTemplate},
    {RT_DIALOG, "ADDDLG", 0, &AddDialogTemplate},
    {RT_DIALOG, "NEWGROUPDLG", 0, &NewGroupDialogTemplate},
    {RT_DIALOG, "GROUPDLG", 0, &GroupDialogTemplate},
};
// clang-format on
const std::size_t ResourceTableCount = sizeof ResourceTable / sizeof ResourceTable[0];

// Who may change the system phonebook (the SysPhoneBook setting): the
// members of one NetWare group, as its GROUP_MEMBERS property lists them,
// asked of the network shell for the user logged in at the current
// connection. Every other phonebook may be changed by everyone. The
// library's dialogs and the host's phonebook tools apply the same right.
#pragma once

constexpr const char* PhoneBookEditorsGroup = "FAX_ADMIN";
constexpr const char* PhoneBookEditorsProperty = "GROUP_MEMBERS";

// COMMDLG: the common Open dialog over the DOS namespace. It lists the
// files of a directory that match the chosen file type, its
// subdirectories and the mapped drives, and returns the full DOS path of
// the chosen file.
#pragma once

#include "win/export.h"
#include "win/user.h"

using LPOFNHOOKPROC = UINT (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter; // pairs of description and pattern ("*.PBF;*.IDX"), ending in an empty text
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex; // 1 for the first pair; 0 counts as 1
    LPSTR lpstrFile;    // in: a name or empty; out: the full path
    DWORD nMaxFile;
    LPSTR lpstrFileTitle; // out: the file name alone, when not null
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle; // null: "Open"
    DWORD Flags;
    UINT nFileOffset;
    UINT nFileExtension;
    LPCSTR lpstrDefExt; // appended (after ".") to a name given without extension
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook; // with OFN_ENABLEHOOK: sees every message first
    LPCSTR lpTemplateName;
};

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// Controls of the Open dialog, for hook procedures.
constexpr INT IDC_FILE_READONLY = 1040;
constexpr INT IDC_FILE_DIRECTORY = 1088;
constexpr INT IDC_FILE_LIST = 1120;
constexpr INT IDC_DIRECTORY_LIST = 1121;
constexpr INT IDC_FILE_TYPES = 1136;
constexpr INT IDC_DRIVES = 1137;
constexpr INT IDC_FILE_NAME = 1152;

// Nonzero when a file was chosen; 0 on Cancel, or when the dialog cannot
// be shown or the file buffer is too small (then its first two bytes hold
// the size needed).
QVWIN_EXPORT BOOL GetOpenFileName(OPENFILENAME* request);

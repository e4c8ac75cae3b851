// A started workstation with the library loaded, and a fax printer driver
// stand-in that runs a job through the library and returns its bytes. The
// dialogs run on the batch desktop, as the host's commands do by default
// (message boxes told on stderr and answered with their default button).
#pragma once

#include <iostream>
#include <string>

#include <gtest/gtest.h>

#include "desktops/batch_desktop.h"
#include "phonebook/records.h"
#include "temp_workstation.h"
#include "win/types.h"

class LibraryTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a job on LPT1, calls FAXDISPATCH as the named driver with a
    // device record that leads to the job, closes the job and returns the
    // bytes that reached the port.
    std::string dispatchAs(const char* callerName, const char* jobName = "letter.txt");
    std::string dispatch() { return dispatchAs("QVPS"); }

    static PersonRecord person(const char* first, const char* last, const char* company,
                               const char* fax, const char* area = "", const char* country = "");

    TempWorkstation workstation;
    HINSTANCE library = 0;
    desktops::BatchDesktop batch{std::cerr};
};

// ESC written as "\e" in expectations, to keep them readable.
std::string commands(const std::string& text);

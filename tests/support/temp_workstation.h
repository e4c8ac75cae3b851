// A workstation home in a fresh scratch folder with a started session, for
// tests. The session ends, the faults are cleared, the clock follows the
// system again and the folder is removed when the object goes away.
#pragma once

#include <filesystem>
#include <string>

#include "scratch_folder.h"

class TempWorkstation {
  public:
    TempWorkstation();
    ~TempWorkstation();
    TempWorkstation(const TempWorkstation&) = delete;
    TempWorkstation& operator=(const TempWorkstation&) = delete;

    const std::filesystem::path& home() const { return folder_.path(); }
    // The host path of a path inside the home.
    std::filesystem::path path(const std::string& relative) const { return home() / relative; }
    // Writes a file inside the home (folders made as needed).
    void writeFile(const std::string& relative, const std::string& content) const;
    std::string readFile(const std::string& relative) const;

  private:
    ScratchFolder folder_{"test"};
};

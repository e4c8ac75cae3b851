// The fax printer driver's part of a job, as the host plays it: it opens a
// spool job on the port, calls the library's job entry points with its own
// name and device record, and writes the document data behind the commands
// through the same channel the library uses.
//
// Two drivers exist: the PostScript fax driver, which names itself "QVPS"
// and keeps its spool job handle at byte 20 of its device record, and the
// Universal Printer Driver based one, whose writes go through the UNIDRV
// module's export of ordinal 300.
#pragma once

#include <array>
#include <string>

#include "unidrv/unidrv.h"
#include "win/types.h"

namespace qvfax {

enum class DriverKind { PostScript, Universal };

class FaxDriver {
  public:
    // output: "LPTn:" or the DOS path of a file to print to.
    FaxDriver(DriverKind kind, std::string output);
    ~FaxDriver();
    FaxDriver(const FaxDriver&) = delete;
    FaxDriver& operator=(const FaxDriver&) = delete;

    const char* callerName() const;
    LPVOID device();

    // Opens the spool job. Throws UserError when the port cannot be opened.
    void openJob(const std::string& jobName);
    void writeDocument(const std::string& bytes);
    // Closes the job, which then goes where the port leads.
    void closeJob();
    // Throws the job away.
    void discardJob();

  private:
    void setJob(HPJOB job);

    DriverKind kind_;
    std::string output_;
    HPJOB job_ = 0;
    std::array<BYTE, 64> postScriptDevice_{};
    UnidrvDevice universalDevice_{};
};

} // namespace qvfax

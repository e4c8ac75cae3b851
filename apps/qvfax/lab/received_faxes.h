// The faxes the lab's receiving modem took: HylaFAX keeps each in the
// spool's recvq/ as a TIFF (faxNNNNNNNNN.tif, one image a page, the
// sender's fax ID as the first line of its ImageDescription) and logs
// "RECV" with the file's name in log/xferfaxlog once the call is over. A
// fax that has arrived is kept in the lab's folder as that TIFF and as one
// PNG picture a page (faxNNNNNNNNN-1.png ...), for a person to look at.
// A fax page's dots are twice as high as wide at normal resolution (98
// lines an inch): each row is drawn twice in the picture there, so that
// the picture shows the page in its proportions.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qvfax::lab {

struct ReceivedFax {
    std::filesystem::path tiff;
    int pages = 0;
    std::string senderId;
    std::vector<std::filesystem::path> pictures; // one PNG a page
};

struct ReceivedFaxes {
    std::vector<ReceivedFax> kept; // by name
    // Each fax that arrived but cannot be kept or read, and why; it is
    // tried again the next time.
    std::vector<std::string> problems;
};

// Keeps every fax that has arrived in the spool and is not yet in the
// folder there, then lists the folder's faxes. Throws LabError when the
// folder cannot be made or listed.
ReceivedFaxes collectReceivedFaxes(const std::filesystem::path& spool,
                                   const std::filesystem::path& folder);

// A fax's pages and sender, read from its TIFF. Throws LabError.
ReceivedFax readReceivedFax(const std::filesystem::path& tiff);

// Draws each page of the TIFF as a PNG picture in the folder, named after
// the TIFF (NAME-1.png ...); returns them. Throws LabError.
std::vector<std::filesystem::path> writePagePictures(const std::filesystem::path& tiff,
                                                     const std::filesystem::path& folder);

} // namespace qvfax::lab

// The UNIDRV module loaded as a printer driver loads it (its file beside
// the program), and its write of ordinal 300 into a device's spool job.
#include <string>

#include <gtest/gtest.h>

#include "temp_workstation.h"
#include "unidrv/unidrv.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace {

class UnidrvWriteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        unidrv = LoadLibrary("UNIDRV");
        ASSERT_GE(unidrv, 32);
        write = reinterpret_cast<UnidrvWriteProc>(
            GetProcAddress(unidrv, MAKEINTRESOURCE(UNIDRV_WRITE_ORDINAL)));
        ASSERT_NE(write, nullptr);
    }
    void TearDown() override { FreeLibrary(unidrv); }

    TempWorkstation workstation;
    HINSTANCE unidrv = 0;
    UnidrvWriteProc write = nullptr;
};

TEST_F(UnidrvWriteTest, WritesIntoTheJobOfTheDevice) {
    UnidrvDevice device{{'U', 'N', 'I', 'D'}, OpenJob("LPT1:", "fax", 0)};
    ASSERT_GT(device.job, 0);
    const std::string commands = "\x1b[NACME\x1b[D5551234\x1b[R";
    EXPECT_EQ(write(&device, commands.data(), static_cast<WORD>(commands.size())),
              static_cast<INT>(commands.size()));
    EXPECT_EQ(write(&device, "page\0data", 9), 9);
    EXPECT_EQ(write(&device, "", 0), 0);
    EXPECT_EQ(CloseJob(device.job), 1);
    EXPECT_EQ(workstation.readFile("ports/LPT1/000001.prn"),
              commands + std::string("page\0data", 9));
}

TEST_F(UnidrvWriteTest, LargeWriteArrivesWhole) {
    UnidrvDevice device{{'U', 'N', 'I', 'D'}, OpenJob("LPT2:", "fax", 0)};
    std::string data(40000, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<char>(i * 7);
    }
    EXPECT_EQ(write(&device, data.data(), static_cast<WORD>(data.size())), 32767);
    EXPECT_EQ(CloseJob(device.job), 1);
    EXPECT_EQ(workstation.readFile("ports/LPT2/000001.prn"), data);
}

TEST_F(UnidrvWriteTest, RefusesADeviceWithoutSignatureOrJob) {
    const HPJOB job = OpenJob("LPT1:", "fax", 0);
    UnidrvDevice unsigned_{{'U', 'N', 'I', 'X'}, job};
    EXPECT_EQ(write(&unsigned_, "abc", 3), -1);
    EXPECT_EQ(write(nullptr, "abc", 3), -1);
    UnidrvDevice closed{{'U', 'N', 'I', 'D'}, static_cast<HPJOB>(job + 1)};
    EXPECT_EQ(write(&closed, "abc", 3), -1);
    EXPECT_EQ(CloseJob(job), 1);
    EXPECT_EQ(workstation.readFile("ports/LPT1/000001.prn"), "") << "nothing was written";
}

} // namespace

// A private HylaFAX server for a test: faxq and hfaxd on a private spool
// in a scratch folder of the test's, on a free port of 127.0.0.1, without
// modems (a submitted job waits in the spool's sendq/ until its kill
// time). It starts in about a second and is stopped, with every process
// it started, when the object goes. Several run side by side: each has its
// own spool, port, lock folder and mount namespace.
//
// It needs root (where it has not, a test is skipped) and HylaFAX's server
// (hylafax-server, which ./test installs: without it the test fails).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "qvfax/lab/private_spool.h"
#include "scratch_folder.h"

class PrivateHylafaxServer {
  public:
    // Why a private server cannot run here ("" when it can); a test
    // skips with it.
    static std::string unavailableReason();

    // Makes and starts the server. Throws std::runtime_error when it
    // cannot start.
    PrivateHylafaxServer();
    ~PrivateHylafaxServer();
    PrivateHylafaxServer(const PrivateHylafaxServer&) = delete;
    PrivateHylafaxServer& operator=(const PrivateHylafaxServer&) = delete;

    std::uint16_t port() const { return port_; }
    const qvfax::lab::PrivateSpool& spool() const { return spool_; }

    // The first line hfaxd sends on a new connection ("220 ... ready."),
    // without its line end; "" when it sends none within 5 seconds.
    std::string greeting() const;

  private:
    ScratchFolder scratch_;
    qvfax::lab::PrivateSpool spool_;
    std::uint16_t port_ = 0;
};

// A test with a private server of its own, started before the test and
// stopped after it; the test is skipped, saying why, where none can run.
class PrivateHylafaxTest : public testing::Test {
  protected:
    void SetUp() override;
    PrivateHylafaxServer& server() { return *server_; }

  private:
    std::optional<PrivateHylafaxServer> server_;
};

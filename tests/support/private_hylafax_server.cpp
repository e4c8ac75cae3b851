// A private HylaFAX server for a test (see private_hylafax_server.h).
#include "private_hylafax_server.h"

#include <arpa/inet.h>
#include <iostream>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

#include "qvfax/lab/machine_requirements.h"

std::string PrivateHylafaxServer::unavailableReason() {
    return ::geteuid() == 0 ? "" : "a private HylaFAX server needs root";
}

PrivateHylafaxServer::PrivateHylafaxServer() : scratch_("hylafax"), spool_(scratch_.path()) {
    try {
        qvfax::lab::requireMachine(qvfax::lab::PrivateSpool::requirements());
        spool_.create();
        spool_.start();
    } catch (const qvfax::lab::LabError& error) {
        throw std::runtime_error(error.what());
    }
    port_ = spool_.port();
}

PrivateHylafaxServer::~PrivateHylafaxServer() {
    try {
        spool_.stop();
    } catch (const qvfax::lab::LabError& error) {
        std::cerr << "warning: the private HylaFAX server did not stop: " << error.what() << "\n";
    }
}

std::string PrivateHylafaxServer::greeting() const {
    const int connection = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port_);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string line;
    if (connection >= 0 &&
        ::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        pollfd readable{connection, POLLIN, 0};
        char c = 0;
        while (line.find("\r\n") == std::string::npos && ::poll(&readable, 1, 5000) == 1 &&
               ::read(connection, &c, 1) == 1) {
            line += c;
        }
    }
    if (connection >= 0) {
        ::close(connection);
    }
    const std::size_t end = line.find("\r\n");
    return end == std::string::npos ? "" : line.substr(0, end);
}

void PrivateHylafaxTest::SetUp() {
    if (const std::string reason = PrivateHylafaxServer::unavailableReason(); !reason.empty()) {
        GTEST_SKIP() << reason;
    }
    server_.emplace();
}

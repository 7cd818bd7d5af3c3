#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "support/ChildProcess.h"

namespace test {

// A pyftpdlib FTP server (/usr/bin/python3) on 127.0.0.1 and a free port,
// serving a folder to the user "lark" (password "secret", every permission)
// and, read-only, to anonymous users. Passive data ports are chosen by the
// kernel. The constructor returns once the port accepts connections and
// throws std::runtime_error when it does not.
class FtpServer {
public:
    explicit FtpServer(std::filesystem::path root);
    FtpServer(const FtpServer &) = delete;
    FtpServer &operator=(const FtpServer &) = delete;

    uint16_t port() const { return port_; }
    std::string url(std::string_view path) const;          // "ftp://127.0.0.1:<port>" + path
    std::string urlWithUser(std::string_view path) const;  // "ftp://lark:secret@127.0.0.1:<port>" + path
    const std::filesystem::path &root() const { return root_; }

private:
    std::filesystem::path root_;
    ChildProcess process_;
    uint16_t port_ = 0;
};

}  // namespace test

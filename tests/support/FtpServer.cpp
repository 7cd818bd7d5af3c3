#include "support/FtpServer.h"

#include <charconv>
#include <stdexcept>

#include "support/FreePort.h"

namespace test {

namespace {

constexpr const char *kPython = "/usr/bin/python3";
constexpr auto kStartTimeout = std::chrono::seconds(10);

// Binds port 0, prints the port the kernel chose, then serves the folder given as its argument.
constexpr const char *kScript = R"(
import logging
import sys
logging.basicConfig(level=logging.WARNING)
logging.getLogger("pyftpdlib").setLevel(logging.WARNING)
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
authorizer = DummyAuthorizer()
authorizer.add_user("lark", "secret", sys.argv[1], perm="elradfmwMT")
authorizer.add_anonymous(sys.argv[1])
FTPHandler.authorizer = authorizer
FTPHandler.auth_failed_timeout = 0  # answer failed logins at once
server = FTPServer(("127.0.0.1", 0), FTPHandler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
)";

}  // namespace

FtpServer::FtpServer(std::filesystem::path root)
    : root_(std::filesystem::absolute(root)),
      process_({kPython, "-c", kScript, root_.string()}, {.pipeStdout = true, .outputFile = {}}) {
    const std::optional<std::string> line = process_.readLine(kStartTimeout);
    if (!line) throw std::runtime_error("pyftpdlib did not report its port");
    const auto [rest, error] = std::from_chars(line->data(), line->data() + line->size(), port_);
    if (error != std::errc() || port_ == 0) throw std::runtime_error("pyftpdlib reported no port: " + *line);
    if (!waitUntilAccepting(port_, kStartTimeout, [this] { return process_.running(); })) {
        throw std::runtime_error("pyftpdlib does not accept connections on port " + std::to_string(port_));
    }
}

std::string FtpServer::url(std::string_view path) const {
    return "ftp://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::string FtpServer::urlWithUser(std::string_view path) const {
    return "ftp://lark:secret@127.0.0.1:" + std::to_string(port_) + std::string(path);
}

}  // namespace test

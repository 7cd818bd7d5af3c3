// The servers that network tests talk to, checked with plain sockets.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <fstream>
#include <memory>
#include <optional>

#include "support/ChildProcess.h"
#include "support/FreePort.h"
#include "support/FtpServer.h"
#include "support/NginxServer.h"
#include "support/ScriptedHttpServer.h"
#include "support/TempDir.h"
#include "support/UniqueFd.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

bool sendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Reads a byte at a time until done() holds or the peer closes (the bytes so
// far), or the timeout passes first (nothing).
template <typename Done>
std::optional<std::string> receiveUntil(int fd, Done done, std::chrono::milliseconds timeout = 5s) {
    const auto deadline = Clock::now() + timeout;
    std::string bytes;
    while (!done(bytes)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd ready{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
        char byte;
        if (recv(fd, &byte, 1, 0) <= 0) break;
        bytes += byte;
    }
    return bytes;
}

std::optional<std::string> receiveToEnd(int fd, std::chrono::milliseconds timeout = 5s) {
    const auto never = [](const std::string &) { return false; };
    return receiveUntil(fd, never, timeout);
}

std::optional<std::string> receiveBytes(int fd, size_t count) {
    return receiveUntil(fd, [count](const std::string &bytes) { return bytes.size() >= count; });
}

std::optional<std::string> receiveLine(int fd) {
    return receiveUntil(fd, [](const std::string &bytes) { return bytes.ends_with("\r\n"); });
}

test::UniqueFd connectTo(uint16_t port) {
    test::UniqueFd socket = test::connectToLocalPort(port);
    EXPECT_TRUE(socket) << "nothing accepts on port " << port;
    return socket;
}

void writeFile(const std::filesystem::path &path, std::string_view content) {
    std::ofstream(path, std::ios::binary) << content;
}

TEST(TestServersScriptedHttpTest, RecordsTheExactRequestAndPlaysTheScriptedAnswer) {
    test::ScriptedHttpServer server;
    const std::string answer = test::httpResponse(200, "OK", "hello", {"Content-Type: text/plain"});
    EXPECT_EQ(answer, "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n\r\nhello");
    server.answer(answer);
    EXPECT_EQ(server.url("/a?b"), "http://127.0.0.1:" + std::to_string(server.port()) + "/a?b");

    const std::string request = "POST /form HTTP/1.1\r\nHost: x\r\ncontent-LENGTH: 8\r\n\r\nab\r\n\r\ncd";
    test::UniqueFd client = connectTo(server.port());
    ASSERT_TRUE(sendAll(client.get(), request.substr(0, 20)));
    std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(sendAll(client.get(), request.substr(20)));

    EXPECT_EQ(receiveToEnd(client.get()), answer);
    ASSERT_TRUE(server.waitForRequests(1, 5s));
    EXPECT_EQ(server.requests(), std::vector<std::string>{request});
    EXPECT_EQ(server.connections(), 1u);
}

TEST(TestServersScriptedHttpTest, KeepAliveReadsTheNextRequestAndAnUnscriptedOneGets500) {
    test::ScriptedHttpServer server;
    const std::string first = test::httpResponse(200, "OK", "one");
    server.answerKeepAlive(first);

    test::UniqueFd client = connectTo(server.port());
    ASSERT_TRUE(sendAll(client.get(), "GET /1 HTTP/1.1\r\n\r\n"));
    EXPECT_EQ(receiveBytes(client.get(), first.size()), first);
    ASSERT_TRUE(sendAll(client.get(), "GET /2 HTTP/1.1\r\n\r\n"));
    EXPECT_EQ(receiveToEnd(client.get()), "HTTP/1.0 500 No script\r\nContent-Length: 0\r\n\r\n");

    EXPECT_EQ(server.requests(), (std::vector<std::string>{"GET /1 HTTP/1.1\r\n\r\n", "GET /2 HTTP/1.1\r\n\r\n"}));
    EXPECT_EQ(server.connections(), 1u);
}

TEST(TestServersScriptedHttpTest, TrickleSendsOneByteAfterAnother) {
    test::ScriptedHttpServer server;
    server.trickle("abc", 60ms);
    test::UniqueFd client = connectTo(server.port());
    ASSERT_TRUE(sendAll(client.get(), "GET / HTTP/1.0\r\n\r\n"));
    const auto start = Clock::now();
    EXPECT_EQ(receiveBytes(client.get(), 1), "a");
    EXPECT_EQ(receiveToEnd(client.get()), "bc");
    EXPECT_GE(Clock::now() - start, 100ms);
}

TEST(TestServersScriptedHttpTest, EndingTheServerReleasesHeldConnectionsAtOnce) {
    auto server = std::make_unique<test::ScriptedHttpServer>();
    server->silent();
    server->answerThenHang("HTTP/1.0 200 OK\r\n");
    test::UniqueFd quitter = connectTo(server->port());
    quitter.reset();
    test::UniqueFd silent = connectTo(server->port());
    ASSERT_TRUE(sendAll(silent.get(), "GET /silent HTTP/1.0\r\n\r\n"));
    ASSERT_TRUE(server->waitForRequests(1, 5s));
    test::UniqueFd hanging = connectTo(server->port());
    ASSERT_TRUE(sendAll(hanging.get(), "GET /hang HTTP/1.0\r\n\r\n"));
    EXPECT_EQ(receiveBytes(hanging.get(), 17), "HTTP/1.0 200 OK\r\n");
    EXPECT_EQ(receiveToEnd(silent.get(), 200ms), std::nullopt) << "a silent connection stays open";
    EXPECT_EQ(server->connections(), 3u);

    const auto start = Clock::now();
    server.reset();
    EXPECT_LT(Clock::now() - start, 1s);
    EXPECT_EQ(receiveToEnd(silent.get(), 1s), "");
    EXPECT_EQ(receiveToEnd(hanging.get(), 1s), "");
}

TEST(TestServersNginxTest, ServesAFileLogsTheRequestAndStopsWithTheObject) {
    test::TempDir root;
    writeFile(root.path() / "page.html", "<p>hi</p>");
    auto nginx = std::make_unique<test::NginxServer>(root.path());
    const uint16_t port = nginx->port();
    EXPECT_EQ(nginx->url("/page.html"), "http://127.0.0.1:" + std::to_string(port) + "/page.html");
    EXPECT_EQ(nginx->root(), root.path());

    test::UniqueFd client = connectTo(port);
    ASSERT_TRUE(sendAll(client.get(), "GET /page.html HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n"));
    const std::string response = receiveToEnd(client.get()).value_or("");
    EXPECT_TRUE(response.starts_with("HTTP/1.1 200 OK\r\n")) << response;
    EXPECT_NE(response.find("Content-Type: text/html\r\n"), std::string::npos) << response;
    EXPECT_TRUE(response.ends_with("\r\n\r\n<p>hi</p>")) << response;

    ASSERT_TRUE(nginx->waitForAccessLog(1, 5s));
    EXPECT_EQ(nginx->accessLog(), std::vector<std::string>{"GET /page.html HTTP/1.0 200 9"});

    nginx.reset();
    EXPECT_FALSE(test::connectToLocalPort(port)) << "nginx still listens after its object ended";
}

TEST(TestServersNginxTest, OptionsReachTheConfiguration) {
    test::TempDir root;
    std::filesystem::create_directory(root.path() / "dir");
    writeFile(root.path() / "dir" / "listed.txt", "x");
    test::NginxServer::Options options;
    options.autoindex = true;
    options.extraServerConfig = "location = /teapot { return 418; }";
    options.workers = 2;
    test::NginxServer nginx(root.path(), options);

    test::UniqueFd listing = connectTo(nginx.port());
    ASSERT_TRUE(sendAll(listing.get(), "GET /dir/ HTTP/1.0\r\n\r\n"));
    const std::string response = receiveToEnd(listing.get()).value_or("");
    EXPECT_TRUE(response.starts_with("HTTP/1.1 200 OK\r\n")) << response;
    EXPECT_NE(response.find("listed.txt"), std::string::npos) << response;

    test::UniqueFd teapot = connectTo(nginx.port());
    ASSERT_TRUE(sendAll(teapot.get(), "GET /teapot HTTP/1.0\r\n\r\n"));
    EXPECT_TRUE(receiveToEnd(teapot.get()).value_or("").starts_with("HTTP/1.1 418 ")) << nginx.errorLog();
}

TEST(TestServersNginxTest, ABadConfigurationThrowsWithNginxsMessage) {
    test::TempDir root;
    test::NginxServer::Options options;
    options.extraServerConfig = "no_such_directive on;";
    try {
        test::NginxServer nginx(root.path(), options);
        ADD_FAILURE() << "nginx started with an unknown directive";
    } catch (const std::runtime_error &error) {
        EXPECT_NE(std::string(error.what()).find("no_such_directive"), std::string::npos) << error.what();
    }
}

TEST(TestServersNginxTest, TlsListensWithItsOwnCertificate) {
    test::TempDir root;
    test::NginxServer::Options options;
    options.tls = true;
    options.commonName = "lark.test";
    test::NginxServer nginx(root.path(), options);
    EXPECT_EQ(nginx.url("/"), "https://127.0.0.1:" + std::to_string(nginx.port()) + "/");
    ASSERT_TRUE(std::filesystem::exists(nginx.certificatePath()));

    // Plain HTTP on the port gets nginx's answer for a TLS port.
    test::UniqueFd client = connectTo(nginx.port());
    ASSERT_TRUE(sendAll(client.get(), "GET / HTTP/1.0\r\n\r\n"));
    const std::string response = receiveToEnd(client.get()).value_or("");
    EXPECT_NE(response.find("The plain HTTP request was sent to HTTPS port"), std::string::npos) << response;

    test::ChildProcess subject({"/usr/bin/openssl", "x509", "-noout", "-subject", "-in", nginx.certificatePath()},
                               {.pipeStdout = true, .outputFile = {}});
    EXPECT_EQ(subject.readLine(10s), "subject=CN = lark.test");
}

TEST(TestServersFtpTest, GreetsAndLogsTheUserIn) {
    test::TempDir root;
    test::FtpServer ftp(root.path());
    EXPECT_EQ(ftp.url("/a.txt"), "ftp://127.0.0.1:" + std::to_string(ftp.port()) + "/a.txt");
    EXPECT_EQ(ftp.urlWithUser("/a.txt"), "ftp://lark:secret@127.0.0.1:" + std::to_string(ftp.port()) + "/a.txt");

    test::UniqueFd client = connectTo(ftp.port());
    EXPECT_TRUE(receiveLine(client.get()).value_or("").starts_with("220"));
    ASSERT_TRUE(sendAll(client.get(), "USER lark\r\n"));
    EXPECT_TRUE(receiveLine(client.get()).value_or("").starts_with("331"));
    ASSERT_TRUE(sendAll(client.get(), "PASS secret\r\n"));
    EXPECT_TRUE(receiveLine(client.get()).value_or("").starts_with("230"));
}

TEST(TestServersChildProcessTest, ReadsOutputAndKillsWhatIgnoresTerm) {
    EXPECT_THROW(test::ChildProcess({"/nonexistent/program"}), std::runtime_error);

    test::ChildProcess child({"/bin/sh", "-c", "trap '' TERM; echo ready; exec sleep 60"},
                             {.pipeStdout = true, .outputFile = {}});
    EXPECT_EQ(child.readLine(5s), "ready");
    EXPECT_TRUE(child.running());
    const auto start = Clock::now();
    child.stop(200ms);
    EXPECT_LT(Clock::now() - start, 2s);
    EXPECT_FALSE(child.running());
    EXPECT_EQ(child.waitForExit(0ms), 128 + SIGKILL);
}

}  // namespace

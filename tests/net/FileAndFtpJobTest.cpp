#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include "net/FileJob.h"
#include "net/FtpJob.h"
#include "net/HttpDate.h"
#include "net/ProxyUrlJob.h"
#include "support/FtpServer.h"
#include "support/JobRunner.h"
#include "support/ScriptedHttpServer.h"
#include "support/TempDir.h"
#include "sys/ErrorText.h"
#include "sys/InternetErrors.h"

namespace {

using namespace std::chrono_literals;

std::string bodyText(const eng::DownloadRecord &record) { return record.body.text(); }

void writeFile(const std::filesystem::path &path, const std::string &bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string patterned(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 26);
    return bytes;
}

TEST(FileJobTest, ReadsSmallFilesInOnePieceAndLargerOnesInChunks) {
    test::TempDir dir;
    for (const size_t size : {size_t{307200}, size_t{307201}}) {
        const auto path = dir.path() / ("piece" + std::to_string(size) + ".html");
        writeFile(path, patterned(size));
        test::JobRunner runner;
        auto job = runner.make<eng::FileJob>("file://" + path.string());
        const auto &record = runner.run(*job);
        EXPECT_EQ(record.statusCode, 200u);
        EXPECT_EQ(record.statusText, "OK");
        EXPECT_EQ(record.server, "Localhost");
        EXPECT_EQ(record.contentType, "text/html");
        EXPECT_EQ(record.contentLength, size);
        EXPECT_EQ(bodyText(record), patterned(size));
        EXPECT_FALSE(record.networkError());

        struct stat status {};
        ASSERT_EQ(stat(path.c_str(), &status), 0);
        EXPECT_EQ(record.lastModified, eng::formatHttpTime(status.st_mtime, true));

        std::vector<uint32_t> chunks;
        for (const auto &report : runner.progress().reports())
            if (report.lastChunk != 0) chunks.push_back(report.lastChunk);
        if (size == 307200)
            EXPECT_EQ(chunks, (std::vector<uint32_t>{307200}));
        else
            EXPECT_EQ(chunks, (std::vector<uint32_t>{307200, 1}));
    }
}

TEST(FileJobTest, CapitalSchemeAndEscapesAreReadAndAMissingFileIsNotFound) {
    test::TempDir dir;
    writeFile(dir.path() / "with space.txt", "spaced");
    test::JobRunner runner;
    auto capital = runner.make<eng::FileJob>("FILE://" + dir.file("with%20space.txt"));
    EXPECT_EQ(bodyText(runner.run(*capital)), "spaced");

    auto missing = runner.make<eng::FileJob>("file://" + dir.file("nothing.html"));
    const auto &record = runner.run(*missing);
    EXPECT_EQ(record.statusCode, 404u);
    EXPECT_EQ(record.statusText, "Not found");
    EXPECT_EQ(record.errorCode.load(), static_cast<uint32_t>(ENOENT));
    EXPECT_FALSE(record.networkError());
    EXPECT_TRUE(record.failed());
}

// Only regular files are read: a device would never end, a FIFO would block
// the worker for good, a folder has no bytes. Each fails at once with the
// system's error, as a missing file does.
TEST(FileJobTest, DevicesFifosAndFoldersFailWithTheSystemsErrorWithoutBlocking) {
    test::TempDir dir;
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::string, int> refused[] = {
        {"/dev/zero", ENOTSUP}, {fifo, ENOTSUP}, {dir.path().string(), EISDIR}};
    test::JobRunner runner;
    for (const auto &[path, error] : refused) {
        auto job = runner.make<eng::FileJob>("file://" + path);
        const auto &record = runner.run(*job, 5s);
        EXPECT_EQ(record.statusCode, 404u) << path;
        EXPECT_EQ(record.errorCode.load(), static_cast<uint32_t>(error)) << path;
        EXPECT_EQ(eng::errorText(record.errorCode.load()), std::strerror(error)) << path;
        EXPECT_TRUE(record.body.empty()) << path;
        EXPECT_TRUE(record.failed()) << path;
    }
}

TEST(FileJobTest, AbortRaisesTheStopFlagAndTheJobPostsItsOwnEnd) {
    test::TempDir dir;
    writeFile(dir.path() / "a.txt", "x");
    test::JobRunner runner;
    auto job = runner.make<eng::FileJob>("file://" + dir.file("a.txt"));
    EXPECT_FALSE(job->abort(1));
    ASSERT_TRUE(job->start(runner.threads()));
    const auto done = runner.waitDone(5s);
    ASSERT_TRUE(done.has_value());
    EXPECT_EQ(done->wParam, 0u);
    EXPECT_EQ(job->record().aborted, 1u);
    EXPECT_TRUE(job->record().body.empty());  // stopped before the first piece
}

class FtpJobTest : public ::testing::Test {
protected:
    FtpJobTest() : server(root.path()) {
        writeFile(root.path() / "pub" / "data.bin", patterned(5000));
        writeFile(root.path() / "pub" / "sub dir" / "inner.txt", "inner");
        writeFile(root.path() / "pub" / "a&b.txt", "amp");
    }

    test::TempDir root;
    test::FtpServer server;
    test::JobRunner runner;
};

TEST_F(FtpJobTest, ReadsAFileWithTheLoginOfItsAddressOrAnonymously) {
    for (const auto &url : {server.urlWithUser("/pub/data.bin"), server.url("/pub/data.bin")}) {
        auto job = runner.make<eng::FtpJob>(url);
        const auto &record = runner.run(*job);
        EXPECT_EQ(record.errorCode.load(), 0u) << url;
        EXPECT_EQ(record.statusCode, 200u);
        EXPECT_EQ(record.statusText, "OK");
        EXPECT_EQ(record.contentLength, 5000u);
        EXPECT_EQ(bodyText(record), patterned(5000));
        EXPECT_FALSE(record.networkError());

        struct stat status {};
        ASSERT_EQ(stat((root.path() / "pub" / "data.bin").c_str(), &status), 0);
        EXPECT_EQ(record.lastModified, eng::formatHttpTime(status.st_mtime, false));
    }
}

TEST_F(FtpJobTest, AMissingFileIsNotFoundAndNoNetworkError) {
    auto job = runner.make<eng::FtpJob>(server.url("/pub/missing.bin"));
    const auto &record = runner.run(*job);
    EXPECT_EQ(record.statusCode, 404u);
    EXPECT_EQ(record.statusText, "Not Found");
    EXPECT_EQ(record.errorCode.load(), 0u);
    EXPECT_FALSE(record.networkError());
    EXPECT_TRUE(record.failed());
}

TEST_F(FtpJobTest, ADirectoryIsAnIndexPageOfItsEntries) {
    for (const auto &url : {server.url("/pub"), server.url("/pub/")}) {
        auto job = runner.make<eng::FtpJob>(url);
        const auto &record = runner.run(*job);
        EXPECT_EQ(record.statusCode, 200u) << url;
        EXPECT_EQ(record.contentType, "text/html");
        const std::string page = bodyText(record);
        EXPECT_NE(page.find("<base href=\"" + server.url("/pub/") + "\">"), std::string::npos) << page;
        EXPECT_NE(page.find("<a href=\"./data.bin\">data.bin</a>"), std::string::npos) << page;
        EXPECT_NE(page.find("<a href=\"./sub dir\">sub dir</a>"), std::string::npos) << page;
        EXPECT_NE(page.find("<a href=\"./a&amp;b.txt\">a&amp;b.txt</a>"), std::string::npos) << page;
    }
}

TEST_F(FtpJobTest, AWrongPasswordIsUnauthorizedAndAPromptCanMendIt) {
    const std::string url = "ftp://lark:wrong@127.0.0.1:" + std::to_string(server.port()) + "/pub/data.bin";
    auto refused = runner.make<eng::FtpJob>(url);
    const auto &first = runner.run(*refused);
    EXPECT_EQ(first.statusCode, 401u);
    EXPECT_EQ(first.errorCode.load(), eng::kErrLoginFailure);
    EXPECT_TRUE(first.failed());

    std::vector<uint32_t> retries;
    auto prompted = runner.make<eng::FtpJob>(
        url, [&retries](eng::DownloadRecord &record, uint32_t retry, const std::string &server, eng::PromptCancel &) {
            EXPECT_EQ(record.realm, "FTP");
            EXPECT_EQ(server, "127.0.0.1");
            retries.push_back(retry);
            record.userName = "lark";
            record.password = retry == 0 ? "still wrong" : "secret";
            return true;
        });
    const auto &second = runner.run(*prompted);
    EXPECT_EQ(retries, (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(second.statusCode, 200u);
    EXPECT_EQ(second.errorCode.load(), 0u);
    EXPECT_EQ(second.body.size(), 5000u);
}

TEST(ProxyUrlJobTest, FetchesAnFtpAddressFromTheProxyInHttp) {
    test::ScriptedHttpServer proxy;
    proxy.answer(test::httpResponse(200, "OK", "ftp through http", {"Content-Type: text/plain"}));
    test::JobRunner runner;
    auto job = runner.make<eng::ProxyUrlJob>("ftp://files.example.test/pub/readme.txt");
    job->record().proxy = "127.0.0.1:" + std::to_string(proxy.port());
    const auto &record = runner.run(*job);
    EXPECT_EQ(record.errorCode.load(), 0u);
    EXPECT_EQ(record.statusCode, 200u);
    EXPECT_EQ(bodyText(record), "ftp through http");
    const auto requests = proxy.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rfind("GET ftp://files.example.test/pub/readme.txt HTTP/1.0\r\n", 0), 0u) << requests[0];
    EXPECT_NE(requests[0].find("\r\nAccept: */*\r\nAccept-Encoding:;\r\n"), std::string::npos) << requests[0];
}

TEST(ProxyUrlJobTest, FollowsOnlyRedirectLocations) {
    test::ScriptedHttpServer proxy;
    proxy.answer(test::httpResponse(302, "Found", "", {"Location: other/file.txt"}));
    proxy.answer(test::httpResponse(200, "OK", "x", {"Location: other/file.txt"}));
    test::JobRunner runner;
    for (const char *expected : {"ftp://files.example.test/pub/other/file.txt", ""}) {
        auto job = runner.make<eng::ProxyUrlJob>("ftp://files.example.test/pub/readme.txt");
        job->record().proxy = "127.0.0.1:" + std::to_string(proxy.port());
        EXPECT_EQ(runner.run(*job).location, expected);
    }
}

}  // namespace

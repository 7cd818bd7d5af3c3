#include "net/AuthCache.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <filesystem>
#include <fstream>

#include "net/AuthSite.h"
#include "net/FtpJob.h"
#include "net/HttpJob.h"
#include "store/CAuthTable.h"
#include "support/CredentialsHost.h"
#include "support/FtpServer.h"
#include "support/JobRunner.h"
#include "support/ScriptedHttpServer.h"
#include "support/TableFixture.h"
#include "support/TempDir.h"
#include "sys/InternetErrors.h"

namespace {

using test::httpResponse;

const std::string kChallenge = "WWW-Authenticate: Basic realm=\"Staff\"";
const std::string kAliceHeader = "Authorization: Basic YWxpY2U6d29uZGVy\r\n";  // alice:wonder

std::string unauthorized(const std::string &challenge = kChallenge) {
    return httpResponse(401, "Unauthorized", "no", {challenge});
}

// Download jobs that ask the cache, which asks the test's UI host.
class AuthCacheTest : public ::testing::Test {
protected:
    std::shared_ptr<eng::HttpJob> job(const std::string &url) { return runner.make<eng::HttpJob>(url, prompt()); }
    // The job holds the cache it asks, as the engine's jobs do: an aborted
    // job's thread may still be writing its answer when the test has ended.
    eng::CredentialsPrompt prompt() {
        return [cache = cache](eng::DownloadRecord &record, uint32_t retry, const std::string &,
                               eng::PromptCancel &cancel) { return cache->ask(record, retry, cancel); };
    }
    static std::optional<test::TypedCredentials> alice(const test::AskedCredentials &) {
        return test::TypedCredentials{"alice", "wonder"};
    }

    std::shared_ptr<eng::AuthCache> cache = std::make_shared<eng::AuthCache>(&eng::promptCredentials);
    test::ScriptedHttpServer server;
    test::JobRunner runner;
};

TEST_F(AuthCacheTest, TwoDownloadsMeetingOneRealmShareOnePrompt) {
    server.answer(unauthorized());
    server.answer(unauthorized());
    server.answer(httpResponse(200, "OK", "one"));
    server.answer(httpResponse(200, "OK", "two"));
    // The prompt stays open until both downloads met the challenge: the
    // second queues behind it or finds its answer.
    test::CredentialsHost host([this](const test::AskedCredentials &asked) {
        server.waitForRequests(2, std::chrono::minutes(1));
        return alice(asked);
    });
    auto first = job(server.url("/a"));
    auto second = job(server.url("/b"));
    ASSERT_TRUE(first->start(runner.threads()));
    ASSERT_TRUE(second->start(runner.threads()));
    ASSERT_TRUE(runner.waitDone(std::chrono::minutes(1)));
    ASSERT_TRUE(runner.waitDone(std::chrono::minutes(1)));
    EXPECT_EQ(first->record().statusCode, 200u);
    EXPECT_EQ(second->record().statusCode, 200u);
    ASSERT_EQ(host.asked().size(), 1u);
    EXPECT_EQ(host.asked()[0].kind, ENG_PROMPT_SERVER);
    EXPECT_EQ(host.asked()[0].realm, "Staff");
    EXPECT_EQ(host.asked()[0].site, "http://127.0.0.1:" + std::to_string(server.port()));
    EXPECT_FALSE(host.asked()[0].userName);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_NE(requests[2].find(kAliceHeader), std::string::npos);
    EXPECT_NE(requests[3].find(kAliceHeader), std::string::npos);
}

TEST_F(AuthCacheTest, RejectedCredentialsAreAskedForAgainAtMostThreeTimes) {
    for (int i = 0; i < 5; ++i) server.answer(unauthorized());
    test::CredentialsHost host(&alice);
    auto download = job(server.url("/secret"));
    EXPECT_EQ(runner.run(*download).statusCode, 401u);
    EXPECT_EQ(host.asked().size(), 3u);
    EXPECT_EQ(server.requests().size(), 4u);
}

TEST_F(AuthCacheTest, ACancelledPromptEndsWithTheChallengeAndIsNeverStored) {
    server.answer(unauthorized());
    server.answer(unauthorized());
    test::CredentialsHost host([](const test::AskedCredentials &) { return std::nullopt; });
    auto download = job(server.url("/secret"));
    const auto &record = runner.run(*download);
    EXPECT_EQ(record.statusCode, 401u);
    EXPECT_TRUE(record.credentialsRefused);
    EXPECT_EQ(server.requests().size(), 1u);

    // A second download of the realm meets the refusal and asks again.
    auto again = job(server.url("/secret"));
    EXPECT_EQ(runner.run(*again).statusCode, 401u);
    EXPECT_EQ(host.asked().size(), 2u);

    test::TableFixture project;
    cache->save(project.tables->auth);
    EXPECT_EQ(project.tables->auth.count(), 0);
}

TEST_F(AuthCacheTest, AnAbortClosesTheOpenPromptAsCancel) {
    server.answer(unauthorized());
    test::CredentialsHost host({}, true);
    auto download = job(server.url("/secret"));
    ASSERT_TRUE(download->start(runner.threads()));
    ASSERT_TRUE(host.waitForPrompts(1));
    EXPECT_TRUE(download->abort(1));
    ASSERT_TRUE(host.waitUntilClosed());
    EXPECT_EQ(host.cancelled(), std::set<uint32_t>{host.asked()[0].id});
    EXPECT_EQ(download->record().errorCode.load(), eng::kErrOperationCancelled);
    EXPECT_EQ(server.requests().size(), 1u);
}

// Two servers name their realm alike: what is typed for one is never sent
// to the other.
TEST_F(AuthCacheTest, CredentialsGoOnlyToTheSiteTheyWereTypedFor) {
    test::ScriptedHttpServer other;
    server.answer(unauthorized());
    server.answer(httpResponse(200, "OK", "mine"));
    other.answer(unauthorized());
    other.answer(httpResponse(200, "OK", "theirs"));
    test::CredentialsHost host([&](const test::AskedCredentials &asked) {
        const bool first = asked.site.ends_with(":" + std::to_string(server.port()));
        return first ? alice(asked) : test::TypedCredentials{"bob", "builder"};
    });
    auto mine = job(server.url("/"));
    EXPECT_EQ(runner.run(*mine).statusCode, 200u);
    auto theirs = job(other.url("/"));
    EXPECT_EQ(runner.run(*theirs).statusCode, 200u);
    EXPECT_EQ(host.asked().size(), 2u);
    const auto requests = other.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].find("Authorization:"), std::string::npos);
    EXPECT_NE(requests[1].find("Authorization: Basic Ym9iOmJ1aWxkZXI=\r\n"), std::string::npos);  // bob:builder
    for (const std::string &request : requests) EXPECT_EQ(request.find("YWxpY2U6d29uZGVy"), std::string::npos);
}

TEST_F(AuthCacheTest, StoredCredentialsComeBackForTheirSiteOnly) {
    test::TableFixture project;
    server.answer(unauthorized());
    server.answer(httpResponse(200, "OK", "first"));
    {
        test::CredentialsHost host(&alice);
        auto download = job(server.url("/"));
        EXPECT_EQ(runner.run(*download).statusCode, 200u);
        cache->save(project.tables->auth);
    }
    const auto rows = project.tables->auth.all();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(eng::isStoredAuthKey(rows[0].realm));
    EXPECT_EQ(rows[0].realm, eng::storedAuthKey("http://127.0.0.1:" + std::to_string(server.port()), "Staff"));
    EXPECT_EQ(rows[0].userName, "alice");

    // The project is opened again: no prompt for the same site and realm.
    cache = std::make_shared<eng::AuthCache>(&eng::promptCredentials);
    cache->load(project.tables->auth);
    server.answer(unauthorized());
    server.answer(httpResponse(200, "OK", "again"));
    test::CredentialsHost host([](const test::AskedCredentials &) { return std::nullopt; });
    auto download = job(server.url("/"));
    EXPECT_EQ(runner.run(*download).statusCode, 200u);
    EXPECT_TRUE(host.asked().empty());
    EXPECT_NE(server.requests().back().find(kAliceHeader), std::string::npos);
}

// A row stored for a realm alone, by an older engine, is never sent by
// itself: it fills the prompt, which shows where the answer goes.
TEST_F(AuthCacheTest, ARealmOnlyRowOnlyFillsThePrompt) {
    test::TableFixture project;
    eng::AuthRow older{"Staff", "carol", "old"};
    project.tables->auth.add(older);
    cache->load(project.tables->auth);
    server.answer(unauthorized());
    test::CredentialsHost host([](const test::AskedCredentials &) { return std::nullopt; });
    auto download = job(server.url("/"));
    EXPECT_EQ(runner.run(*download).statusCode, 401u);
    ASSERT_EQ(host.asked().size(), 1u);
    EXPECT_EQ(host.asked()[0].userName, "carol");
    EXPECT_EQ(host.asked()[0].password, "old");
    EXPECT_EQ(server.requests().size(), 1u);
}

std::string md5Hex(const std::string &text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        static constexpr char kDigits[] = "0123456789abcdef";
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 15];
    }
    return hex;
}

std::string digestParameter(const std::string &request, const std::string &name) {
    const auto at = request.find(" " + name + "=\"");
    if (at == std::string::npos) return {};
    const auto start = at + name.size() + 3;
    return request.substr(start, request.find('"', start) - start);
}

TEST_F(AuthCacheTest, DigestIsAnsweredWithTheTypedCredentials) {
    const std::string challenge = "WWW-Authenticate: Digest realm=\"Vault\", nonce=\"n0nce\", algorithm=MD5";
    for (int i = 0; i < 2; ++i) server.answer(unauthorized(challenge));
    server.answer(httpResponse(200, "OK", "opened"));
    test::CredentialsHost host(&alice);
    auto download = job(server.url("/vault"));
    EXPECT_EQ(runner.run(*download).statusCode, 200u);
    ASSERT_EQ(host.asked().size(), 1u);
    EXPECT_EQ(host.asked()[0].realm, "Vault");
    const std::string answer = server.requests().back();
    ASSERT_NE(answer.find("Authorization: Digest "), std::string::npos) << answer;
    EXPECT_EQ(digestParameter(answer, "uri"), "/vault");
    const std::string expected = md5Hex(md5Hex("alice:Vault:wonder") + ":n0nce:" + md5Hex("GET:/vault"));
    EXPECT_EQ(digestParameter(answer, "response"), expected);
}

// curl answers the Digest challenge itself; when it fails, its last 401
// stands and the typed credentials are asked for again, three times at most.
TEST_F(AuthCacheTest, RejectedDigestCredentialsAreAskedForAgain) {
    const std::string challenge = "WWW-Authenticate: Digest realm=\"Vault\", nonce=\"n0nce\"";
    for (int i = 0; i < 7; ++i) server.answer(unauthorized(challenge));
    test::CredentialsHost host(&alice);
    auto download = job(server.url("/vault"));
    EXPECT_EQ(runner.run(*download).statusCode, 401u);
    EXPECT_EQ(host.asked().size(), 3u);
    EXPECT_EQ(server.requests().size(), 7u);  // the first, then curl's two for each answer
}

TEST(AuthCacheFtpTest, AFailedLoginAsksWithTheProxyKind) {
    test::TempDir root;
    std::filesystem::create_directories(root.path() / "pub");
    std::ofstream(root.path() / "pub" / "data.txt") << "ftp data";
    test::FtpServer server(root.path());
    eng::AuthCache cache(&eng::promptCredentials);
    test::CredentialsHost host([](const test::AskedCredentials &) { return test::TypedCredentials{"lark", "secret"}; });
    test::JobRunner runner;
    const std::string url = "ftp://lark:wrong@127.0.0.1:" + std::to_string(server.port()) + "/pub/data.txt";
    auto job =
        runner.make<eng::FtpJob>(url, [&](eng::DownloadRecord &record, uint32_t retry, const std::string &,
                                          eng::PromptCancel &cancel) { return cache.ask(record, retry, cancel); });
    const auto &record = runner.run(*job);
    EXPECT_EQ(record.statusCode, 200u);
    EXPECT_EQ(record.body.size(), 8u);
    ASSERT_EQ(host.asked().size(), 1u);
    EXPECT_EQ(host.asked()[0].kind, ENG_PROMPT_PROXY);
    EXPECT_EQ(host.asked()[0].realm, "FTP");
    EXPECT_EQ(host.asked()[0].site, "ftp://127.0.0.1:" + std::to_string(server.port()));
}

}  // namespace

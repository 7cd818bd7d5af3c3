#include "core/DownloadProgressReporter.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "WindowQueue.h"
#include "client/RecordRelease.h"
#include "core/Notifier.h"
#include "core/ProgressCounters.h"
#include "net/DownloadRecord.h"
#include "sys/MessageQueue.h"

using namespace std::chrono_literals;

TEST(DownloadProgressReporter, ReportsFromManyDownloadsAllArriveAndCountAndNoneAfterDisconnecting) {
    lark::WindowQueue window;
    eng::Notifier notifier{window.window()};
    eng::MessageQueue queue;
    eng::ProgressCounters counters{notifier, queue};
    eng::DownloadProgressReporter reporter{counters, notifier};

    constexpr int kThreads = 8;
    constexpr int kReports = 200;
    std::vector<std::thread> downloads;
    for (int t = 0; t < kThreads; ++t)
        downloads.emplace_back([&, t] {
            eng::DownloadRecord record;
            record.urlResId = static_cast<uint32_t>(t + 1);
            record.url = "http://h/" + std::to_string(t);
            record.state = eng::DownloadRecord::Receiving;
            record.lastChunk = 10;
            for (int i = 0; i < kReports; ++i) reporter.report(record);
        });
    for (std::thread &d : downloads) d.join();

    std::vector<int> perDownload(kThreads + 1, 0);
    while (auto posted = window.take(0ms)) {
        ASSERT_EQ(posted->msg, ENG_NOTIFY_PROGRESS);
        const auto record = eng::client::recordAt<EngDownloadProgressRecord>(
            eng::client::notificationPayload(posted->msg, posted->wParam, posted->lParam), 0);
        ASSERT_TRUE(record);
        ASSERT_LE(record->urlResId, static_cast<uint32_t>(kThreads));
        EXPECT_EQ(std::string(record->url), "http://h/" + std::to_string(record->urlResId - 1));
        ++perDownload[record->urlResId];
    }
    for (int t = 1; t <= kThreads; ++t) EXPECT_EQ(perDownload[t], kReports) << t;
    EXPECT_EQ(counters.snapshot().bytesReceived, uint32_t{kThreads * kReports * 10});

    reporter.disconnect();
    eng::DownloadRecord late;
    late.urlResId = 1;
    reporter.report(late);
    EXPECT_FALSE(window.take(0ms));
}

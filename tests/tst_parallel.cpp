// Blocks of work on every core: each index done once, each thread's state made once before its
// first block, a failure rethrown to the caller with the work stopped, and calls from several
// threads at once.
#include "thermal/parallel.h"

#include <QTest>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

class TestParallel : public QObject {
    Q_OBJECT
  private slots:
    void everyIndexOnce_data();
    void everyIndexOnce();
    void failureStopsTheWork();
    void callsAtOnce();
};

void TestParallel::everyIndexOnce_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("block");
    QTest::newRow("nothing") << 0 << 16;
    QTest::newRow("one block, on the calling thread alone") << 16 << 16;
    QTest::newRow("one past a block") << 17 << 16;
    QTest::newRow("a thousand points") << 1000 << 16;
    QTest::newRow("single indices") << 37 << 1;
}

void TestParallel::everyIndexOnce() {
    QFETCH(int, count);
    QFETCH(int, block);
    std::vector<std::atomic<int>> done(static_cast<std::size_t>(count));
    std::mutex lock;
    std::map<std::thread::id, int> makes;   // states made by each thread
    std::map<std::thread::id, int> blocks;  // blocks each thread did
    std::atomic<bool> wrong{false}; // a block out of bounds, or a state not the thread's own
    thermal::forBlocks(
        count, block,
        [&] {
            const std::lock_guard guard(lock);
            return ++makes[std::this_thread::get_id()];
        },
        [&](int& state, int first, int last) {
            if (!(first >= 0 && last - first >= 1 && last - first <= block && last <= count))
                wrong = true;
            {
                const std::lock_guard guard(lock);
                ++blocks[std::this_thread::get_id()];
                if (state != 1) wrong = true;
            }
            for (int i = first; i < last; ++i)
                ++done[static_cast<std::size_t>(i)];
        });
    QVERIFY(!wrong);
    for (int i = 0; i < count; ++i)
        QCOMPARE(done[static_cast<std::size_t>(i)].load(), 1);
    // A state only for a thread that did a block, and one each.
    QCOMPARE(makes.size(), blocks.size());
    for (const auto& [thread, n] : makes)
        QCOMPARE(n, 1);
    if (count <= block) QVERIFY(blocks.size() <= 1);
}

void TestParallel::failureStopsTheWork() {
    // The block holding index 100 fails: its exception reaches the caller, every thread has left
    // the work by then, and blocks begun after the failure was seen are not done.
    constexpr int count = 10000;
    std::vector<std::atomic<int>> done(count);
    std::atomic<int> inside{0};
    bool caught = false;
    try {
        thermal::forBlocks(count, 4, [&](int first, int last) {
            ++inside;
            for (int i = first; i < last; ++i) {
                if (i == 100) {
                    --inside;
                    throw std::runtime_error("at 100");
                }
                ++done[static_cast<std::size_t>(i)];
            }
            --inside;
        });
    } catch (const std::runtime_error& e) {
        caught = true;
        QCOMPARE(std::string(e.what()), std::string("at 100"));
    }
    QVERIFY(caught);
    QCOMPARE(inside.load(), 0);
    int finished = 0;
    for (const std::atomic<int>& d : done) {
        QVERIFY(d.load() <= 1);
        finished += d.load();
    }
    QVERIFY(finished < count - 1);
}

void TestParallel::callsAtOnce() {
    // Two threads calling at the same time: each call does its own indices, once.
    constexpr int count = 5000;
    std::vector<std::atomic<int>> a(count), b(count);
    const auto fill = [](std::vector<std::atomic<int>>& done) {
        for (int round = 0; round < 20; ++round)
            thermal::forBlocks(count, 16, [&](int first, int last) {
                for (int i = first; i < last; ++i)
                    ++done[static_cast<std::size_t>(i)];
            });
    };
    {
        std::jthread other([&] { fill(b); });
        fill(a);
    }
    for (int i = 0; i < count; ++i) {
        QCOMPARE(a[static_cast<std::size_t>(i)].load(), 20);
        QCOMPARE(b[static_cast<std::size_t>(i)].load(), 20);
    }
}

QTEST_APPLESS_MAIN(TestParallel)
#include "tst_parallel.moc"

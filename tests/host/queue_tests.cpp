// The host's queue of elements, set from any thread and run on the main
// thread.

#include <atomic>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host_test_support.h"

namespace hosttest {

// Many threads look up symbols and set queue elements while the main thread
// runs the queue: every symbol is the one for its text, and every element's
// last run, on the main thread, sees all that its thread did.
TEST_F(Host, QueueElementsSetFromManyThreadsRunOnTheMainThread) {
    t_class* c = make_class();
    Probe* x = make(c);
    ASSERT_NE(x, nullptr);
    outputs.clear();
    struct Producer {
        Probe* x;
        int index;
        std::atomic<int> done{0};
        t_qelem* element = nullptr;
    };
    std::vector<Producer> producers(thread_count);
    auto report = [](Producer* p) {
        EXPECT_TRUE(qhost::on_main_thread());
        t_atom atoms[2] = {L(p->index), L(p->done.load())};
        outlet_anything(p->x->main_outlet, gensym("m"), 2, atoms);
    };
    for (int t = 0; t < thread_count; t++) {
        producers[t].x = x;
        producers[t].index = t;
        producers[t].element = qelem_new(
            &producers[t], reinterpret_cast<t_method>(+static_cast<void (*)(Producer*)>(report)));
        ASSERT_NE(producers[t].element, nullptr);
    }
    std::vector<std::vector<t_symbol*>> symbols(thread_count);
    std::atomic<int> running{thread_count};
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; t++) {
        threads.emplace_back([t, &symbols, &producers, &running] {
            for (int i = 0; i < rounds; i++) {
                std::string own = "host.thread." + std::to_string(t) + "." + std::to_string(i);
                std::string shared = "host.shared." + std::to_string(i);
                symbols[t].push_back(gensym(own.c_str()));
                symbols[t].push_back(gensym(shared.c_str()));
                producers[t].done.fetch_add(1);
                qelem_set(producers[t].element);
                EXPECT_EQ(qhost::run_queue(), 0) << "ran the queue off the main thread";
            }
            running.fetch_sub(1);
        });
    }
    while (running.load() > 0)
        qhost::run_queue();
    for (std::thread& th : threads)
        th.join();
    qhost::run_queue();
    EXPECT_EQ(qhost::queue_pending(), 0);

    for (int t = 0; t < thread_count; t++) {
        ASSERT_EQ(symbols[t].size(), static_cast<std::size_t>(2 * rounds));
        for (int i = 0; i < rounds; i++) {
            std::string own = "host.thread." + std::to_string(t) + "." + std::to_string(i);
            std::string shared = "host.shared." + std::to_string(i);
            ASSERT_EQ(symbols[t][2 * i], gensym(own.c_str()));
            ASSERT_STREQ(symbols[t][2 * i]->s_name, own.c_str());
            ASSERT_EQ(symbols[t][2 * i + 1], gensym(shared.c_str()));
        }
    }
    std::vector<std::string> last(thread_count);
    for (const Output& out : outputs) {
        ASSERT_EQ(out.selector, gensym("m"));
        std::istringstream in(out.atoms.substr(1));
        int t = 0;
        in >> t;
        ASSERT_GE(t, 0);
        ASSERT_LT(t, thread_count);
        last[t] = out.atoms;
    }
    for (int t = 0; t < thread_count; t++) {
        EXPECT_EQ(last[t], "L" + std::to_string(t) + " L" + std::to_string(rounds));
        qelem_free(producers[t].element);
    }
    EXPECT_LE(outputs.size(), static_cast<std::size_t>(thread_count * rounds));
}

// Elements run in the order they were first set, once however often they were
// set, only when the main thread runs the queue, and never once unset or
// freed.
TEST_F(Host, QueueElementsRunOnceInTheOrderSetUntilUnsetOrFreed) {
    static std::vector<int> ran;
    ran.clear();
    auto run = [](int* id) { ran.push_back(*id); };
    auto fn = reinterpret_cast<t_method>(+static_cast<void (*)(int*)>(run));
    int ids[4] = {0, 1, 2, 3};
    t_qelem* e[4];
    for (int i = 0; i < 4; i++)
        e[i] = qelem_new(&ids[i], fn);
    EXPECT_EQ(qelem_new(&ids[0], nullptr), nullptr);

    qelem_set(e[2]);
    std::thread([&] { qelem_set(e[0]); }).join();
    qelem_set(e[2]);
    qelem_set(e[1]);
    qelem_set(e[3]);
    EXPECT_TRUE(ran.empty()) << "an element ran before the host ran its queue";
    EXPECT_EQ(qhost::queue_pending(), 4);
    qelem_unset(e[1]);
    qelem_free(e[3]);
    EXPECT_EQ(qhost::run_queue(), 2);
    EXPECT_EQ(ran, (std::vector<int>{2, 0}));
    EXPECT_EQ(qhost::run_queue(), 0);
    // Set again after its run, it runs again.
    qelem_set(e[0]);
    EXPECT_EQ(qhost::run_queue(), 1);
    EXPECT_EQ(ran, (std::vector<int>{2, 0, 0}));
    for (int i = 0; i < 3; i++)
        qelem_free(e[i]);
}

} // namespace hosttest

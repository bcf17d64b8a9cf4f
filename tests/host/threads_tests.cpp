// The host layer used from threads other than its main thread.

#include <cstdlib>
#include <thread>
#include <vector>

#include "host_test_support.h"

namespace hosttest {

// An outlet call and a post from a thread other than the main and the
// scheduler thread are counted (in a child process, so that the count this
// test process checks at its end stays 0).
TEST(HostThreads, OutputOffTheMainAndSchedulerThreadsIsCounted) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_TRUE(qhost::on_main_thread());
    EXPECT_EXIT(
        {
            t_class* c = class_new("probe.offthread", probe_new, M(probe_free), sizeof(Probe),
                                   nullptr, A_GIMME, 0);
            class_register(gensym("box"), c);
            auto* x = reinterpret_cast<Probe*>(qhost::new_object(c, "x", 0, nullptr));
            const long before = qhost::off_main_thread_outputs();
            bool elsewhere_is_scheduler = true;
            std::thread([x, &elsewhere_is_scheduler] {
                elsewhere_is_scheduler = qhost::on_scheduler_thread();
                outlet_anything(x->main_outlet, gensym("m"), 0, nullptr);
                object_error(&x->ob, "from elsewhere");
            }).join();
            outlet_anything(x->main_outlet, gensym("m"), 0, nullptr);
            bool on_scheduler = false;
            bool scheduler_is_main = true;
            qhost::run_on_scheduler([&] {
                on_scheduler = qhost::on_scheduler_thread();
                scheduler_is_main = qhost::on_main_thread();
                outlet_anything(x->main_outlet, gensym("m"), 0, nullptr);
                object_error(&x->ob, "from the scheduler");
            });
            const bool threads_told = on_scheduler && !scheduler_is_main &&
                                      !elsewhere_is_scheduler && !qhost::on_scheduler_thread();
            std::exit(threads_told && before == 0 && qhost::off_main_thread_outputs() == 2 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Host, DictionaryReferencesAndMemoryFaultsHoldUnderConcurrentUse) {
    qhost::dict_register("host.concurrent", qhost::dict_new());
    long live = qhost::sysmem_live();
    // One allocation among all the threads' is refused.
    qhost::sysmem_fail_at(thread_count * rounds / 2);
    std::vector<int> refused(thread_count, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; t++) {
        threads.emplace_back([t, &refused] {
            for (int i = 0; i < rounds; i++) {
                t_dictionary* d = dictobj_findregistered_retain(gensym("host.concurrent"));
                void* p = sysmem_newptr(32);
                if (!p)
                    refused[t]++;
                sysmem_freeptr(p);
                if (d)
                    dictobj_release(d);
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    int total_refused = 0;
    for (int n : refused)
        total_refused += n;
    EXPECT_EQ(total_refused, 1);
    EXPECT_EQ(qhost::sysmem_live(), live);
    EXPECT_EQ(qhost::dict_refs("host.concurrent"), 0);
}

} // namespace hosttest

// The host's memory and its injected allocation failures.

#include "host_test_support.h"

namespace hosttest {

// ---- Host memory ----------------------------------------------------------

TEST_F(Host, SysmemCountsLiveBlocks) {
    // Both counters are read first and later checked as differences, so blocks already live when
    // the test starts do not upset it.
    long live = qhost::sysmem_live();
    long calls_before = qhost::sysmem_allocations();
    void* a = sysmem_newptr(16);
    // A zero-byte request must still give a block of its own: non-null, distinct from the other
    // and counted as live.
    void* b = sysmem_newptr(0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(qhost::sysmem_live(), live + 2);
    EXPECT_EQ(qhost::sysmem_allocations(), calls_before + 2);
    sysmem_freeptr(a);
    // Freeing null must not lower the count, so two calls to free leave one block live.
    sysmem_freeptr(nullptr);
    EXPECT_EQ(qhost::sysmem_live(), live + 1);
    sysmem_freeptr(b);
    EXPECT_EQ(qhost::sysmem_live(), live);
}

TEST_F(Host, SysmemFailAtRefusesExactlyTheNthAllocationOnce) {
    for (long n : {1L, 3L}) {
        SCOPED_TRACE(n);
        long live = qhost::sysmem_live();
        // Counting starts afresh at this call: in the second round n is 3 and the third block of
        // that round is refused, although five requests came before it.
        qhost::sysmem_fail_at(n);
        std::vector<void*> blocks;
        for (long i = 1; i <= 5; i++)
            blocks.push_back(sysmem_newptr(8));
        for (long i = 1; i <= 5; i++)
            EXPECT_EQ(blocks[i - 1] == nullptr, i == n) << "allocation " << i;
        EXPECT_EQ(qhost::sysmem_live(), live + 4);
        for (void* p : blocks)
            sysmem_freeptr(p);
    }
    qhost::sysmem_fail_at(2);
    qhost::sysmem_fail_at(0); // turned off before it fires
    // Two requests are needed, since the cancelled failure was set for the second.
    void* p = sysmem_newptr(8);
    void* q = sysmem_newptr(8);
    EXPECT_NE(p, nullptr);
    EXPECT_NE(q, nullptr);
    sysmem_freeptr(p);
    sysmem_freeptr(q);
}

} // namespace hosttest

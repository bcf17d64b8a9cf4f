// The simulated data adapter channel through its public functions: the SPI
// device and the I2C memory, packet strings, responses left by the rig's
// controls, lengths and range checks, and the asynchronous send.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "lib_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Runs the data adapter's C functions against a simulated rig on a channel that is already open
// and attached when a test body starts. The helpers wrap one call each: they compare its return
// code with the expected one and hand back the bytes it read, so a test is mostly a sequence of
// packets and answers. That sequence matters, because the I2C memory and its register pointer keep
// their state from one call to the next within a test. Responses queued through qlib::respond()
// take the place of the device's answer for the next exchange. Time moves through advance() and
// settle(), which is when asynchronous sends complete.
class AdapterChannelTest : public qtest::LibraryTest {
protected:
    // The base fixture sets up first, and only then is the channel opened and given time to
    // attach. A failed ASSERT here keeps the test body from running, so no test works on a
    // detached channel.
    void SetUp() override {
        LibraryTest::SetUp();
        qtest::open_and_settle(ch.get());
        ASSERT_EQ(qtest::attached(ch.get()), 1);
    }

    QuorbitHandle h() const { return ch.get(); }

    // I2C: writes the bytes to the address and reads n bytes back.
    Bytes send_receive(int32_t address, const Bytes& send, size_t n,
                       QuorbitReturnCode expected = QUORBIT_OK) {
        // The 0xee fill marks bytes the call did not write: a read that fills only part of the
        // buffer shows 0xee in the comparison instead of a plausible zero.
        Bytes received(n, 0xee);
        // An empty list goes out as NULL with length 0, which makes the call a pure read.
        EXPECT_EQ(QuorbitDataAdapter_i2cSendReceive(h(), address,
                                                    send.empty() ? nullptr : send.data(),
                                                    send.size(), received.data(), n),
                  expected);
        return received;
    }

    // I2C transaction with a receive buffer of capacity bytes: what it read.
    Bytes transaction(int32_t address, const char* packet, const Bytes& send, size_t capacity = 16,
                      QuorbitReturnCode expected = QUORBIT_OK) {
        Bytes received(capacity, 0xee);
        // The length goes in as the buffer's capacity and comes back as the number of bytes read.
        size_t length = capacity;
        EXPECT_EQ(QuorbitDataAdapter_i2cComplexTransaction(h(), address, packet,
                                                           send.empty() ? nullptr : send.data(),
                                                           send.size(), received.data(), &length),
                  expected)
            << (packet ? packet : "NULL");
        EXPECT_LE(length, capacity);
        // After an expected failure the result is empty, because the length then says nothing
        // about bytes read; callers look at the error detail instead.
        received.resize(expected == QUORBIT_OK ? length : 0);
        return received;
    }

    // SPI: sends the packet and returns what came back, with the same in-and-out length as
    // transaction().
    Bytes exchange(const Bytes& packet, size_t capacity = 16,
                   QuorbitReturnCode expected = QUORBIT_OK) {
        Bytes received(capacity, 0xee);
        size_t length = capacity;
        EXPECT_EQ(QuorbitDataAdapter_sendPacketWaitResponse(h(), packet.data(), packet.size(),
                                                            received.data(), &length),
                  expected);
        EXPECT_LE(length, capacity);
        received.resize(expected == QUORBIT_OK ? length : 0);
        return received;
    }

    // Created with the fixture object, so the handle exists before SetUp() opens it. Tests that
    // destroy it must not use h() with the library afterwards.
    qtest::Channel ch = qtest::data_adapter();
};

TEST_F(AdapterChannelTest, TheSpiDeviceAnswersEachPacketInvertedAndResponsesOverrideItOnce) {
    // Each answer byte is the complement of the byte sent: 0x01 gives 0xfe, 0xff gives 0x00 and
    // 0x80 gives 0x7f.
    EXPECT_EQ(exchange({0x01, 0xff, 0x80}), (Bytes{0xfe, 0x00, 0x7f}));
    // Never more than the buffer holds.
    EXPECT_EQ(exchange({1, 2, 3}, 2), (Bytes{0xfe, 0xfd}));
    ASSERT_EQ(qlib::respond(h(), {9, 8, 7, 6}), "");
    // Three of the four queued bytes fit. The 6 left over is dropped with its response, so the
    // next exchange gets the inverted 0xfe again.
    EXPECT_EQ(exchange({1}, 3), (Bytes{9, 8, 7}));
    EXPECT_EQ(exchange({1}), (Bytes{0xfe}));
    // An empty response still counts as one: the exchange succeeds with no bytes, where the device
    // itself would have answered 0xfe.
    ASSERT_EQ(qlib::respond(h(), {}), "");
    EXPECT_EQ(exchange({1}), Bytes{});
}

TEST_F(AdapterChannelTest, TheI2cMemoryStoresFromItsRegisterPointerAndReadsBackFromIt) {
    // The first byte sent sets the register pointer and the rest are stored from there: 0xaa at
    // 0x10 and 0xbb at 0x11.
    EXPECT_EQ(send_receive(0x50, {0x10, 0xaa, 0xbb}, 0), Bytes{});
    // Sending the register byte alone stores nothing and only moves the pointer. Reading two bytes
    // then leaves it at 0x12, which the next read relies on.
    EXPECT_EQ(send_receive(0x50, {0x10}, 2), (Bytes{0xaa, 0xbb}));
    // The pointer moves on with every byte; 0x12 is still erased.
    EXPECT_EQ(transaction(0x50, "r1", {}), (Bytes{0xff}));
    // A change of direction starts a new transfer. The first s1 points at 0x11 and r2 reads 0xbb
    // and the erased 0x12; the second s1 points at 0x10 and r1 reads 0xaa. The bytes of both reads
    // arrive joined in one buffer.
    EXPECT_EQ(transaction(0x50, "s1r2s1r1", {0x11, 0x10}), (Bytes{0xbb, 0xff, 0xaa}));
    // Segments of one direction are one transfer: one register byte.
    EXPECT_EQ(transaction(0x50, "s1s2", {0x20, 1, 2}), Bytes{});
    // Finds 1 at 0x20 and 2 at 0x21. Had the s2 segment begun a transfer of its own, its 1 would
    // have become the pointer and 0x20 would still read 0xff.
    EXPECT_EQ(transaction(0x50, "s1r2", {0x20}), (Bytes{1, 2}));
    // The pointer wraps from 255 to 0.
    EXPECT_EQ(send_receive(0x50, {0xff, 5, 6}, 0), Bytes{});
    // The 5 went to register 255 and the 6 to register 0, and the read crosses the same boundary.
    EXPECT_EQ(send_receive(0x50, {0xff}, 2), (Bytes{5, 6}));
    // A reset of the rig erases it.
    EXPECT_EQ(ch.destroy(), QUORBIT_OK);
    qlib::reset();
    qtest::Channel fresh = qtest::data_adapter();
    qtest::open_and_settle(fresh.get());
    const uint8_t pointer = 0x10;
    // Starts at 0, so the 0xff checked below must come from the call. Register 0x10 held 0xaa
    // before the reset.
    uint8_t read = 0;
    EXPECT_EQ(QuorbitDataAdapter_i2cSendReceive(fresh.get(), 0x50, &pointer, 1, &read, 1),
              QUORBIT_OK);
    EXPECT_EQ(read, 0xff);
}

TEST_F(AdapterChannelTest, OtherAddressesDoNotAcknowledgeUnlessAResponseStandsIn) {
    send_receive(0x21, {1}, 1, QUORBIT_EIO);
    EXPECT_EQ(qtest::last_error().detail, "no acknowledge from I2C address 0x21");
    // 0x7f is the highest 7-bit address: it passes the range check and fails only for want of a
    // device, hence EIO and not EOUTOFRANGE.
    transaction(0x7f, "r1", {}, 16, QUORBIT_EIO);
    EXPECT_EQ(qtest::last_error().detail, "no acknowledge from I2C address 0x7f");
    // A fixed-length read takes the response's first bytes, zeros after.
    ASSERT_EQ(qlib::respond(h(), {1, 2}), "");
    // The third byte is 0 and not the helper's 0xee, so the call fills the whole requested length.
    EXPECT_EQ(send_receive(0x21, {}, 3), (Bytes{1, 2, 0}));
    // A reported-length read takes all of it that fits, whatever it asked.
    ASSERT_EQ(qlib::respond(h(), {1, 2, 3}), "");
    EXPECT_EQ(transaction(0x21, "r1", {}), (Bytes{1, 2, 3}));
    ASSERT_EQ(qlib::respond(h(), {1, 2, 3}), "");
    // The same response with room for two bytes is cut to the buffer and still succeeds.
    EXPECT_EQ(transaction(0x21, "r1", {}, 2), (Bytes{1, 2}));
    // Addresses are 7-bit.
    send_receive(128, {}, 1, QUORBIT_EOUTOFRANGE);
    EXPECT_EQ(qtest::last_error().detail, "I2C address 128 is outside 0 to 127");
    // The other side of the range: -1 is refused as a number and is not reduced to seven bits.
    send_receive(-1, {}, 1, QUORBIT_EOUTOFRANGE);
}

TEST_F(AdapterChannelTest, MalformedPacketStringsAreRefusedWithTheFaultAndItsPosition) {
    struct Case {
        const char* packet;
        Bytes send;
        const char* detail;
    };
    // Positions in the details count from 1, so the 'x' of "s2x4" is at position 3. In the rows
    // about syntax the bytes given match what the string sends, so a wrong byte count cannot be
    // the reason for the refusal; the last two rows are the ones that test the count.
    const Case cases[] = {
        {"", {}, "the packet string is empty"},
        {nullptr, {}, "the packet string is NULL"},
        {"s2x4",
         {1, 2},
         "packet string \"s2x4\": unexpected 'x' at position 3, expected 's' or 'r'"},
        {"4r", {}, "packet string \"4r\": unexpected '4' at position 1, expected 's' or 'r'"},
        {"S1", {1}, "packet string \"S1\": unexpected 'S' at position 1, expected 's' or 'r'"},
        {"s1 r2",
         {1},
         "packet string \"s1 r2\": unexpected ' ' at position 3, expected 's' or 'r'"},
        {"r1\t",
         {},
         "packet string \"r1\t\": unexpected byte 0x09 at position 3, expected 's' or 'r'"},
        {"sr2", {}, "packet string \"sr2\": 's' at position 1 needs a byte count"},
        {"s1r", {1}, "packet string \"s1r\": 'r' at position 3 needs a byte count"},
        {"r0", {}, "packet string \"r0\": byte count 0 at position 2 must be at least 1"},
        {"r12345678901",
         {},
         "packet string \"r12345678901\": byte count at position 2 is larger than 1000000000"},
        {"s2r1", {1}, "packet string \"s2r1\": sends 2 bytes but 1 was given"},
        {"r1", {1, 2}, "packet string \"r1\": sends 0 bytes but 2 were given"},
    };
    ASSERT_EQ(send_receive(0x50, {0x00, 0x42, 0x43}, 0), Bytes{});
    // Storing 0x42 and 0x43 left the pointer at 2. This puts it back to 0, so that the "r2" after
    // the loop finds both bytes only if no refused string moved it.
    ASSERT_EQ(send_receive(0x50, {0x00}, 0), Bytes{});
    for (const Case& c : cases) {
        transaction(0x50, c.packet, c.send, 16, QUORBIT_EINVALID);
        EXPECT_EQ(qtest::last_error().detail, c.detail);
    }
    // Nothing was written and the pointer did not move.
    EXPECT_EQ(transaction(0x50, "r2", {}), (Bytes{0x42, 0x43}));
    // Reads beyond the buffer are refused, not cut.
    transaction(0x50, "r4", {}, 3, QUORBIT_ENOSPACE);
    EXPECT_EQ(qtest::last_error().detail,
              "packet string \"r4\": reads 4 bytes but the receive buffer holds 3");
    // Only the first 40 characters of a long string are quoted, followed by an ellipsis. The fault
    // is at position 1 because the first 's' is followed by another 's' and not by a digit.
    const std::string long_string(60, 's');
    transaction(0x50, long_string.c_str(), {}, 16, QUORBIT_EINVALID);
    EXPECT_EQ(qtest::last_error().detail, "packet string \"" + std::string(40, 's') +
                                              "...\": 's' at position 1 needs a byte count");
}

TEST_F(AdapterChannelTest, LengthsAreCheckedWhileRangesAreOnAndBuffersAlways) {
    // One byte more than the maximum of 512.
    const Bytes long_packet(513, 1);
    size_t length = 16;
    Bytes received(16);
    EXPECT_EQ(QuorbitDataAdapter_sendPacket(h(), long_packet.data(), long_packet.size()),
              QUORBIT_EOUTOFRANGE);
    EXPECT_EQ(qtest::last_error().detail, "packet of 513 bytes is longer than the maximum send "
                                          "packet length 512 (MaxSendPacketLength)");
    // An empty packet is refused while ranges are on, even with a valid pointer; with ranges off
    // the same length is accepted below, even with NULL.
    EXPECT_EQ(QuorbitDataAdapter_sendPacket(h(), received.data(), 0), QUORBIT_EINVALID);
    send_receive(0x50, {}, 513, QUORBIT_EOUTOFRANGE);
    EXPECT_EQ(qtest::last_error().detail, "read of 513 bytes is longer than the maximum receive "
                                          "packet length 512 (MaxReceivePacketLength)");
    qlib::set_ranges(false);
    EXPECT_EQ(QuorbitDataAdapter_sendPacket(h(), long_packet.data(), long_packet.size()),
              QUORBIT_OK);
    EXPECT_EQ(QuorbitDataAdapter_sendPacket(h(), nullptr, 0), QUORBIT_OK);
    // A NULL buffer that should hold bytes is refused whatever the ranges.
    EXPECT_EQ(QuorbitDataAdapter_sendPacket(h(), nullptr, 2), QUORBIT_EINVALID);
    EXPECT_EQ(qtest::last_error().detail, "the packet is NULL but its length is 2");
    // These calls each leave out one pointer the call has to write through: the receive buffer,
    // the length, and the I2C receive buffer. Ranges are still off here, so the refusals do not
    // depend on them.
    EXPECT_EQ(QuorbitDataAdapter_sendPacketWaitResponse(h(), received.data(), 1, nullptr, &length),
              QUORBIT_EINVALID);
    EXPECT_EQ(QuorbitDataAdapter_sendPacketWaitResponse(h(), received.data(), 1, received.data(),
                                                        nullptr),
              QUORBIT_EINVALID);
    EXPECT_EQ(QuorbitDataAdapter_i2cSendReceive(h(), 0x50, nullptr, 0, nullptr, 4),
              QUORBIT_EINVALID);
}

TEST_F(AdapterChannelTest, WithRangesOffAStringThatCannotRunReadsOnlyAResponse) {
    // Puts 0x42 at register 0. The strings below carry 0x00 and 0x99, so a string that ran in part
    // would replace it.
    ASSERT_EQ(send_receive(0x50, {0x00, 0x42}, 0), Bytes{});
    qlib::set_ranges(false);
    // With ranges off a malformed string is no error: the call returns OK and reads nothing.
    EXPECT_EQ(transaction(0x50, "s2x", {0x00, 0x99}), Bytes{});
    EXPECT_EQ(transaction(0x50, "s3", {0x00, 0x99}), Bytes{}); // more sends than bytes
    ASSERT_EQ(qlib::respond(h(), {4, 5}), "");
    // Neither the string nor the address could produce data, so the two bytes can only be the
    // queued response.
    EXPECT_EQ(transaction(0x21, "bogus", {}), (Bytes{4, 5}));
    // Nothing reached the memory; a valid string reading too much is cut.
    EXPECT_EQ(transaction(0x50, "s1r4", {0x00}, 2), (Bytes{0x42, 0xff}));
}

// Completions of the asynchronous send, counted with their codes and threads.
struct Completions {
    // Called on a library thread with the test's Completions as context. The error detail has to
    // be fetched here, since it belongs to the thread the completion runs on. Nothing is locked:
    // the tests look at the members only after advance() or settle() has returned.
    static void on_sent(QuorbitHandle, void* ctx, int32_t code) {
        auto* c = static_cast<Completions*>(ctx);
        c->codes.push_back(code);
        c->detail = qtest::last_error().detail;
        c->thread = std::this_thread::get_id();
    }
    std::vector<int32_t> codes;
    std::string detail;
    std::thread::id thread;
};

TEST_F(AdapterChannelTest, AsyncSendsCompleteOnALibraryThreadAfterTheirTransferTime) {
    Completions c;
    const Bytes packet(25, 0); // 200 bits at 100 kHz: 2 ms
    EXPECT_EQ(QuorbitDataAdapter_sendPacket_async(h(), packet.data(), packet.size(),
                                                  Completions::on_sent, &c),
              QUORBIT_OK);
    // At 1.5 of the 2 ms the send is still under way; the further 0.5 reaches exactly 2 ms, which
    // is enough for it to complete.
    qlib::advance(1.5);
    EXPECT_TRUE(c.codes.empty());
    qlib::advance(0.5);
    EXPECT_EQ(c.codes, (std::vector<int32_t>{QUORBIT_OK}));
    EXPECT_NE(c.thread, std::this_thread::get_id());

    // A refusal comes through the completion, with its detail on that thread.
    const Bytes too_long(600, 0);
    // The call returns OK although the packet is too long, because a completion was given to carry
    // the refusal.
    EXPECT_EQ(QuorbitDataAdapter_sendPacket_async(h(), too_long.data(), too_long.size(),
                                                  Completions::on_sent, &c),
              QUORBIT_OK);
    qlib::settle();
    EXPECT_EQ(c.codes.back(), QUORBIT_EOUTOFRANGE);
    EXPECT_EQ(c.detail, "packet of 600 bytes is longer than the maximum send packet length 512 "
                        "(MaxSendPacketLength)");
    // Without a completion the call itself reports it.
    EXPECT_EQ(QuorbitDataAdapter_sendPacket_async(h(), too_long.data(), too_long.size(), nullptr,
                                                  nullptr),
              QUORBIT_EOUTOFRANGE);

    // A channel that detaches before the packet is out fails the send.
    EXPECT_EQ(QuorbitDataAdapter_sendPacket_async(h(), packet.data(), packet.size(),
                                                  Completions::on_sent, &c),
              QUORBIT_OK);
    // Detaches before any of the packet's 2 ms has passed, so the send is still pending.
    ASSERT_EQ(qlib::detach(h()), "");
    qlib::advance(5);
    EXPECT_EQ(c.codes.back(), QUORBIT_ENOTATTACHED);
    // One each for the success, the refusal and the detach. The call without a completion added
    // none.
    EXPECT_EQ(c.codes.size(), 3u);
}

TEST_F(AdapterChannelTest, DeletingTheHandleCancelsAPendingCompletion) {
    Completions c;
    // Four bytes are 32 bits, 0.32 ms at 100 kHz. The 10 ms below go far past that, so an empty
    // list means the completion was cancelled and not merely late.
    const Bytes packet(4, 0);
    EXPECT_EQ(QuorbitDataAdapter_sendPacket_async(h(), packet.data(), packet.size(),
                                                  Completions::on_sent, &c),
              QUORBIT_OK);
    EXPECT_EQ(ch.destroy(), QUORBIT_OK);
    qlib::advance(10);
    EXPECT_TRUE(c.codes.empty());
}

} // namespace

// The QuorbitDataAdapter plug-in as a host loads it: its property replies,
// the byte lists and "recvData" replies
// of its transfer messages, every allocation fault, the replies one message
// cannot carry, and the asynchronous send's completion.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "devobj.h"
#include "host_control.h"
#include "quorbitsim.h"
#include "session.h"

using qtest::Lines;
using qtest::Session;

namespace {

// Drives the plug-in with script lines and compares the text it prints. A Session runs the lines
// and returns the output, in which "a[0]" starts a message from the object's outlet, "error a:" a
// posted failure and, with trace on, "lib" a call into the library. Comparing whole outputs
// therefore also shows what did not happen, such as a missing call or reply. The "sim" lines set
// up the simulated library's values, responses and failures for the messages that follow them, so
// their order in a script matters. The qhost counters add what the text cannot show: how many
// allocations were made and how many are still held.
class DataAdapterTest : public qtest::PluginFixture {
protected:
    // The library handle behind a named object, for tests that queue responses directly. The cast
    // relies on a t_devobj lying at the start of the object. The name must be that of a live
    // object in the session.
    static QuorbitHandle handle(const Session& s, const char* name) {
        return reinterpret_cast<t_devobj*>(s.object(name))->handle;
    }
};

// A session with the adapter "a" created and attached.
struct Adapter {
    // Tracing is switched off while the object is created, so that the attach message is the only
    // output to compare, and switched back on afterwards if asked for. The check is an EXPECT
    // because an ASSERT returns from its function, which a constructor does not allow.
    explicit Adapter(bool trace = false) : s(trace) {
        EXPECT_EQ(s.run("trace off\nnew a QuorbitDataAdapter"), (Lines{"a[0] attach"}));
        if (trace)
            s.run("trace on");
    }
    Session s;
};

// Counts the words after the first two: "a[0] recvData 1 2 3" has five words and gives 3. The line
// must have both leading words, since the count is unsigned and would wrap below zero.
std::size_t atom_count(const std::string& line) {
    std::istringstream words(line);
    std::string word;
    std::size_t n = 0;
    while (words >> word)
        n++;
    return n - 2; // the outlet and the selector
}

// A reply's selector is the message name without "get" and with a small first letter, except that
// "SPI" keeps its capitals. The second script checks the full unsigned 32-bit range: 4294967295
// comes out positive, and -1 set as data bits reads back as 4294967295. Ranges are switched off
// for that, because -1 lies outside the 4 to 64 bits reported above.
TEST_F(DataAdapterTest, GettersReplyWithTheirSelectorAndKind) {
    Adapter a;
    // Integers come out as longs, enumerations as their names (a symbol that
    // read as a number would be quoted).
    EXPECT_EQ(a.s.run("a getMaxSendPacketLength\na getMaxReceivePacketLength\na getFrequency\n"
                      "a getDataBits\na getMinDataBits\na getMaxDataBits\na getSPIMode\n"
                      "a getSPIChipSelect\na getEndianness\na getDataAdapterVoltage"),
              (Lines{
                  "a[0] maxSendPacketLength 512",
                  "a[0] maxReceivePacketLength 512",
                  "a[0] frequency FREQUENCY_100KHZ",
                  "a[0] dataBits 8",
                  "a[0] minDataBits 4",
                  "a[0] maxDataBits 64",
                  "a[0] SPIMode SPI_MODE_0",
                  "a[0] SPIChipSelect SPI_CHIP_SELECT_ACTIVE_LOW",
                  "a[0] endianness ENDIANNESS_MSB_FIRST",
                  "a[0] dataAdapterVoltage DATA_ADAPTER_VOLTAGE_3_3V",
              }));
    // Unsigned values are widened without their sign, both ways.
    EXPECT_EQ(a.s.run("sim set a MaxReceivePacketLength 4294967295\na getMaxReceivePacketLength\n"
                      "sim ranges off\na setDataBits -1\na getDataBits"),
              (Lines{"a[0] maxReceivePacketLength 4294967295", "a[0] dataBits 4294967295"}));
}

TEST_F(DataAdapterTest, SettersHandTheirValueOverAndReplyNothing) {
    Adapter a;
    // Each row sets a value other than the one the getters test finds at the start, then reads it
    // back. The getter's line is the whole output, which shows that the setter itself printed
    // nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"setFrequency FREQUENCY_4MHZ\na getFrequency", "a[0] frequency FREQUENCY_4MHZ"},
        {"setDataBits 12\na getDataBits", "a[0] dataBits 12"},
        {"setSPIMode SPI_MODE_3\na getSPIMode", "a[0] SPIMode SPI_MODE_3"},
        {"setSPIChipSelect SPI_CHIP_SELECT_FORCE_HIGH\na getSPIChipSelect",
         "a[0] SPIChipSelect SPI_CHIP_SELECT_FORCE_HIGH"},
        {"setEndianness ENDIANNESS_LSB_FIRST\na getEndianness",
         "a[0] endianness ENDIANNESS_LSB_FIRST"},
        {"setDataAdapterVoltage DATA_ADAPTER_VOLTAGE_5_0V\na getDataAdapterVoltage",
         "a[0] dataAdapterVoltage DATA_ADAPTER_VOLTAGE_5_0V"},
    };
    // The "a " added here addresses the first line only; the second line of each row names the
    // object itself. The adapter is shared by the rows, so the endianness stays at
    // ENDIANNESS_LSB_FIRST, and the final getter below shows that neither refused name changed it.
    for (const auto& [lines, reply] : cases)
        EXPECT_EQ(a.s.run(std::string("a ") + lines), (Lines{reply})) << lines;
    // A name of another enumeration is refused before the library sees it:
    // SPI_MODE_1 would convert to 1, ENDIANNESS_MSB_FIRST. A name of none
    // reaches the library as -1, which it refuses.
    EXPECT_EQ(a.s.run("a setEndianness SPI_MODE_1\na setEndianness bogus\na getEndianness"),
              (Lines{"error a: setEndianness failed: SPI_MODE_1 is no value of "
                     "DataAdapterEndianness",
                     "error a: setEndianness failed: -1 is no value of DataAdapterEndianness",
                     "a[0] endianness ENDIANNESS_LSB_FIRST"}));
}

// Numbers are cut to a whole number first and to eight bits second: 300 is 0x12c and leaves 2c,
// and -2.7 becomes -2 and leaves fe. A symbol such as foo counts as 0. The number after the
// brackets in the trace is the length passed to the library.
TEST_F(DataAdapterTest, ByteListsTakeTheLowEightBitsOfEachAtom) {
    Adapter a(true);
    EXPECT_EQ(a.s.run("a sendPacket 1 255 256 -1 300 foo 2.7 -2.7"),
              (Lines{"lib QuorbitDataAdapter_sendPacket a [01 ff 00 ff 2c 00 02 fe] 8"}));
    // Each atom by itself, as atom_getlong reads it: a float among longs and
    // floats out of range (saturated to the long's range before the low 8 bits
    // are taken).
    EXPECT_EQ(a.s.run("a sendPacket 7 8 9 10 11 1e30 -1e30 12 13"),
              (Lines{"lib QuorbitDataAdapter_sendPacket a [07 08 09 0a 0b ff 00 0c 0d] 9"}));
    // Here the float is the first atom of a group of four and the 5 is left over after it, so both
    // the float and the remainder are handled in one short list.
    EXPECT_EQ(a.s.run("a sendPacket 1.9 2 3 4 5"),
              (Lines{"lib QuorbitDataAdapter_sendPacket a [01 02 03 04 05] 5"}));
    // The bytes are cut to eight bits but the address is not. 336 is 0x150, whose low eight bits
    // are 80, the address of the memory; it must reach the library whole and be refused there.
    EXPECT_EQ(
        a.s.run("a i2cComplexTransaction 336 s2 -256 511"),
        (Lines{"lib QuorbitDataAdapter_getMaxReceivePacketLength a",
               "lib QuorbitDataAdapter_i2cComplexTransaction a 336 s2 [00 ff] 2 512",
               "error a: i2cComplexTransaction failed: I2C address 336 is outside 0 to 127"}));
}

TEST_F(DataAdapterTest, RecvDataCarriesEachByteFromZeroTo255AndNothingWhenEmpty) {
    Adapter a;
    // 255 has its top bit set and must still come out as 255, not as -1.
    EXPECT_EQ(a.s.run("sim respond a 0 127 255\na sendPacketWaitResponse 1"),
              (Lines{"a[0] recvData 0 127 255"}));
    // An empty response gives no message at all, rather than a recvData without atoms.
    EXPECT_EQ(a.s.run("sim respond a\na sendPacketWaitResponse 1"), Lines{});
    EXPECT_EQ(a.s.run("sim respond a\na i2cComplexTransaction 80 r4"), Lines{});
    // The last atom is the receive length and those between it and the address are sent: this
    // sends 16 and asks for nothing back.
    EXPECT_EQ(a.s.run("a i2cSendReceive 80 16 0"), Lines{});
    // i2cSendReceive outputs the full length it asked for, so a response of one byte is followed
    // by two zeros. The other two receiving messages output the length the library reports.
    EXPECT_EQ(a.s.run("sim respond a 9\na i2cSendReceive 80 3"), (Lines{"a[0] recvData 9 0 0"}));
}

TEST_F(DataAdapterTest, ArgumentFaultsArePostedBeforeAnythingIsAllocatedOrSent) {
    Adapter a(true);
    const std::pair<const char*, const char*> cases[] = {
        {"a sendPacket", "error a: sendPacket: requires at least one byte"},
        {"a sendPacketAsync", "error a: sendPacketAsync: requires at least one byte"},
        {"a sendPacketWaitResponse", "error a: sendPacketWaitResponse: requires at least one byte"},
        {"a i2cSendReceive", "error a: i2cSendReceive: requires at least address"},
        {"a i2cSendReceive 80", "error a: i2cSendReceive: requires receive length"},
        {"a i2cComplexTransaction",
         "error a: i2cComplexTransaction: requires at least address and packet string"},
        {"a i2cComplexTransaction 80",
         "error a: i2cComplexTransaction: requires at least address and packet string"},
    };
    for (const auto& [line, error] : cases) {
        // Tracing is on and the error is the only line expected, so no library call was made. The
        // unchanged counter shows that the arguments were checked before any buffer was allocated.
        const long allocations = qhost::sysmem_allocations();
        EXPECT_EQ(a.s.run(line), (Lines{error}));
        EXPECT_EQ(qhost::sysmem_allocations(), allocations) << line;
    }
}

// Each message with the lines it prints (trace on) when its n-th allocation
// fails, n from 1; the last entry is the run in which none fails.
struct AllocationCase {
    const char* line;
    std::vector<Lines> outputs;
};

TEST_F(DataAdapterTest, EveryAllocationFaultIsPostedAndReleasesWhatWasAllocated) {
    // Traced by the two messages that size their receive buffer from the library's maximum. They
    // ask for it before they allocate, so the line appears even when the first allocation fails.
    const std::string max = "lib QuorbitDataAdapter_getMaxReceivePacketLength a";
    // The rows fix the order of the allocations. sendPacketWaitResponse and i2cComplexTransaction
    // allocate the receive buffer before the send buffer, i2cSendReceive the other way round. The
    // output buffer comes last, after the transfer, so its failure follows a "lib" line. Where
    // there is nothing to send, no send buffer is allocated and the library gets null and 0, which
    // makes such a row one entry shorter. In the runs that succeed, 254 253 is 1 2 inverted and
    // 255 255 is erased memory.
    const AllocationCase cases[] = {
        {"a sendPacket 1 2",
         {{"error a: sendPacket: memory allocation failed"},
          {"lib QuorbitDataAdapter_sendPacket a [01 02] 2"}}},
        // The wait lets the completion come, which releases its report.
        {"a sendPacketAsync 1 2\nwait 1",
         {{"error a: sendPacketAsync: memory allocation failed"},
          // The completion's report.
          {"error a: sendPacketAsync: memory allocation failed"},
          {"lib QuorbitDataAdapter_sendPacket_async a [01 02] 2"}}},
        {"a sendPacketWaitResponse 1 2",
         {{max, "error a: sendPacketWaitResponse: receive buffer allocation failed"},
          {max, "error a: sendPacketWaitResponse: send buffer allocation failed"},
          {max, "lib QuorbitDataAdapter_sendPacketWaitResponse a [01 02] 2 512",
           "error a: sendPacketWaitResponse: output buffer allocation failed"},
          {max, "lib QuorbitDataAdapter_sendPacketWaitResponse a [01 02] 2 512",
           "a[0] recvData 254 253"}}},
        {"a i2cSendReceive 80 16 2",
         {{"error a: i2cSendReceive: send buffer allocation failed"},
          {"error a: i2cSendReceive: receive buffer allocation failed"},
          {"lib QuorbitDataAdapter_i2cSendReceive a 80 [10] 1 2",
           "error a: i2cSendReceive: output buffer allocation failed"},
          {"lib QuorbitDataAdapter_i2cSendReceive a 80 [10] 1 2", "a[0] recvData 255 255"}}},
        {"a i2cSendReceive 80 2",
         {{"error a: i2cSendReceive: receive buffer allocation failed"},
          {"lib QuorbitDataAdapter_i2cSendReceive a 80 null 0 2",
           "error a: i2cSendReceive: output buffer allocation failed"},
          {"lib QuorbitDataAdapter_i2cSendReceive a 80 null 0 2", "a[0] recvData 255 255"}}},
        {"a i2cComplexTransaction 80 s1r2 16",
         {{max, "error a: i2cComplexTransaction: receive buffer allocation failed"},
          {max, "error a: i2cComplexTransaction: send buffer allocation failed"},
          {max, "lib QuorbitDataAdapter_i2cComplexTransaction a 80 s1r2 [10] 1 512",
           "error a: i2cComplexTransaction: output buffer allocation failed"},
          {max, "lib QuorbitDataAdapter_i2cComplexTransaction a 80 s1r2 [10] 1 512",
           "a[0] recvData 255 255"}}},
        {"a i2cComplexTransaction 80 r2",
         {{max, "error a: i2cComplexTransaction: receive buffer allocation failed"},
          {max, "lib QuorbitDataAdapter_i2cComplexTransaction a 80 r2 null 0 512",
           "error a: i2cComplexTransaction: output buffer allocation failed"},
          {max, "lib QuorbitDataAdapter_i2cComplexTransaction a 80 r2 null 0 512",
           "a[0] recvData 255 255"}}},
    };
    Adapter a(true);
    for (const AllocationCase& c : cases)
        for (std::size_t n = 1; n <= c.outputs.size(); n++) {
            // Makes the n-th allocation from here on fail. For the last entry n is one more than
            // the message allocates, so nothing fails and the full reply is expected. A change
            // that adds or removes an allocation shifts the entries and shows up here.
            qhost::sysmem_fail_at(static_cast<long>(n));
            EXPECT_EQ(a.s.run(c.line), c.outputs[n - 1]) << c.line << ", allocation " << n;
            // Disarms the failure. After the last entry it has not been used up and would
            // otherwise strike an allocation of a later run.
            qhost::sysmem_fail_at(0);
            // Checked for each failing position, so a buffer left behind on one error path is
            // reported with the message and the allocation that caused it.
            EXPECT_EQ(qhost::sysmem_live(), 0) << c.line << ", allocation " << n;
        }
}

TEST_F(DataAdapterTest, RefusedCallsPostTheirFailureTextAndOutputNothing) {
    Adapter a(true);
    const std::string max = "lib QuorbitDataAdapter_getMaxReceivePacketLength a";
    // The traced line before each error shows that the call did reach the library with its bytes
    // converted. No recvData may follow, although the receive buffers exist by then.
    const std::pair<const char*, Lines> cases[] = {
        {"sendPacket 7",
         {"lib QuorbitDataAdapter_sendPacket a [07] 1", "error a: sendPacket failed: bus fault"}},
        {"sendPacketWaitResponse 7",
         {max, "lib QuorbitDataAdapter_sendPacketWaitResponse a [07] 1 512",
          "error a: sendPacketWaitResponse failed: bus fault"}},
        {"i2cSendReceive 80 7 2",
         {"lib QuorbitDataAdapter_i2cSendReceive a 80 [07] 1 2",
          "error a: i2cSendReceive failed: bus fault"}},
        {"i2cComplexTransaction 80 s1r2 7",
         {max, "lib QuorbitDataAdapter_i2cComplexTransaction a 80 s1r2 [07] 1 512",
          "error a: i2cComplexTransaction failed: bus fault"}},
    };
    for (const auto& [message, lines] : cases) {
        const std::string m = message;
        // The message name up to the first space is also the name of the library function to fail.
        const std::string function = m.substr(0, m.find(' '));
        EXPECT_EQ(a.s.run("sim fail QuorbitDataAdapter_" + function + " 5 \"bus fault\"\na " + m),
                  lines);
    }
    // The maximum receive length refused: nothing is allocated or sent.
    for (const char* m : {"sendPacketWaitResponse 7", "i2cComplexTransaction 80 r1"}) {
        const std::string message = m;
        const std::string name = message.substr(0, message.find(' '));
        const long allocations = qhost::sysmem_allocations();
        // This error shows the return code in hexadecimal, 5 as 0x05, where the transfer failures
        // show the library's detail text.
        EXPECT_EQ(
            a.s.run("sim fail QuorbitDataAdapter_getMaxReceivePacketLength 5\na " + message),
            (Lines{max, "error a: " + name + ": failed to get max receive packet length: 0x05"}));
        EXPECT_EQ(qhost::sysmem_allocations(), allocations);
    }
    // A refusal of the library's own: the device does not acknowledge.
    EXPECT_EQ(a.s.run("trace off\na i2cSendReceive 33 1"),
              (Lines{"error a: i2cSendReceive failed: no acknowledge from I2C address 0x21"}));
}

// The messages whose reply is what the device responds, with their arguments.
const char* const responding_messages[] = {"sendPacketWaitResponse 1",
                                           "i2cComplexTransaction 80 r1"};

TEST_F(DataAdapterTest, RepliesLongerThanOneMessageCanCarryAreRefusedWhole) {
    Adapter a;
    const QuorbitHandle h = handle(a.s, "a");
    a.s.run("sim set a MaxReceivePacketLength 40000");
    for (const std::string m : responding_messages) {
        ASSERT_EQ(qlib::respond(h, std::vector<uint8_t>(40000, 7)), "");
        EXPECT_EQ(a.s.run("a " + m), (Lines{"error a: " + m.substr(0, m.find(' ')) +
                                            ": response of 40000 bytes is longer than one "
                                            "message can carry (32767)"}));
    }
    // The longest reply that fits goes out whole.
    ASSERT_EQ(qlib::respond(h, std::vector<uint8_t>(32767, 7)), "");
    Lines out = a.s.run("a sendPacketWaitResponse 1");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(atom_count(out[0]), 32767u);
    out = a.s.run("a i2cSendReceive 80 0 32767");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(atom_count(out[0]), 32767u);
}

TEST_F(DataAdapterTest, AReceivedLengthBeyondTheBufferIsClampedAndReported) {
    Adapter a;
    const QuorbitHandle h = handle(a.s, "a");
    a.s.run("sim set a MaxReceivePacketLength 4");
    for (const std::string m : responding_messages) {
        ASSERT_EQ(qlib::respond(h, {1, 2, 3, 4}), "");
        ASSERT_EQ(qlib::over_report(h, 100), "");
        EXPECT_EQ(a.s.run("a " + m),
                  (Lines{"error a: " + m.substr(0, m.find(' ')) +
                             ": the library reported 104 bytes received into a buffer of 4; only "
                             "4 are used",
                         "a[0] recvData 1 2 3 4"}));
    }
}

// Two lengths fail at different points. 40000 is over the message limit and is refused before
// anything is allocated; -1 gets as far as the receive buffer, whose allocation fails after the
// send buffer was made. Tracing is on, so the missing "lib" lines show that neither request was
// sent.
TEST_F(DataAdapterTest, I2cReceiveLengthsAreRefusedWhenNoMessageCouldCarryThemOrNoBufferHoldThem) {
    Adapter a(true);
    const long allocations = qhost::sysmem_allocations();
    EXPECT_EQ(a.s.run("a i2cSendReceive 80 16 40000"),
              (Lines{"error a: i2cSendReceive: receive length of 40000 bytes is longer than one "
                     "message can carry (32767)"}));
    // Taken before the second request below, which does allocate and would change the count.
    EXPECT_EQ(qhost::sysmem_allocations(), allocations);
    // A negative length is too large to allocate: nothing is sent, and the
    // send buffer is released (checked by the fixture).
    EXPECT_EQ(a.s.run("a i2cSendReceive 80 16 -1"),
              (Lines{"error a: i2cSendReceive: receive buffer allocation failed"}));
}

TEST_F(DataAdapterTest, AsyncSendIsSilentOnSuccessAndPostsOneLineForAFailedCompletion) {
    Adapter a;
    // The wait gives the completion time to arrive, so the empty output covers the finished send
    // and not just the call that started it.
    EXPECT_EQ(a.s.run("a sendPacketAsync 1 2 3\nwait 1"), Lines{});
    // The handler returns before the send is over: the failure follows it.
    EXPECT_EQ(a.s.run("sim fail QuorbitDataAdapter_sendPacket_async 5 \"bus busy\"\n"
                      "a sendPacketAsync 1 2 3"),
              Lines{});
    // The failure set up above was not printed by the script that sent the packet; it appears only
    // once time passes and the completion runs.
    EXPECT_EQ(a.s.run("wait 1"), (Lines{"error a: sendPacketAsyncAsync failed: bus busy"}));
    // A refusal of the library's own arrives through the completion too.
    EXPECT_EQ(a.s.run("sim detach a\na sendPacketAsync 1\nwait 1"),
              (Lines{"a[0] detach",
                     "error a: sendPacketAsyncAsync failed: channel is not attached to a device: "
                     "open it and wait for the attach"}));
}

// However many sends are refused at once, each refusal is posted: a
// completion never waits for room in the object's event queue.
TEST_F(DataAdapterTest, ABurstOfRefusedCompletionsPostsEveryOneAndLosesNone) {
    for (const int sends : {257, 1000}) {
        // Each round has its own session and object, so nothing queued in the first can count
        // towards the second.
        Adapter a;
        // A plain "sim fail" is spent on one call. The standing form is needed here so that each
        // send of the burst is refused.
        std::string script = "sim fail-always QuorbitDataAdapter_sendPacket_async 5 \"bus busy\"\n";
        for (int i = 0; i < sends; i++)
            script += "a sendPacketAsync 1 2 3\n";
        // No completion has run yet when the script ends, so the refusals are still outstanding
        // together; the wait below then delivers them at once.
        EXPECT_EQ(a.s.run(script), Lines{});
        // The expected output is the same line repeated once per send, so a single lost or doubled
        // refusal changes the count. "sim clear" then removes the standing failure before the next
        // round.
        EXPECT_EQ(a.s.run("wait 1\nsim clear"),
                  Lines(static_cast<std::size_t>(sends),
                        "error a: sendPacketAsyncAsync failed: bus busy"))
            << sends << " sends";
        // Each send allocates a report for its completion. None may be left once the refusals have
        // been posted.
        EXPECT_EQ(qhost::sysmem_live(), 0);
    }
}

TEST_F(DataAdapterTest, FreeingTheObjectWithACompletionPendingIsSafe) {
    // The same failed send posts its line after the wait when the object
    // lives (above); freed first, its completion never runs.
    Adapter a;
    // The object is freed in the same script, before the wait lets any time pass, so the
    // completion is still pending at that moment. An error line here would mean it ran for an
    // object that no longer exists.
    EXPECT_EQ(a.s.run("sim fail QuorbitDataAdapter_sendPacket_async 5 \"bus busy\"\n"
                      "a sendPacketAsync 1 2 3\nfree a\nwait 1"),
              Lines{});
}

} // namespace

// What the library's tests share: a fresh rig per test, handles that delete
// themselves, a recorder of the callbacks a handle gets, the last error read
// the way the frame reads it, and the table of the rig's channel types.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "quorbitlib.h"
#include "quorbitsim.h"

namespace qtest {

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override { qlib::reset(); }
    // Hooks may refer to the test's own state.
    void TearDown() override {
        qlib::set_trace_hook(nullptr);
        qlib::set_create_hook(nullptr);
    }
};

// A channel handle, deleted when the test leaves its scope.
class Channel {
public:
    using Function = QuorbitReturnCode (*)(QuorbitHandle*);
    Channel(Function create, Function destroy) : destroy_(destroy) {
        EXPECT_EQ(create(&handle_), QUORBIT_OK);
    }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;
    ~Channel() {
        if (handle_)
            destroy_(&handle_);
    }
    QuorbitHandle get() const { return handle_; }
    QuorbitReturnCode destroy() { return destroy_(&handle_); }
    QuorbitHandle* address() { return &handle_; }

private:
    QuorbitHandle handle_ = nullptr;
    Function destroy_;
};

inline Channel motor() {
    return Channel(QuorbitMotorPositionController_create, QuorbitMotorPositionController_delete);
}
inline Channel led_array() {
    return Channel(QuorbitLEDArray_create, QuorbitLEDArray_delete);
}
inline Channel data_adapter() {
    return Channel(QuorbitDataAdapter_create, QuorbitDataAdapter_delete);
}

// Records attach, detach and error callbacks of the handles it listens to as
// "NAME attach", "NAME detach", "NAME error CODE TEXT", with the threads they
// ran on.
class Events {
public:
    void listen(QuorbitHandle h, std::string name) {
        {
            std::lock_guard lock(mutex_);
            names_[h] = std::move(name);
        }
        ASSERT_EQ(Quorbit_setOnAttachHandler(h, on_attach, this), QUORBIT_OK);
        ASSERT_EQ(Quorbit_setOnDetachHandler(h, on_detach, this), QUORBIT_OK);
        ASSERT_EQ(Quorbit_setOnErrorHandler(h, on_error, this), QUORBIT_OK);
    }
    std::vector<std::string> take() {
        std::lock_guard lock(mutex_);
        return std::exchange(seen_, {});
    }
    std::vector<std::thread::id> threads() {
        std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    void add(QuorbitHandle h, const std::string& what) {
        std::lock_guard lock(mutex_);
        seen_.push_back(names_[h] + " " + what);
        threads_.push_back(std::this_thread::get_id());
    }
    static void on_attach(QuorbitHandle h, void* ctx) {
        static_cast<Events*>(ctx)->add(h, "attach");
    }
    static void on_detach(QuorbitHandle h, void* ctx) {
        static_cast<Events*>(ctx)->add(h, "detach");
    }
    static void on_error(QuorbitHandle h, void* ctx, int32_t code, const char* text) {
        static_cast<Events*>(ctx)->add(h, "error " + std::to_string(code) + " " + text);
    }

    std::mutex mutex_;
    std::map<QuorbitHandle, std::string> names_;
    std::vector<std::string> seen_;
    std::vector<std::thread::id> threads_;
};

struct LastError {
    int32_t code = -1;
    std::string text;
    std::string detail;
};

// The calling thread's last error, read with the two-call protocol.
inline LastError last_error() {
    LastError e;
    const char* text = nullptr;
    size_t length = 0;
    EXPECT_EQ(Quorbit_getLastError(&e.code, &text, nullptr, &length), QUORBIT_OK);
    e.text = text ? text : "<null>";
    if (length > 0) {
        std::string buffer(length, '?');
        EXPECT_EQ(Quorbit_getLastError(&e.code, &text, buffer.data(), &length), QUORBIT_OK);
        EXPECT_EQ(buffer.back(), '\0');
        e.detail = buffer.c_str();
    }
    return e;
}

inline int32_t attached(QuorbitHandle h) {
    int32_t value = -1;
    EXPECT_EQ(Quorbit_getAttached(h, &value), QUORBIT_OK);
    return value;
}

// Opens the handle and lets the library deliver what the open made due.
inline void open_and_settle(QuorbitHandle h) {
    EXPECT_EQ(Quorbit_open(h), QUORBIT_OK);
    qlib::settle();
}

// One channel type of the rig: its create and delete functions and where its
// one device channel sits on the hub.
struct ChannelKind {
    const char* name; // the class, and the prefix of the type's functions
    Channel::Function create;
    Channel::Function destroy;
    Quorbit_ChannelClass channel_class;
    int32_t hub_port;

    Channel make() const { return Channel(create, destroy); }
};

inline const ChannelKind channel_kinds[] = {
    {"QuorbitMotorPositionController", QuorbitMotorPositionController_create,
     QuorbitMotorPositionController_delete, CHANNEL_CLASS_MOTOR_POSITION_CONTROLLER, 0},
    {"QuorbitLEDArray", QuorbitLEDArray_create, QuorbitLEDArray_delete, CHANNEL_CLASS_LED_ARRAY, 1},
    {"QuorbitDataAdapter", QuorbitDataAdapter_create, QuorbitDataAdapter_delete,
     CHANNEL_CLASS_DATA_ADAPTER, 2},
};

inline void PrintTo(const ChannelKind& kind, std::ostream* os) {
    *os << kind.name;
}

inline std::string kind_name(const ::testing::TestParamInfo<ChannelKind>& info) {
    return info.param.name;
}

} // namespace qtest

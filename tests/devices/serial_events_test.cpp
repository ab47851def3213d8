#include "devices/serial_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace navo::testing {
namespace {

using Codes = std::vector<int>;

SerialPollState WithCounters(SerialCounters c) {
    SerialPollState s;
    s.Counters = c;
    s.Lines = ModemLines{};
    return s;
}

SerialPollState WithLines(ModemLines l) {
    SerialPollState s;
    s.Counters = SerialCounters{};
    s.Lines = l;
    return s;
}

TEST(SerialEvents, EveryCodeHasItsText) {
    struct Case {
        int code;
        bool error;
        const char* text;
    };
    const Case cases[] = {
        {6, false, "Phone is Ringing"},      {7, false, "EOF Detected"},          {1001, true, "Break Received"},
        {1002, true, "CTS Timeout"},         {1003, true, "DSR Timeout"},         {1004, true, "Framing Error"},
        {1006, true, "Overrun Error"},       {1007, true, "Carrier Detect Timeout"},
        {1008, true, "Receive Buffer Overflow"}, {1009, true, "Parity Error"},   {1010, true, "Transmit Buffer Full"},
        {1011, true, "Error retrieving DCB"}, {3, false, "CTS Changed"},         {5, false, "CD Changed"},
    };
    for (const Case& c : cases) {
        const SerialEventText* e = FindSerialEvent(c.code);
        ASSERT_NE(e, nullptr) << c.code;
        EXPECT_EQ(e->IsError, c.error) << c.code;
        EXPECT_STREQ(e->Text, c.text) << c.code;
    }
    for (const int unknown : {0, 1, 2, 1000, 1005, 1012}) EXPECT_EQ(FindSerialEvent(unknown), nullptr) << unknown;
}

TEST(SerialEvents, CounterGrowthAndLineChangesBecomeEvents) {
    const SerialCounters none{};
    auto grown = [](uint32_t SerialCounters::*field, uint32_t by) {
        SerialCounters c{7, 7, 7, 7, 7};
        c.*field += by;
        return c;
    };
    struct Case {
        const char* what;
        SerialPollState before, after;
        Codes want;
    };
    SerialPollState noCounters = WithCounters(none);
    noCounters.Counters.reset();
    SerialPollState noLines = WithLines({true, true, true, true});
    noLines.Lines.reset();
    SerialPollState unreadable = WithCounters(none);
    unreadable.SettingsReadable = false;
    const SerialCounters base{7, 7, 7, 7, 7};
    const Case cases[] = {
        {"nothing new", WithCounters(base), WithCounters(base), {}},
        {"frame", WithCounters(base), WithCounters(grown(&SerialCounters::Frame, 1)), {1004}},
        {"parity, by three: one event", WithCounters(base), WithCounters(grown(&SerialCounters::Parity, 3)), {1009}},
        {"overrun", WithCounters(base), WithCounters(grown(&SerialCounters::Overrun, 1)), {1006}},
        {"break", WithCounters(base), WithCounters(grown(&SerialCounters::Break, 1)), {1001}},
        {"buffer overrun", WithCounters(base), WithCounters(grown(&SerialCounters::BufferOverrun, 1)), {1008}},
        {"all at once, in order", WithCounters(none), WithCounters({1, 1, 1, 1, 1}), {1001, 1004, 1006, 1008, 1009}},
        {"a port without counters", noCounters, noCounters, {}},
        {"counters that start later are a baseline", noCounters, WithCounters(base), {}},
        {"cts up", WithLines({}), WithLines({true, false, false, false}), {3}},
        {"dsr down", WithLines({false, true, false, false}), WithLines({}), {4}},
        {"carrier up", WithLines({}), WithLines({false, false, true, false}), {5}},
        {"ring starts", WithLines({}), WithLines({false, false, false, true}), {6}},
        {"ring ends: nothing", WithLines({false, false, false, true}), WithLines({}), {}},
        {"a port without lines", noLines, noLines, {}},
        {"lines before counters", WithLines({}), [] {
             SerialPollState s = WithLines({true, false, false, false});
             s.Counters = SerialCounters{0, 1, 0, 0, 0};
             return s;
         }(), {3, 1009}},
        {"settings no longer readable", WithCounters(none), unreadable, {1011}},
        {"still unreadable: once only", unreadable, unreadable, {}},
    };
    for (const Case& c : cases) {
        SerialLineWatch watch;
        watch.Start(c.before);
        EXPECT_EQ(watch.Poll(c.after, 100), c.want) << c.what;
    }
}

TEST(SerialEvents, LineTimeOutsWhileBytesWaitAndTransmitBufferFull) {
    SerialLineWatch watch;
    watch.CtsTimeoutMs = 300;
    watch.CdTimeoutMs = 0;  // never
    SerialPollState down = WithLines({false, true, false, false});
    down.TxQueued = 10;
    watch.Start(down);
    EXPECT_EQ(watch.Poll(down, 100), Codes{});
    EXPECT_EQ(watch.Poll(down, 100), Codes{});
    EXPECT_EQ(watch.Poll(down, 100), Codes{1002});
    EXPECT_EQ(watch.Poll(down, 100), Codes{});  // one event per stall

    SerialPollState drained = down;
    drained.TxQueued = 0;  // nothing to send: no stall
    EXPECT_EQ(watch.Poll(drained, 100), Codes{});
    EXPECT_EQ(watch.Poll(down, 200), Codes{});
    EXPECT_EQ(watch.Poll(down, 100), Codes{1002});  // a new stall counts from its start

    watch.DsrTimeoutMs = 100;
    SerialPollState dsrDown = WithLines({true, false, false, false});
    dsrDown.TxQueued = 1;
    watch.Start(dsrDown);
    EXPECT_EQ(watch.Poll(dsrDown, 100), Codes{1003});

    SerialPollState noLines = down;
    noLines.Lines.reset();  // no lines known: no time-outs
    watch.Start(noLines);
    EXPECT_EQ(watch.Poll(noLines, 1000), Codes{});

    SerialPollState full = WithLines({true, true, true, false});
    full.TxQueued = SerialLineWatch::kOutBufferSize;
    SerialPollState almost = full;
    almost.TxQueued = SerialLineWatch::kOutBufferSize - 1;
    watch.Start(almost);
    EXPECT_EQ(watch.Poll(almost, 100), Codes{});
    EXPECT_EQ(watch.Poll(full, 100), Codes{1010});
    EXPECT_EQ(watch.Poll(full, 100), Codes{});
    EXPECT_EQ(watch.Poll(almost, 100), Codes{});
    EXPECT_EQ(watch.Poll(full, 100), Codes{1010});
}

}  // namespace
}  // namespace navo::testing

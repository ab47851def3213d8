#include "cpmrun/stdio_console.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "core/host/host_calls.h"
#include "iobus/device_layer.h"
#include "iobus/device_record.h"

namespace navo {

void StdioConsole::Fill() {
    // An input that had nothing is asked again only after a while, so that a guest's looks
    // cost no system call each: a key waits that much longer at most.
    const auto now = std::chrono::steady_clock::now();
    if (now < nextPoll_) return;
    out_.Flush();  // the prompt first
    pollfd p{in_, POLLIN, 0};
    const int ready = ::poll(&p, 1, 0);
    if (ready == 0 || (ready < 0 && errno == EINTR)) {
        nextPoll_ = now + kPollGap;
        return;
    }
    if (ready < 0 || (p.revents & POLLNVAL) != 0) {
        atEnd_ = true;
        return;
    }
    const ssize_t n = HostReadOnce(in_, buffer_.data(), buffer_.size());
    if (n > 0) {
        head_ = 0;
        tail_ = static_cast<std::size_t>(n);
    } else if (n == 0) {
        atEnd_ = true;
    } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        atEnd_ = true;  // failed for good: no byte comes any more, and the host hears why
        if (OnFailed) OnFailed(errno);
    }
}

void StdioConsole::Offer() {
    if (head_ == tail_ && !atEnd_) Fill();
    if (head_ == tail_) return;
    byte_ = buffer_[head_++];
    waiting_ = true;
}

bool StdioConsole::InputReady(bool pending) {
    if (!waiting_ && (!Offering || Offering())) Offer();
    // A byte not yet taken keeps the receive request raised, also across a machine reset.
    if (waiting_ && !pending) SetStatus(StatusRxFull);
    return waiting_ ? devices_.GenericIsInputReady(DeviceNumber) : pending;
}

bool StdioConsole::CanGiveMore() {
    if (!waiting_ && head_ == tail_ && !atEnd_) Fill();
    return !AtEnd();
}

bool StdioConsole::AwaitInput(int ms) {
    if (waiting_ || head_ < tail_) return true;
    if (atEnd_) return false;
    // Only waits: the status reads read the input, and find its end, as the guest waits.
    pollfd p{in_, POLLIN, 0};
    if (::poll(&p, 1, ms) != 0) nextPoll_ = {};
    return true;
}

uint8_t StdioConsole::InputByte() {
    // The device layer dropped the receive request; the guest must wait again for the next.
    if (waiting_) ++taken_;
    waiting_ = false;
    return byte_;
}

void StdioConsole::OutPutByte(uint8_t& value) {
    ++written_;
    screen_.Put(value);
    out_.Put(static_cast<char>(value));
    SetStatus(StatusTxEmpty);
}

}  // namespace navo

#include "cpmrun/stdio_console.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "core/host/end_signals.h"
#include "core/host/host_calls.h"
#include "iobus/device_layer.h"
#include "iobus/device_record.h"

namespace navo {

StdioConsole::StdioConsole(const Machine& m, DeviceLayer& devices, const InputWait& wait, int in, StandardOutput& out)
    : DeviceConsole(devices),
      m_(m),
      wait_(wait),
      in_(in),
      terminal_(::isatty(in) == 1),
      group_(::getpgrp()),
      out_(out),
      offer_(terminal_) {
    OwnsOutputWork = true;
    const int flags = ::fcntl(in_, F_GETFL);
    if (flags != -1 && (flags & O_ACCMODE) == O_WRONLY) atEnd_ = true;
}

bool StdioConsole::MayRead() {
    if (RunEnded && RunEnded()) return false;
    if (!terminal_) return true;
    const pid_t foreground = ::tcgetpgrp(in_);
    // A terminal that has hung up answers EIO: its reads give its end, which they may find.
    if (foreground < 0) return errno == EIO;
    if (foreground != group_) return false;
    if (InForeground) InForeground();
    return true;
}

bool StdioConsole::MayOffer(bool held) {
    if (!(screen_ == lookedAt_)) {
        lookedAt_ = screen_;
        movedAt_ = lastOutput_;
    }
    return offer_.AtLook(m_.Run.TStatesTotal(), std::max({m_.LastDeviceWork, lastTaken_, movedAt_}), held);
}

void StdioConsole::Fill() {
    // An input that had nothing is asked again only after a while, so that a guest's looks
    // cost no system call each: a key waits that much longer at most.
    const auto now = std::chrono::steady_clock::now();
    if (now < nextPoll_) return;
    out_.Flush();  // the prompt first
    pollfd p{in_, POLLIN, 0};
    const int ready = MayRead() ? ::poll(&p, 1, 0) : 0;
    if (ready == 0 || (ready < 0 && errno == EINTR)) {
        nextPoll_ = now + kPollGap;
        return;
    }
    if (ready < 0 || (p.revents & POLLNVAL) != 0) {
        atEnd_ = true;
        return;
    }
    // A terminal read with SIGTTIN blocked: where the run has left the foreground since it
    // looked, the read fails (EIO) instead of stopping the program.
    sigset_t ttin, before;
    sigemptyset(&ttin);
    sigaddset(&ttin, SIGTTIN);
    if (terminal_) ::pthread_sigmask(SIG_BLOCK, &ttin, &before);
    const ssize_t n = HostReadOnce(in_, buffer_.data(), buffer_.size());
    const int error = errno;
    if (terminal_) ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    if (n < 0 && errno == EIO && terminal_ && !MayRead()) {
        nextPoll_ = now + kPollGap;  // the keys wait until the run is in the foreground again
        return;
    }
    if (n > 0) {
        head_ = 0;
        tail_ = static_cast<std::size_t>(n);
    } else if (n == 0) {
        atEnd_ = true;
        // A terminal that hung up: where SIGHUP is taken, the hang-up ends the run as that
        // signal, whichever of the two the run finds first.
        if (terminal_ && ::tcgetpgrp(in_) < 0 && errno == EIO) TakeHangUp();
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
    const bool may = MayOffer(wait_.WaitingDevice() == DeviceNumber);  // follows the screen at every look
    if (!waiting_ && may) Offer();
    // A byte not yet taken keeps the receive request raised, also across a machine reset.
    if (waiting_ && !pending) SetStatus(StatusRxFull);
    return waiting_ ? devices_.GenericIsInputReady(DeviceNumber) : pending;
}

bool StdioConsole::ByInterrupt() const {
    if (devices_.ConsoleWindowOf(DeviceNumber) != this) return false;
    const int stub = devices_.DeviceTable[DeviceNumber].RxStub;
    return IsValidStub(stub) && m_.Ints.InterruptStubs[stub].Enabled();
}

void StdioConsole::ArriveByInterrupt(bool waits) {
    if (waiting_ || !ByInterrupt() || !offer_.ByInterrupt(waits)) return;
    Offer();
    if (waiting_) SetStatus(StatusRxFull);
}

bool StdioConsole::WantsToArrive() {
    if (offer_.Terminal() || waiting_ || !ByInterrupt()) return false;
    if (head_ == tail_ && !atEnd_) Fill();
    return head_ < tail_;
}

bool StdioConsole::CanGiveMore() {
    if (!waiting_ && head_ == tail_ && !atEnd_) Fill();
    return !AtEnd();
}

bool StdioConsole::AwaitInput(int ms) {
    if (waiting_ || head_ < tail_) return true;
    if (atEnd_) return false;
    // Only waits: the status reads read the input, and find its end, as the guest waits. An
    // input it may not read now is no reason to stop waiting.
    pollfd p{in_, POLLIN, 0};
    if (!MayRead()) {
        ::poll(nullptr, 0, ms);
    } else if (::poll(&p, 1, ms) != 0) {
        nextPoll_ = {};
    }
    return true;
}

uint8_t StdioConsole::InputByte() {
    // The device layer dropped the receive request; the guest must wait again for the next.
    // A byte taken is work: the next one waits until what it started has shown.
    if (waiting_) lastTaken_ = m_.Run.TStatesTotal();
    waiting_ = false;
    return byte_;
}

void StdioConsole::Show(uint8_t byte) {
    lastOutput_ = m_.Run.TStatesTotal();
    screen_.Put(byte);
    out_.Put(static_cast<char>(byte));
}

void StdioConsole::OutPutByte(uint8_t& value) {
    Show(value);
    SetStatus(StatusTxEmpty);
}

}  // namespace navo

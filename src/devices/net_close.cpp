#include "devices/net_close.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <utility>

#include "core/host/end_signals.h"
#include "devices/socket_end.h"

namespace navo {

using Clock = std::chrono::steady_clock;

// One connection on its way out. Its Qt objects (the socket, the look's timer and the
// handlers' context) go with deleteLater, since an end may come from their own events.
class NetCloses::Closing {
public:
    Closing(QTcpSocket* socket, LostReport lost)
        : socket_(socket), lost_(std::move(lost)), context_(new QObject),
          deadline_(Clock::now() + std::chrono::milliseconds(kLingerMs)) {
        // Whatever arrives is read, and dropped: the socket's own limit goes.
        socket->setReadBufferSize(0);
        QObject::connect(socket, &QTcpSocket::readyRead, context_, [this] { Drop(); });
        QObject::connect(socket, &QTcpSocket::bytesWritten, context_, [this] { Step(); });
        // The peer ended its side: the socket has handed its bytes on and closed.
        QObject::connect(socket, &QTcpSocket::disconnected, context_, [this] { End(false); });
        look_ = new QTimer(context_);
        look_->setInterval(kLookMs);
        QObject::connect(look_, &QTimer::timeout, context_, [this] { Step(); });
        look_->start();
        // What came before the close tells nothing of what the peer does now.
        seen_ = ArrivalsOf(socket->socketDescriptor());
        Drop();
        Step();
    }
    ~Closing() {
        if (done_) return;
        socket_->disconnect(context_);
        socket_->abort();
        delete socket_;
        delete context_;
    }
    Closing(const Closing&) = delete;
    Closing& operator=(const Closing&) = delete;

    bool Done() const { return done_; }

    int64_t Unsent() const {
        if (done_) return 0;
        return socket_->bytesToWrite() + HostUnsent(socket_->socketDescriptor(), shut_);
    }

    // Ends the close. At once (`atBound` false): the peer has taken every byte or ended its
    // side, so nothing is lost. At the bound: what the socket holds goes to the host if it
    // can take it; what it cannot is lost, and so is what the host holds if the peer is still
    // sending, since the close then resets the connection.
    void End(bool atBound) {
        if (done_) return;
        done_ = true;
        // Nothing of the close runs again: this object may go before its Qt objects do.
        socket_->disconnect(context_);
        look_->stop();
        look_->disconnect(context_);
        const intptr_t fd = socket_->socketDescriptor();
        int64_t lost = 0;
        if (atBound && fd >= 0) {
            if (socket_->bytesToWrite() > 0) {
                RaiseSendRoom(fd, socket_->bytesToWrite());
                socket_->flush();
            }
            const int64_t kept = socket_->bytesToWrite();
            if (kept == 0 && !shut_) shut_ = ShutSending(fd);
            Look(fd);
            const bool peerSending = socket_->state() == QAbstractSocket::ConnectedState &&
                                     (DropUnread(fd) > 0 || !QuietFor(kPeerQuietMs) || behind_);
            lost = kept + (peerSending ? HostUnsent(fd, shut_) : 0);
        }
        DropUnread(fd);  // nothing unread, so that the close is no reset
        socket_->abort();
        socket_->deleteLater();
        context_->deleteLater();  // its timer with it
        // Last, and from a copy: the report may reach code that forgets this close.
        const LostReport report = std::move(lost_);
        if (lost > 0 && report) report(lost);
    }

private:
    void Drop() {
        if (!done_ && socket_->bytesAvailable() > 0) socket_->readAll();
    }

    // Notes what the peer has sent since the last look: every segment with data, even one
    // the host dropped; and data that came without adding to what the host took in order is
    // still owed (the peer sends it again, maybe only after a long back-off), until more is
    // taken in order.
    void Look(intptr_t fd) {
        const HostArrivals now = ArrivalsOf(fd);
        if (now.DataSegments != seen_.DataSegments) {
            lastInput_ = Clock::now();
            behind_ = now.InOrder == seen_.InOrder;
        }
        seen_ = now;
    }

    // Shuts the sending side once the socket has handed the host every byte, and ends the
    // close once the peer has taken them all, or at the bound.
    void Step() {
        if (done_) return;
        Drop();
        if (socket_->state() != QAbstractSocket::ConnectedState) {
            // The peer ended its side; the socket hands its bytes on before it closes.
            if (socket_->state() == QAbstractSocket::UnconnectedState) End(false);
            else if (Clock::now() >= deadline_) End(true);
            return;
        }
        const intptr_t fd = socket_->socketDescriptor();
        Look(fd);
        if (!shut_ && socket_->bytesToWrite() == 0) {
            shut_ = ShutSending(fd);
            if (!shut_) {  // the connection has gone
                End(false);
                return;
            }
        }
        if (shut_ && HostUnsent(fd, false) == 0) End(false);  // the end of the stream taken too
        else if (Clock::now() >= deadline_) End(true);
    }

    // Whether the peer has sent nothing, taken or dropped, for `ms` (or never has: the time
    // since the host last took data then counts from the connection's start).
    bool QuietFor(int ms) const {
        return (seen_.DataSegments == 0 || seen_.MsSinceData >= static_cast<uint32_t>(ms)) &&
               Clock::now() - lastInput_ >= std::chrono::milliseconds(ms);
    }

    QTcpSocket* socket_;
    LostReport lost_;
    QObject* context_;
    QTimer* look_ = nullptr;  // the context's
    Clock::time_point deadline_;
    Clock::time_point lastInput_{};
    HostArrivals seen_;    // at the last look
    bool behind_ = false;  // the peer has sent data the host did not take
    bool shut_ = false;
    bool done_ = false;
};

NetCloses::NetCloses() = default;

NetCloses::~NetCloses() = default;

void NetCloses::Close(QTcpSocket* socket, LostReport lost) {
    if (socket == nullptr) return;
    if (!ending_) std::erase_if(closing_, [](const std::unique_ptr<Closing>& c) { return c->Done(); });
    closing_.push_back(std::make_unique<Closing>(socket, std::move(lost)));
}

bool NetCloses::Lingering() const {
    return std::any_of(closing_.begin(), closing_.end(), [](const std::unique_ptr<Closing>& c) { return !c->Done(); });
}

int64_t NetCloses::Unsent() const {
    int64_t unsent = 0;
    for (const std::unique_ptr<Closing>& c : closing_) unsent += c->Unsent();
    return unsent;
}

void NetCloses::Finish(int64_t ms) {
    DrainBound bound(ms);
    // Each lingering close looks every kLookMs, so the wait wakes at least that often.
    while (Lingering() && QCoreApplication::instance() != nullptr && !bound.Over(Unsent()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EndAll();
}

void NetCloses::EndAll() {
    // A report may start another close, which then ends too; the list keeps its order
    // meanwhile.
    ending_ = true;
    for (std::size_t i = 0; i < closing_.size(); ++i) closing_[i]->End(true);
    ending_ = false;
}

}  // namespace navo

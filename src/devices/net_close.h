// The graceful end of a network port's connection, as a web server's lingering close: a
// connection that ends while the guest's bytes may still be on their way loses none of them
// to its end. A socket closed with input unread makes the host answer the peer with a reset,
// which drops the bytes the host still holds to send; so a closing connection takes no more
// input for the guest but reads and drops whatever the peer still sends, shuts its sending
// side once the socket has handed the host every byte (the peer reads the end of the stream
// after the last one), and closes once the peer has taken every byte or ended its own side.
// At its bound it closes anyway: what the socket still holds is first
// handed to the host, and the bytes the host holds then go on to the peer after the close,
// unless the peer is still sending, when the close resets the connection and drops them. The
// bytes a close drops are told to its port. Every wait is the host's events: the socket's,
// and a short look at the host's queues, whose changes no event reports.
#pragma once

#include <QTcpSocket>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace navo {

class NetCloses {
public:
    // The longest a close lingers.
    static constexpr int kLingerMs = 3000;
    // A peer that sent nothing for this long as the bound comes is taken to have stopped
    // sending: the bytes the host holds go on to it after the close, as to a slow reader.
    static constexpr int kPeerQuietMs = 1000;
    // How often a lingering close looks whether the peer has taken every byte.
    static constexpr int kLookMs = 20;

    // Hears how many bytes a close dropped: those the socket could not hand the host, and
    // those the host held when the close reset the connection.
    using LostReport = std::function<void(int64_t bytes)>;

    NetCloses();
    // Ends every close still lingering at once, and tells nobody.
    ~NetCloses();
    NetCloses(const NetCloses&) = delete;
    NetCloses& operator=(const NetCloses&) = delete;

    // Takes over the connected `socket`, which nothing else serves any more, and ends it
    // gracefully within kLingerMs; `lost` hears of the bytes the end drops, if it drops any.
    void Close(QTcpSocket* socket, LostReport lost);
    // Whether a close still lingers.
    bool Lingering() const;
    // The bytes the lingering closes still hold to send, in their sockets and in the host.
    int64_t Unsent() const;
    // Runs the host's events while a close lingers, for `ms` at most (once an end signal
    // came, only while their bytes move), then ends those left as at their bound.
    void Finish(int64_t ms);
    // Ends every close still lingering now, as at its bound.
    void EndAll();

private:
    class Closing;
    std::vector<std::unique_ptr<Closing>> closing_;
    bool ending_ = false;  // EndAll walks the list
};

}  // namespace navo

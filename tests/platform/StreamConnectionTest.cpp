// A connection's reads and writes never wait past their deadline, a peer
// that has gone never ends the process, and the end of the connection
// reaches the peer even while another descriptor of it stays open.
#include "platform/StreamConnection.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <string>

namespace lorvane::platform {
namespace {

using Clock = StreamConnection::Clock;

// Two connected ends: `ours` for a StreamConnection, `peer` for the test.
struct SocketPair {
  SocketPair() {
    int ends[2] = {-1, -1};
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    ours = ends[0];
    peer = ends[1];
  }
  ~SocketPair() {
    if (peer >= 0) ::close(peer);
  }
  int ours = -1;
  int peer = -1;
};

TEST(StreamConnection, ReceivesWhatArrivedThenTheEndAndWaitsNoLongerThanItsDeadline) {
  SocketPair pair;
  StreamConnection connection(pair.ours);
  std::array<char, 16> buffer{};

  EXPECT_EQ(connection.ReceiveBefore(buffer, Clock::now() + std::chrono::milliseconds(50)).Outcome,
            Received::Status::TimedOut);
  EXPECT_FALSE(connection.WaitReadable(Clock::now()));

  ASSERT_EQ(::send(pair.peer, "GET /", 5, 0), 5);
  EXPECT_TRUE(connection.WaitReadable(Clock::now() + std::chrono::seconds(5)));
  const Received got = connection.ReceiveBefore(buffer, Clock::now() + std::chrono::seconds(5));
  ASSERT_EQ(got.Outcome, Received::Status::Bytes);
  EXPECT_EQ(std::string(buffer.data(), got.Count), "GET /");

  ::shutdown(pair.peer, SHUT_WR);
  EXPECT_TRUE(connection.WaitReadable(Clock::now() + std::chrono::seconds(5)));
  EXPECT_EQ(connection.ReceiveBefore(buffer, Clock::now() + std::chrono::seconds(5)).Outcome,
            Received::Status::End);
}

TEST(StreamConnection, SendingToAPeerThatIsGoneOrDoesNotReadFailsWithoutEndingTheProcess) {
  {
    SocketPair pair;
    StreamConnection connection(pair.ours);
    // More than the system buffers: the peer never reads, so the window
    // stays full until the deadline.
    const std::string answer(8 << 20, 'x');
    EXPECT_FALSE(connection.SendAllBefore(answer, Clock::now() + std::chrono::milliseconds(100)));
  }
  SocketPair pair;
  StreamConnection connection(pair.ours);
  ::close(pair.peer);
  pair.peer = -1;
  EXPECT_FALSE(
      connection.SendAllBefore("HTTP/1.1 200 OK\r\n", Clock::now() + std::chrono::seconds(5)));
}

TEST(StreamConnection, ItsEndReachesThePeerWhileACopyOfTheDescriptorStaysOpen) {
  SocketPair pair;
  const int copy = ::dup(pair.ours);
  { StreamConnection connection(pair.ours); }
  char byte = 0;
  EXPECT_EQ(::recv(pair.peer, &byte, 1, MSG_DONTWAIT), 0) << "the peer reads the end of the stream";
  ::close(copy);
}

TEST(StreamConnection, NamesBothEndsOfALoopbackConnection) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  sockaddr_in clientAddress{};
  length = sizeof clientAddress;
  ASSERT_EQ(::getsockname(client, reinterpret_cast<sockaddr*>(&clientAddress), &length), 0);

  {
    StreamConnection connection(::accept(listener, nullptr, nullptr));
    const auto local = connection.LocalAddress();
    const auto peer = connection.PeerAddress();
    ASSERT_TRUE(local && peer);
    EXPECT_EQ(local->Ip, "127.0.0.1");
    EXPECT_EQ(local->Port, ntohs(address.sin_port));
    EXPECT_EQ(peer->Ip, "127.0.0.1");
    EXPECT_EQ(peer->Port, ntohs(clientAddress.sin_port));
  }
  ::close(client);
  ::close(listener);
}

}  // namespace
}  // namespace lorvane::platform

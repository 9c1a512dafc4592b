/*
 * Tests WinInetUrlConnection against a LoopbackHttpServer whose handler is chosen per test and
 * whose recorded requests show what the client sent. A connection issues no request until open()
 * or getInputStream(). The first successful open supplies one stream that is reused, and reads
 * return 0 at the end of the body. An open() that fails writes "Failed to open URL [url] : reason"
 * to the headless engine's log. Failures during reading are thrown as IOException carrying an
 * errno code. The tests cover redirects, schemes, error statuses, time-outs, hang-ups and a stream
 * that outlives its connection.
 */
#include "dxdriver/WinInetUrlConnection.h"
#include "engine/IOException.h"
#include "engine/RefPtr.h"
#include "tests/dxdriver/LoopbackHttpServer.h"
#include "tests/support/HeadlessEngineTest.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace dxdrivertest {
namespace {

using dxdriver::WinInetUrlConnection;
using Connection = RefPtr<WinInetUrlConnection>;

// Builds on HeadlessEngineTest, whose engine() log the tests inspect for open failures.
class UrlConnectionTest : public testsupport::HeadlessEngineTest {
protected:
    // As the time-out tests show, the second time-out argument bounds the wait for response data,
    // both while opening and while reading.
    static Connection connect(const std::string& url)
    {
        Connection connection = new WinInetUrlConnection(url);
        connection->setTimeouts(5000, 5000);
        return connection;
    }

    // Everything the stream gives until its end.
    static std::string readAll(engine::InputStream* stream, int32_t chunk)
    {
        std::string out;
        std::vector<char> buffer(static_cast<std::size_t>(chunk));
        int32_t n;
        while ((n = stream->read(buffer.data(), chunk)) > 0)
            out.append(buffer.data(), static_cast<std::size_t>(n));
        return out;
    }
};

// Byte i is (i*7 + i/251) & 0xff. The i/251 term shifts the sequence every 251 bytes, so it does
// not repeat with a 256-byte period. For example, byte 251 is 1758 & 255 = 222 rather than 229.
std::string pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    return bytes;
}

// Serves /data (the body given), redirects and errors by path.
LoopbackHttpServer::Handler serving(const std::string& body)
{
    return [body](LoopbackHttpServer&, int socket, const std::string& request) {
        // A prefix test on the request line. The trailing space stops "/data" from also matching a
        // longer path such as "/database".
        auto is = [&](const char* path) { return request.rfind(std::string("GET ") + path + " ", 0) == 0; };
        if (is("/data"))
            LoopbackHttpServer::send(socket, LoopbackHttpServer::response(200, body));
        else if (is("/moved"))
            LoopbackHttpServer::send(socket, LoopbackHttpServer::response(302, "", "Location: /data\r\n"));
        else if (is("/escape"))
            LoopbackHttpServer::send(socket, LoopbackHttpServer::response(302, "", "Location: file:///etc/hostname\r\n"));
        else if (is("/empty"))
            LoopbackHttpServer::send(socket, LoopbackHttpServer::response(200, ""));
        else
            LoopbackHttpServer::send(socket, LoopbackHttpServer::response(404, "no such page"));
    };
}

TEST_F(UrlConnectionTest, ReadsTheWholeBodyThroughOneStream)
{
    // The body is 3145745 bytes, so 1000-byte reads end with 745 bytes after 3145 full chunks.
    const std::string body = pattern(3 * 1024 * 1024 + 17);
    LoopbackHttpServer server(serving(body));
    RefPtr<engine::UrlConnection> connection = dxdriver::openUrlConnection(server.url("/data"));
    ASSERT_TRUE(connection);
    // openUrlConnection has not yet made a request at this point.
    EXPECT_TRUE(server.requests().empty()) << "a new connection is not opened yet";
    engine::InputStream* stream = connection->getInputStream();
    ASSERT_NE(stream, nullptr);
    // A second call hands back the same stream rather than making a new request.
    EXPECT_EQ(connection->getInputStream(), stream);
    // Once the stream is open, open() reports false.
    EXPECT_FALSE(connection->open());
    EXPECT_EQ(readAll(stream, 1000), body);
    char byte;
    // Reading past the end keeps returning 0 rather than failing.
    EXPECT_EQ(stream->read(&byte, 1), 0);
    EXPECT_TRUE(stream->close());

    // A single request means that neither the repeated getInputStream() nor open() went to the
    // server again.
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string request = server.requests()[0];
    EXPECT_EQ(request.rfind("GET /data HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("User-Agent: Dunmor Game\r\n"), std::string::npos) << request;
    // With the cache left at its default, no no-cache header is sent.
    EXPECT_EQ(request.find("no-cache"), std::string::npos) << request;
    EXPECT_EQ(engine().getLog(), "");
}

TEST_F(UrlConnectionTest, WithoutTheCacheTheRequestAsksForAFreshCopy)
{
    LoopbackHttpServer server(serving("fresh"));
    Connection connection = connect(server.url("/data"));
    connection->setUseCache(false);
    EXPECT_FALSE(connection->getUseCache());
    ASSERT_TRUE(connection->open());
    EXPECT_EQ(readAll(connection->getInputStream(), 64), "fresh");
    const std::string request = server.requests().at(0);
    EXPECT_NE(request.find("Cache-Control: no-cache\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("Pragma: no-cache\r\n"), std::string::npos) << request;
}

TEST_F(UrlConnectionTest, EmptyBodyOpensAndEndsAtOnce)
{
    LoopbackHttpServer server(serving("x"));
    Connection connection = connect(server.url("/empty"));
    ASSERT_TRUE(connection->open());
    char buffer[8];
    // The open succeeds even with no body, and the first read already reports the end.
    EXPECT_EQ(connection->getInputStream()->read(buffer, 8), 0);
}

TEST_F(UrlConnectionTest, RedirectsAreFollowedWithinHttp)
{
    LoopbackHttpServer server(serving("moved here"));
    Connection connection = connect(server.url("/moved"));
    ASSERT_TRUE(connection->open());
    EXPECT_EQ(readAll(connection->getInputStream(), 4), "moved here");
    // Two requests were made: the 302 to /moved and the followed GET of /data.
    EXPECT_EQ(server.requests().size(), 2u);

    Connection escape = connect(server.url("/escape"));
    // The redirect target is a file URL, so the open fails and no stream is handed out.
    EXPECT_FALSE(escape->open());
    EXPECT_EQ(escape->getInputStream(), nullptr);
    EXPECT_TRUE(engine().logContains("Failed to open URL [" + server.url("/escape") + "] : "));
}

TEST_F(UrlConnectionTest, ErrorStatusFailsTheOpen)
{
    LoopbackHttpServer server(serving("x"));
    Connection connection = connect(server.url("/missing"));
    EXPECT_FALSE(connection->open());
    EXPECT_EQ(engine().getLog(),
              "Failed to open URL [" + server.url("/missing") + "] : The requested URL returned error: 404\n");
    EXPECT_EQ(connection->getInputStream(), nullptr); // tries once more
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(UrlConnectionTest, OnlyHttpAndHttpsAreOpened)
{
    LoopbackHttpServer server(serving("x"));
    const std::string port = std::to_string(server.port());
    for (const std::string& url : {std::string("file:///etc/hostname"), std::string("FILE:///etc/hostname"),
                                   "ftp://127.0.0.1:" + port + "/data", "dict://127.0.0.1:" + port + "/",
                                   std::string("127.0.0.1:") + port + "/data", std::string()}) {
        engine().clearLog();
        Connection connection = connect(url);
        EXPECT_FALSE(connection->open()) << url;
        EXPECT_EQ(engine().getLog(), "Failed to open URL [" + url + "] : only http and https URLs can be opened\n");
    }
    // Every refusal happens before any request reaches the server.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(UrlConnectionTest, UpperCaseSchemeIsHttpToo)
{
    LoopbackHttpServer server(serving("upper"));
    // The scheme is matched without regard to case.
    Connection connection = connect("HTTP://127.0.0.1:" + std::to_string(server.port()) + "/data");
    ASSERT_TRUE(connection->open());
    EXPECT_EQ(readAll(connection->getInputStream(), 16), "upper");
}

TEST_F(UrlConnectionTest, HttpsNeedsATlsPeer)
{
    LoopbackHttpServer server([](LoopbackHttpServer&, int socket, const std::string&) {
        // The handler answers every request with plain HTTP, so a TLS handshake cannot complete.
        LoopbackHttpServer::send(socket, LoopbackHttpServer::response(200, "plain text"));
    });
    Connection connection = connect("https://127.0.0.1:" + std::to_string(server.port()) + "/data");
    EXPECT_FALSE(connection->open());
    EXPECT_TRUE(engine().logContains("Failed to open URL [https://127.0.0.1:"));
}

TEST_F(UrlConnectionTest, RefusedConnectionFailsTheOpen)
{
    // A port that was just free and has nobody listening on it.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    // Value-initialised, so sin_port is 0 and bind lets the system pick a free port. getsockname
    // then reads that port back. The socket is closed without ever listening, so a connection to
    // the port is refused.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size), 0);
    ::close(probe);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/data";
    Connection connection = connect(url);
    EXPECT_FALSE(connection->open());
    EXPECT_TRUE(engine().logContains("Failed to open URL [" + url + "] : "));
}

// The server sends part of a 100-byte body, then goes quiet or hangs up.
LoopbackHttpServer::Handler partialBody(bool hangUp)
{
    return [hangUp](LoopbackHttpServer& server, int socket, const std::string&) {
        // Content-Length promises 100 bytes, but only the 10 digits are sent.
        LoopbackHttpServer::send(socket, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789");
        // Long enough for the client to open and read what came; a silent
        // server outlasts the client's read time-out.
        server.waitForStop(hangUp ? 300 : 20000);
    };
}

// Drains the stream and returns the IOException's error code, or 0 if the stream ended without
// throwing.
int readErrorCode(engine::InputStream* stream)
{
    char buffer[64];
    try {
        while (stream->read(buffer, sizeof buffer) > 0) {
        }
    } catch (const engine::IOException& e) {
        return e.getErrorCode();
    }
    return 0;
}

TEST_F(UrlConnectionTest, SilentServerTimesOutWhileReading)
{
    LoopbackHttpServer server(partialBody(false));
    Connection connection = connect(server.url("/data"));
    // A 300 ms read time-out, far shorter than the server's 20000 ms silence.
    connection->setTimeouts(5000, 300);
    engine::InputStream* stream = connection->getInputStream();
    ASSERT_NE(stream, nullptr);
    char buffer[64];
    // The 10 bytes that did arrive come back first; only the next read waits and fails.
    EXPECT_EQ(stream->read(buffer, sizeof buffer), 10);
    EXPECT_EQ(readErrorCode(stream), ETIMEDOUT);
}

TEST_F(UrlConnectionTest, ServerThatNeverAnswersFailsTheOpen)
{
    // The handler never writes anything.
    LoopbackHttpServer server([](LoopbackHttpServer& self, int, const std::string&) { self.waitForStop(20000); });
    Connection connection = connect(server.url("/data"));
    connection->setTimeouts(5000, 300);
    EXPECT_FALSE(connection->open());
    // With no answer within the 300 ms time-out, the open fails with "No answer from the server".
    EXPECT_TRUE(engine().logContains("Failed to open URL [" + server.url("/data") + "] : No answer from the server"));
}

TEST_F(UrlConnectionTest, ServerHangingUpEarlyIsAReadError)
{
    // The server hangs up after 300 ms, well inside the connection's 5000 ms time-outs, so the
    // hang-up arrives before a time-out can.
    LoopbackHttpServer server(partialBody(true));
    Connection connection = connect(server.url("/data"));
    engine::InputStream* stream = connection->getInputStream();
    ASSERT_NE(stream, nullptr);
    char buffer[64];
    EXPECT_EQ(stream->read(buffer, sizeof buffer), 10);
    // The body ends 90 bytes short, which the reader reports as ECONNRESET.
    EXPECT_EQ(readErrorCode(stream), ECONNRESET);
}

TEST_F(UrlConnectionTest, StreamOutlivingItsConnectionReadsNothing)
{
    LoopbackHttpServer server(serving(pattern(1000)));
    // Holds its own reference, so the stream survives the connection's scope.
    RefPtr<engine::InputStream> stream;
    {
        Connection connection = connect(server.url("/data"));
        stream = connection->getInputStream();
        ASSERT_TRUE(stream);
    }
    char buffer[16];
    // After the connection is released, the stream returns 0 even though the 1000-byte body was
    // never read.
    EXPECT_EQ(stream->read(buffer, sizeof buffer), 0);
}

} // namespace
} // namespace dxdrivertest

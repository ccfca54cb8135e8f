/*
 * A worker thread, started by the constructor, accepts connections in Serve and passes each one to
 * Handle, which reads the request head, looks its path up and writes the reply. The answer map and
 * the stop flag are shared with the test's thread under one mutex, so Set may be called while the
 * server runs. The destructor raises the flag, wakes a delayed answer and joins the thread.
 */
#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for tests: answers each path with a fixed status and body,
// optionally after a delay, one connection at a time. Stops (and drops a delayed answer) when it
// is destroyed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace TestSupport {

class LocalHttpServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        std::chrono::milliseconds delay{0};
    };

    LocalHttpServer() {
        _listen = ::socket(AF_INET, SOCK_STREAM, 0);
        if (_listen < 0) throw std::runtime_error("socket");
        int yes = 1;
        ::setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port; getsockname reads the choice back for Url.
        addr.sin_port = 0;
        if (::bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0 || ::listen(_listen, 8) < 0)
            throw std::runtime_error("bind/listen");
        socklen_t len = sizeof addr;
        ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        // Started last: the thread polls _listen at once, so the socket must already be listening.
        _thread = std::thread([this] { Serve(); });
    }
    ~LocalHttpServer() {
        {
            // Setting the flag under the lock keeps a delayed Handle from missing the wake-up
            // between its check and its sleep.
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        _wake.notify_all();
        // The join comes before the close, so the thread cannot poll a closed descriptor.
        _thread.join();
        ::close(_listen);
    }

    // Sets the answer for `path`; unknown paths answer 404.
    void Set(const std::string& path, Answer answer) {
        std::lock_guard lock(_mutex);
        _answers[path] = std::move(answer);
    }
    // The address of `path` on this server.
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
    // Requests received so far.
    int Requests() const { return _requests.load(); }

private:
    void Serve() {
        for (;;) {
            {
                std::lock_guard lock(_mutex);
                if (_stop) return;
            }
            pollfd p{_listen, POLLIN, 0};
            // The timeout brings the loop back to the _stop check at least every 50 ms while no
            // client connects.
            if (::poll(&p, 1, 50) <= 0) continue;
            const int client = ::accept(_listen, nullptr, nullptr);
            if (client < 0) continue;
            Handle(client);
            ::close(client);
        }
    }

    void Handle(int client) {
        std::string request;
        char buffer[2048];
        // Reads up to the blank line that ends the head. A client silent for 2 seconds is dropped
        // without an answer.
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) return;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            request.append(buffer, static_cast<size_t>(n));
        }
        // Counted before the lookup, so 404s and dropped delayed answers count too.
        ++_requests;
        // For "GET /version HTTP/1.1" start is 4 and the next space is at 12, giving the 8
        // characters "/version".
        const size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        Answer answer{404, "not found", std::chrono::milliseconds(0)};
        {
            std::unique_lock lock(_mutex);
            auto it = _answers.find(path);
            if (it != _answers.end()) answer = it->second;
            // The wait releases the mutex, so Set and the destructor are not held up; it yields
            // true only on a stop.
            if (answer.delay.count() > 0 && _wake.wait_for(lock, answer.delay, [this] { return _stop; })) return;
        }
        const std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " X\r\nContent-Type: application/json\r\n" +
                                 "Content-Length: " + std::to_string(answer.body.size()) +
                                 "\r\nConnection: close\r\n\r\n";
        const std::string out = head + answer.body;
        size_t sent = 0;
        // send may take only part of the data. MSG_NOSIGNAL turns a vanished client into an error
        // return instead of SIGPIPE.
        while (sent < out.size()) {
            const ssize_t n = ::send(client, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }

    int _listen = -1;
    int _port = 0;
    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stop = false;
    std::map<std::string, Answer> _answers;
    std::atomic<int> _requests{0};
};

} // namespace TestSupport

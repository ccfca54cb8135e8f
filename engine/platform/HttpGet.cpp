#include "engine/platform/HttpGet.h"

#include "engine/tasks/Scheduler.h"

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <memory>
#include <mutex>
#include <stdexcept>

namespace Eng::Http {

namespace {

struct Body {
    std::string text;
    std::size_t max = 0;
    bool tooLarge = false;
};

size_t Append(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const size_t n = size * count;
    if (body->text.size() + n > body->max) {
        body->tooLarge = true;
        return 0; // stops the transfer
    }
    body->text.append(data, n);
    return n;
}

// Done once, on the thread that asks first (the main thread: GetAsync calls it before handing the
// transfer to a worker). OpenSSL is told not to tear itself down at exit: a transfer still running
// on a worker while the process exits would otherwise spin on its freed locks and never end.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] {
        OPENSSL_init_ssl(OPENSSL_INIT_NO_ATEXIT | OPENSSL_INIT_LOAD_SSL_STRINGS, nullptr);
        curl_global_init(CURL_GLOBAL_DEFAULT);
    });
}

// The blocking transfer, run on a worker thread. The handle is released on every path.
std::string Fetch(const std::string& url, int timeoutSec, std::size_t maxBody) {
    GlobalInit();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) throw std::runtime_error("cannot create an HTTP request");
    Body body;
    body.max = maxBody;
    char error[CURL_ERROR_SIZE] = {};
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, static_cast<long>(timeoutSec > 0 ? timeoutSec : 1));
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
    const CURLcode code = curl_easy_perform(h);
    if (body.tooLarge) throw std::runtime_error("the answer is larger than " + std::to_string(maxBody) + " bytes");
    if (code != CURLE_OK) throw std::runtime_error(error[0] ? std::string(error) : curl_easy_strerror(code));
    return std::move(body.text);
}

} // namespace

Task<std::string> GetAsync(std::string url, int timeoutSec, std::size_t maxBody) {
    GlobalInit();
    return Tasks::RunOnThreadPool([url = std::move(url), timeoutSec, maxBody] { return Fetch(url, timeoutSec, maxBody); });
}

} // namespace Eng::Http

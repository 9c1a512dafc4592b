/*
 * Streams an http or https body through libcurl's multi interface, driven only by the caller's own
 * calls. start creates the easy and multi handles and pumps until the response headers end or the
 * transfer finishes; read then pumps until body bytes are buffered and copies them out. onBody
 * appends to body_ and pauses libcurl when the unread backlog would pass the limit; read resumes
 * it. Silence is measured from the later of the last callback and a start point, and close clears
 * all state so the object can start again.
 */
#include "dxdriver/CurlTransfer.h"

#include "engine/IOException.h"
#include "engine/StringUtil.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace dxdriver {

namespace {

// The most body bytes held for the reader before the transfer pauses.
constexpr std::size_t kBufferLimit = 256 * 1024;
constexpr long kMaxRedirects = 10;

void initialiseCurlOnce()
{
    // libcurl's global init must not run twice at once; call_once runs it once across all threads.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool startsWithIgnoringCase(const std::string& text, const char* prefix)
{
    const std::size_t length = std::strlen(prefix);
    if (text.size() < length)
        return false;
    for (std::size_t i = 0; i < length; ++i)
        if (asciiLower(text[i]) != prefix[i])
            return false;
    return true;
}

} // namespace

CurlTransfer::~CurlTransfer()
{
    close();
}

bool CurlTransfer::isSupportedUrl(const std::string& url)
{
    return startsWithIgnoringCase(url, "http://") || startsWithIgnoringCase(url, "https://");
}

// Turns a libcurl result into the errno that read's IOException carries; any code not listed
// becomes EIO.
int CurlTransfer::errnoForResult(int curlCode)
{
    switch (curlCode) {
    case CURLE_OK: return 0;
    case CURLE_OPERATION_TIMEDOUT: return ETIMEDOUT;
    case CURLE_COULDNT_CONNECT: return ECONNREFUSED;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return EHOSTUNREACH;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE: return ECONNRESET;
    case CURLE_OUT_OF_MEMORY: return ENOMEM;
    case CURLE_UNSUPPORTED_PROTOCOL: return EPROTONOSUPPORT;
    default: return EIO;
    }
}

bool CurlTransfer::start(const std::string& url, const Options& options, std::string& error)
{
    // An earlier transfer is torn down first, so start may be called again on the same object.
    close();
    if (!isSupportedUrl(url)) {
        error = "only http and https URLs can be opened";
        return false;
    }
    initialiseCurlOnce();
    easy_ = curl_easy_init();
    multi_ = curl_multi_init();
    if (!easy_ || !multi_) {
        close();
        error = curl_easy_strerror(CURLE_OUT_OF_MEMORY);
        return false;
    }
    // Cleared so that errorText falls back to curl_easy_strerror when libcurl writes no message.
    errorBuffer_[0] = '\0';
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    // An HTTP status of 400 or above ends the transfer as an error instead of arriving as body
    // bytes.
    curl_easy_setopt(easy_, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, options.userAgent.c_str());
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::onBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlTransfer::onHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    if (!options.useCache) {
        // The list stays in headers_ because libcurl uses it for the whole transfer; close frees
        // it.
        headers_ = curl_slist_append(headers_, "Cache-Control: no-cache");
        headers_ = curl_slist_append(headers_, "Pragma: no-cache");
        curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
    }
    if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
        close();
        error = curl_easy_strerror(CURLE_FAILED_INIT);
        return false;
    }
    readTimeoutMs_ = options.readTimeoutMs;
    const Clock::time_point started = Clock::now();
    lastActivity_ = started;
    // Connecting has libcurl's own time-out; once connected, the server has
    // the read time-out to start its answer.
    while (!headersDone_ && !done_) {
        // Before a connection CONNECT_TIME_T is 0 and quietSince is now, so silence stays near
        // zero and only libcurl's connect time-out applies. After connecting 300000 µs in, quiet
        // time counts from started + 300 ms or from later activity.
        curl_off_t connectedAfterUs = 0;
        curl_easy_getinfo(easy_, CURLINFO_CONNECT_TIME_T, &connectedAfterUs);
        const Clock::time_point quietSince =
            connectedAfterUs > 0 ? started + std::chrono::microseconds(connectedAfterUs) : Clock::now();
        pump(false, quietSince, options.readTimeoutMs);
    }
    // A transfer that finished cleanly before the headers ended still succeeds; read then serves
    // whatever was buffered.
    if (done_ && result_ != CURLE_OK) {
        error = errorText();
        close();
        return false;
    }
    return true;
}

std::size_t CurlTransfer::onBody(char* data, std::size_t size, std::size_t count, void* self)
{
    auto* transfer = static_cast<CurlTransfer*>(self);
    const std::size_t bytes = size * count;
    // Pausing only when something is unread means a chunk larger than the limit is still taken
    // into an empty buffer. With 200 KiB unread, a 64 KiB chunk would make 264 KiB and pauses.
    if (transfer->available() > 0 && transfer->available() + bytes > kBufferLimit) {
        // The reader has not caught up; libcurl hands the same bytes over again later.
        transfer->paused_ = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    // Read bytes are dropped only once all of them are consumed; otherwise new bytes go after
    // them.
    if (transfer->readPos_ > 0 && transfer->readPos_ == transfer->body_.size()) {
        transfer->body_.clear();
        transfer->readPos_ = 0;
    }
    transfer->body_.append(data, bytes);
    // Any body byte also ends start's wait for headers.
    transfer->headersDone_ = true;
    transfer->lastActivity_ = Clock::now();
    return bytes;
}

std::size_t CurlTransfer::onHeader(char* data, std::size_t size, std::size_t count, void* self)
{
    auto* transfer = static_cast<CurlTransfer*>(self);
    const std::size_t bytes = size * count;
    transfer->lastActivity_ = Clock::now();
    // A bare CRLF or LF ends one response's header block.
    const bool blankLine = (bytes == 2 && data[0] == '\r' && data[1] == '\n') || (bytes == 1 && data[0] == '\n');
    if (blankLine) {
        long code = 0;
        curl_easy_getinfo(transfer->easy_, CURLINFO_RESPONSE_CODE, &code);
        char* redirect = nullptr;
        curl_easy_getinfo(transfer->easy_, CURLINFO_REDIRECT_URL, &redirect);
        // Interim answers (1xx) and redirects that will be followed are not the response.
        const bool interim = code < 200 || (code >= 300 && code < 400 && redirect != nullptr);
        if (!interim)
            transfer->headersDone_ = true;
    }
    return bytes;
}

void CurlTransfer::pump(bool wantBody, Clock::time_point quietSince, long silenceMs)
{
    int running = 0;
    // A failing multi call ends the transfer; CURLE_FAILED_INIT then surfaces as EIO in read.
    if (curl_multi_perform(multi_, &running) != CURLM_OK) {
        done_ = true;
        result_ = CURLE_FAILED_INIT;
        return;
    }
    int left = 0;
    // Drains every queued message; CURLMSG_DONE carries the easy handle's final result.
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg == CURLMSG_DONE) {
            done_ = true;
            result_ = message->data.result;
        }
    }
    // For read, a paused transfer is not waited on, because only read can resume it; for start,
    // the wait lasts until the headers end.
    const bool waiting = wantBody ? available() == 0 && !paused_ : !headersDone_;
    if (done_ || !waiting)
        return;
    const Clock::time_point since = std::max(quietSince, lastActivity_);
    const long quietMs = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
    // With a 5000 ms limit and activity 4900 ms ago, quietMs is 4900 and the poll below waits
    // min(100, 200) = 100 ms.
    if (quietMs >= silenceMs) {
        done_ = true;
        result_ = CURLE_OPERATION_TIMEDOUT;
        // Written into errorBuffer_ so that errorText reports the wait rather than libcurl's
        // generic time-out text.
        std::snprintf(errorBuffer_, sizeof errorBuffer_, "No answer from the server for %ld ms", quietMs);
        return;
    }
    // Sleep on the sockets only while there is nothing for the caller yet.
    curl_multi_poll(multi_, nullptr, 0, static_cast<int>(std::min(silenceMs - quietMs, 200L)), nullptr);
}

int32_t CurlTransfer::read(void* buffer, int32_t count)
{
    if (!easy_ || !buffer || count <= 0)
        return 0;
    const Clock::time_point called = Clock::now();
    while (available() == 0 && !done_) {
        // Resuming resets lastActivity_, so time spent paused while the reader was busy does not
        // count as server silence.
        if (paused_) {
            paused_ = false;
            lastActivity_ = Clock::now();
            curl_easy_pause(easy_, CURLPAUSE_CONT);
            continue;
        }
        pump(true, called, readTimeoutMs_);
    }
    // A short read returns what is buffered and does not wait to fill count.
    const std::size_t n = std::min(available(), static_cast<std::size_t>(count));
    if (n > 0) {
        std::memcpy(buffer, body_.data() + readPos_, n);
        readPos_ += n;
        return static_cast<int32_t>(n);
    }
    // A failure is raised only after the buffer is drained, so bytes received before an error are
    // still delivered; a clean end returns 0.
    if (result_ != CURLE_OK)
        throw engine::IOException(errnoForResult(result_));
    return 0;
}

void CurlTransfer::close()
{
    // The easy handle must leave the multi handle before either one is cleaned up.
    if (multi_ && easy_)
        curl_multi_remove_handle(multi_, easy_);
    if (easy_)
        curl_easy_cleanup(easy_);
    if (multi_)
        curl_multi_cleanup(multi_);
    curl_slist_free_all(headers_);
    easy_ = nullptr;
    multi_ = nullptr;
    headers_ = nullptr;
    body_.clear();
    readPos_ = 0;
    paused_ = false;
    // Cleared so that the next start waits for its own headers and result.
    headersDone_ = false;
    done_ = false;
    result_ = CURLE_OK;
}

long CurlTransfer::responseCode() const
{
    long code = 0;
    // Stays 0 before any response arrives and after close.
    if (easy_)
        curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
    return code;
}

std::string CurlTransfer::errorText() const
{
    // libcurl's detailed message, or pump's silence message, is preferred over the generic text
    // for the result code.
    if (errorBuffer_[0] != '\0')
        return errorBuffer_;
    return curl_easy_strerror(static_cast<CURLcode>(result_));
}

} // namespace dxdriver

/*
 * Runs a local HTTP and an HTTPS listener that answer the client's calls, log them and spoil
 * chosen answers on demand. Both listeners feed the same handler, which turns a library request
 * into an Incoming, logs it, takes a matching fault, asks the API object for the Answer and sends
 * it, altered, slowed or cut as the fault says. Paths under the control prefix go to a separate
 * dispatcher that steers the log, the faults and the API state. Waiting requests share one mutex,
 * one condition variable, a stop flag and a release counter, so that stopping can wake them.
 * Starting binds the ports before any thread runs, and stopping wakes the waiters before it joins
 * the threads.
 */
#include "StandInServer.h"

#include "SampleFiles.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>

namespace {

const std::string controlPrefix = "/__standin/";

// A text shorter than the prefix compares unequal, because compare() clamps the length; no size
// check is needed before the call.
bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Changes ASCII letters only, whatever the locale, which is enough for header names and media
// types.
std::string lower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return text;
}

bool fileExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Returns an empty string when the cookie is absent. The name is matched with its exact case,
// after the spaces before it are dropped: in the example the second piece is " PHPSESSID=xyz", and
// skipping the 10 characters of "PHPSESSID=" leaves "xyz".
std::string sessionFromCookie(const std::string& cookie)
{
    // "a=1; PHPSESSID=xyz; b=2": the last PHPSESSID wins, as on the service.
    std::string found;
    size_t start = 0;
    while (start < cookie.size()) {
        size_t end = cookie.find(';', start);
        if (end == std::string::npos)
            end = cookie.size();
        std::string piece = cookie.substr(start, end - start);
        const size_t first = piece.find_first_not_of(' ');
        piece = first == std::string::npos ? std::string() : piece.substr(first);
        if (startsWith(piece, "PHPSESSID="))
            found = piece.substr(10);
        // Without a further ';' end equals the size, so this steps past it and ends the loop.
        start = end + 1;
    }
    return found;
}

// Builds the name an uploaded part is saved under. The request's sequence number and the part's
// index keep equal client names apart: request 12, part 0, "my photo.png" gives
// "12-0-my_photo.png". Replacement works byte by byte, so slashes become underscores and a
// character of three UTF-8 bytes becomes three of them.
std::string safeUploadName(int sequence, int index, const std::string& filename)
{
    std::string clean;
    for (char c : filename) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
            || c == '-' || c == '_';
        clean.push_back(ok ? c : '_');
    }
    // Keeps the end of a long name rather than its start, so the extension survives.
    if (clean.size() > 80)
        clean = clean.substr(clean.size() - 80);
    return std::to_string(sequence) + "-" + std::to_string(index) + "-" + clean;
}

// Sets ok to false for broken JSON and also for valid JSON that is not an object, such as an
// array; the returned object is then empty.
QJsonObject parseObject(const std::string& body, bool* ok)
{
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(body), &error);
    *ok = error.error == QJsonParseError::NoError && doc.isObject();
    return doc.object();
}

// Takes an array or an object. Any other kind of value would go out as "{}", since toObject()
// yields an empty object for it.
void sendJson(httplib::Response& res, const QJsonValue& value, int status = 200)
{
    res.status = status;
    const QByteArray text = value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                            : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    res.set_content(text.toStdString(), "application/json");
}

// Upper bound for one write of a streamed answer; a throttle or a cut can make the write smaller.
constexpr size_t chunkSize = 64 * 1024;
// Limit for the text kept in memory of a multipart field without a file name. What exceeds it
// still counts in the part's size and digest.
constexpr size_t maxTextPart = 1024 * 1024;

} // namespace

StandInServer::StandInServer(const Options& options)
    : m_options(options)
    , m_api(options.dataDir)
{
}

// Destroying a std::thread that is still joinable ends the process, so the threads have to be
// joined before the members go.
StandInServer::~StandInServer()
{
    stop();
}

// Returns the port really in use, or a value of 0 or less after writing the error. Port 0 lets the
// system choose a free one, which is why callers must use the result and not the number they asked
// for.
int StandInServer::bindListener(httplib::Server& server, int port, std::string* error)
{
    const int bound = port == 0 ? server.bind_to_any_port(m_options.bindAddress)
                                : (server.bind_to_port(m_options.bindAddress, port) ? port : -1);
    if (bound <= 0)
        *error = "cannot listen on " + m_options.bindAddress + ":" + std::to_string(port);
    return bound;
}

// No thread is started until every step that can fail has passed, so a false return leaves nothing
// running. A negative port leaves that listener out; with both negative the call still succeeds.
bool StandInServer::start(std::string* error)
{
    if (!m_options.today.empty() && !m_api.setToday(m_options.today)) {
        *error = "bad --today date: " + m_options.today;
        return false;
    }
    if (!m_api.prepare(error))
        return false;

    auto threads = size_t(m_options.threads);
    if (m_options.httpPort >= 0) {
        m_http = std::make_unique<httplib::Server>();
        // The library owns and deletes the pool made here. A hanging, delayed or throttled request
        // occupies one of its threads the whole time, so the thread count limits how many such
        // requests can overlap before others have to queue.
        m_http->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
        install(*m_http, "http");
        m_httpPort = bindListener(*m_http, m_options.httpPort, error);
        if (m_httpPort <= 0)
            return false;
    }
    if (m_options.httpsPort >= 0) {
        const std::string cert = m_options.certDir + "/server.pem";
        const std::string key = m_options.certDir + "/server-key.pem";
        // The listener loads only the first two files, but a missing ca.pem also makes the script
        // run.
        if (!fileExists(cert) || !fileExists(key) || !fileExists(m_options.certDir + "/ca.pem")) {
            // The script's standard output is sent to standard error, which keeps it out of this
            // process's own output.
            const std::string command = std::string("bash '") + TARVO_STANDIN_CERT_SCRIPT + "' '" + m_options.certDir
                + "' >&2";
            // The folder name stands between single quotes in the command, so a quote inside it
            // would end the argument early. Such a name is refused before the command is run.
            if (m_options.certDir.find('\'') != std::string::npos || std::system(command.c_str()) != 0) {
                *error = "cannot make certificates in " + m_options.certDir;
                return false;
            }
        }
        m_https = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
        if (!m_https->is_valid()) {
            *error = "cannot load " + cert;
            return false;
        }
        m_https->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
        install(*m_https, "https");
        m_httpsPort = bindListener(*m_https, m_options.httpsPort, error);
        if (m_httpsPort <= 0)
            return false;
    }
    // Has to come after both binds, because a port given as 0 is known only now, and before the
    // threads, so that no request is answered with the ports still unset.
    m_api.setPorts(m_httpPort, m_httpsPort);
    // The socket is already bound; this call blocks until the listener is stopped and therefore
    // gets its own thread.
    if (m_http)
        m_httpThread = std::thread([this] { m_http->listen_after_bind(); });
    if (m_https)
        m_httpsThread = std::thread([this] { m_https->listen_after_bind(); });
    return true;
}

// The order matters: the flag is set first, so that a woken or newly arriving waiter sees it, then
// the waiters are woken, then the listeners are told to stop. A request left hanging would keep
// its worker busy, and the listening thread waits for its workers before it returns.
void StandInServer::stopListening()
{
    m_stopping = true;
    releaseHangs();
    if (m_http)
        m_http->stop();
    if (m_https)
        m_https->stop();
}

// May be called repeatedly, since a joined thread is no longer joinable. It must not be called
// from a request handler: the join would wait for the very worker that is calling.
void StandInServer::stop()
{
    stopListening();
    if (m_httpThread.joinable())
        m_httpThread.join();
    if (m_httpsThread.joinable())
        m_httpsThread.join();
}

void StandInServer::install(httplib::Server& server, const std::string& scheme)
{
    server.set_keep_alive_timeout(5);
    server.set_read_timeout(30);
    server.set_write_timeout(30);
    // Accepts bodies up to 2 GiB (1 << 31 = 2147483648 bytes).
    server.set_payload_max_length(size_t(1) << 31);
    // Matches every path, so choosing what to do is left to handle() and not to the library's
    // routing.
    const std::string pattern = ".*";
    server.Get(pattern, [this, scheme](const httplib::Request& req, httplib::Response& res) {
        handle(req, res, nullptr, scheme);
    });
    // The overload with a ContentReader hands the body over in pieces, which lets readBody write
    // large uploads to disk instead of holding them in memory.
    auto withBody = [this, scheme](const httplib::Request& req, httplib::Response& res,
                                   const httplib::ContentReader& reader) { handle(req, res, &reader, scheme); };
    server.Post(pattern, withBody);
    server.Put(pattern, withBody);
    server.Patch(pattern, withBody);
    server.Delete(pattern, withBody);
    server.Options(pattern, [this, scheme](const httplib::Request& req, httplib::Response& res) {
        handle(req, res, nullptr, scheme);
    });
}

// A multipart body is split into parts, with files going to the uploads folder, and body stays
// empty. Any other body is collected whole in body. A null reader, as for GET, leaves everything
// untouched.
void StandInServer::readBody(const httplib::Request& req, const httplib::ContentReader* reader, Incoming* in,
                             std::string* body)
{
    if (!reader)
        return;
    if (req.is_multipart_form_data()) {
        // One running digest for each entry of in->parts, at the same index; both lists grow
        // together, so back() of one belongs to back() of the other.
        std::vector<std::unique_ptr<SampleFiles::Md5>> digests;
        std::unique_ptr<std::ofstream> file;
        // The reader announces where a part begins but not where it ends. So this closes the
        // previous part at each new header, and once more after the last one; with no part yet it
        // does nothing. Dropping the stream flushes and closes the file.
        auto finishPart = [&]() {
            if (in->parts.empty())
                return;
            Incoming::Part& part = in->parts.back();
            part.md5 = digests.back()->hex();
            file.reset();
            if (!part.hasFilename)
                in->formFields.emplace_back(part.name, part.text);
        };
        (*reader)(
            [&](const httplib::MultipartFormData& header) {
                finishPart();
                Incoming::Part part;
                part.name = header.name;
                part.filename = header.filename;
                part.hasFilename = !header.filename.empty();
                part.contentType = header.content_type;
                if (part.hasFilename) {
                    // The part is not in the list yet, so the list's size is its index: the second
                    // part of request 7 is saved as "7-1-" and the cleaned name.
                    part.savedPath = m_api.uploadsDir() + "/"
                        + safeUploadName(in->sequence, int(in->parts.size()), header.filename);
                    file = std::make_unique<std::ofstream>(part.savedPath, std::ios::binary | std::ios::trunc);
                }
                in->parts.push_back(part);
                digests.push_back(std::make_unique<SampleFiles::Md5>());
                return true;
            },
            [&](const char* data, size_t length) {
                if (in->parts.empty())
                    return true;
                Incoming::Part& part = in->parts.back();
                part.size += length;
                // Adds up part contents only, so for multipart requests the body size leaves out
                // the boundaries and part headers.
                in->bodySize += length;
                digests.back()->add(data, length);
                // Text is cut at exactly maxTextPart: with 1048000 bytes held and 4096 arriving,
                // 576 are appended and the rest is dropped.
                if (file)
                    file->write(data, std::streamsize(length));
                else if (part.text.size() < maxTextPart)
                    part.text.append(data, std::min(length, maxTextPart - part.text.size()));
                return true;
            });
        // No header follows the last part, so without this call it would lack its digest and, if
        // it is a plain field, its entry in formFields.
        finishPart();
        return;
    }
    (*reader)([&](const char* data, size_t length) {
        body->append(data, length);
        return true;
    });
    in->bodySize = body->size();
    // Compares the start only and ignores case, so a type followed by "; charset=utf-8" is parsed
    // too.
    if (startsWith(lower(in->contentType), "application/x-www-form-urlencoded"))
        in->formFields = FormCodec::parse(*body);
}

void StandInServer::handle(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader* reader,
                           const std::string& scheme)
{
    Incoming in;
    in.scheme = scheme;
    in.method = req.method;
    in.path = req.path;
    // The query is cut from the target as it was sent: "/a?x=1&y=2" gives "x=1&y=2", and a target
    // without '?' gives an empty query.
    const size_t mark = req.target.find('?');
    in.query = mark == std::string::npos ? std::string() : req.target.substr(mark + 1);
    in.queryFields = FormCodec::parse(in.query);
    in.host = req.get_header_value("Host");
    in.contentType = req.get_header_value("Content-Type");
    for (const auto& [name, value] : req.headers) {
        // The library files the peer's addresses among the headers; they were never sent.
        const std::string key = lower(name);
        if (key != "local_addr" && key != "local_port" && key != "remote_addr" && key != "remote_port")
            in.headers.emplace_back(key, value);
    }
    // Several Cookie headers are joined into one, so a PHPSESSID in a later header wins over one
    // in an earlier header.
    for (size_t i = 0; i < req.get_header_value_count("Cookie"); ++i) {
        const std::string cookie = req.get_header_value("Cookie", i);
        in.cookie += (in.cookie.empty() ? "" : "; ") + cookie;
    }
    in.sessionId = sessionFromCookie(in.cookie);

    std::string body;
    // Control calls branch off before a sequence number is drawn, so they do not appear in the
    // log, shift its numbering or use up a fault.
    if (startsWith(in.path, controlPrefix)) {
        readBody(req, reader, &in, &body);
        handleControl(req, body, res);
        return;
    }
    // Needed before the body is read, because the names of saved uploads contain the number.
    in.sequence = m_log.nextSequence();
    readBody(req, reader, &in, &body);
    // Logged before any delay or hang, so a request that is still waiting for its answer can
    // already be seen through "requests".
    m_log.add(in);

    // Taken once and kept for the whole request: delay and hang act before the API call, the other
    // settings on its answer.
    const std::optional<Fault> fault = m_faults.take(in.path, in.scheme);
    if (fault && fault->delayMs > 0)
        sleepFor(fault->delayMs);
    if (fault && fault->hang)
        hangUntilReleased();
    // Runs even when the fault will replace the answer, so whatever the call changes in the API's
    // state is changed all the same.
    Answer answer = m_api.handle(in);
    if (fault)
        answer = applyFault(std::move(answer), *fault, in);
    send(std::move(answer), fault, res);
}

// The settings are applied in a fixed order, and a later one overrides an earlier one: error code,
// body, redirect or status. Throttling and cutting are left to send().
Answer StandInServer::applyFault(Answer answer, const Fault& fault, const Incoming& in)
{
    if (fault.hasErrorCode) {
        answer = Answer();
        answer.body = QJsonDocument(QJsonObject { { "errorCode", fault.errorCode },
                                                  { "errorMsg", QString::fromStdString(fault.errorMsg) },
                                                  { "data", QJsonValue::Null } })
                          .toJson(QJsonDocument::Compact)
                          .toStdString();
    }
    if (fault.hasBody) {
        // A replaced body keeps the headers of the answer so far, while its status and any
        // streaming source are dropped. If an error code was set as well, those headers are
        // already gone.
        const std::vector<std::pair<std::string, std::string>> headers = answer.headers;
        answer = Answer();
        answer.headers = headers;
        answer.body = fault.body;
        answer.contentType = fault.contentType.empty() ? "text/html" : fault.contentType;
    }
    if (!fault.redirect.empty()) {
        answer = Answer();
        // A given status replaces the usual 302; the body and headers built so far are discarded.
        answer.status = fault.status > 0 ? fault.status : 302;
        std::string location = fault.redirect;
        if (startsWith(location, "/"))
            location = in.scheme + "://" + in.host + location;
        answer.headers.emplace_back("Location", location);
        answer.contentType = "text/plain";
        answer.body = "moved\n";
    } else if (fault.status > 0) {
        answer.status = fault.status;
        if (!fault.hasBody && !fault.hasErrorCode) {
            answer = Answer();
            answer.status = fault.status;
            answer.contentType = "text/plain";
            answer.body = "stand-in status " + std::to_string(fault.status) + "\n";
        }
    }
    return answer;
}

// Small plain answers are handed over whole; answers with a source, a throttle or a cut go through
// a provider that the library calls piece by piece.
void StandInServer::send(Answer answer, const std::optional<Fault>& fault, httplib::Response& res)
{
    res.status = answer.status;
    for (const auto& [name, value] : answer.headers)
        res.set_header(name, value);
    // Here -1 means no cut, since 0 is a real value: it drops the connection before the first body
    // byte.
    const long long closeAfter = fault ? fault->closeAfterBytes : -1;
    const long long throttle = fault ? fault->throttleBytesPerSecond : 0;
    const uint64_t total = answer.contentLength();
    // An empty body has nothing to throttle or cut, and a provider of length 0 would be sent
    // without a length on a kept-alive connection: the client would wait for it forever.
    if ((!answer.source && closeAfter < 0 && throttle <= 0) || total == 0) {
        res.set_content(answer.source ? std::string() : answer.body, answer.contentType);
        return;
    }
    // The library calls the provider after this function has returned, so the answer and the start
    // time must live on the heap, shared with the lambda and its copies.
    auto shared = std::make_shared<Answer>(std::move(answer));
    auto started = std::make_shared<std::chrono::steady_clock::time_point>();
    // The full length is announced even when the body will be cut, which is how the client can
    // tell that bytes are missing.
    res.set_content_provider(
        size_t(total), shared->contentType,
        [this, shared, started, closeAfter, throttle](size_t offset, size_t length, httplib::DataSink& sink) {
            if (m_stopping)
                return false;
            size_t chunk = std::min(length, chunkSize);
            if (closeAfter >= 0) {
                if (offset >= size_t(closeAfter))
                    return false; // drop the connection mid-body
                // Trims the last write to end exactly at the limit: a cut at 100000 gives writes
                // of at most 65536 and 34464 bytes, and the next call returns false.
                chunk = std::min(chunk, size_t(closeAfter) - offset);
            }
            if (throttle > 0) {
                // The clock starts with the first chunk, so an earlier delay does not count as
                // time in which bytes were owed.
                if (offset == 0)
                    *started = std::chrono::steady_clock::now();
                // About a twentieth of a second's worth per chunk, and at least one byte so that
                // very low rates still advance. At 100000 bytes per second chunks are at most 5000
                // bytes, and the one at offset 50000 is due half a second after the start.
                chunk = std::min(chunk, std::max<size_t>(1, size_t(throttle / 20)));
                // Hold each chunk back until the rate allows it.
                const auto due = *started
                    + std::chrono::microseconds((long long)((double(offset) / double(throttle)) * 1e6));
                // Fractions of a millisecond are cut off here. The error does not add up, because
                // each due time is computed from the start and not from the previous chunk.
                const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
                    due - std::chrono::steady_clock::now());
                if (wait.count() > 0)
                    sleepFor(int(wait.count()));
                // The sleep also ends early when the server stops, so the flag is looked at again
                // before more is written.
                if (m_stopping)
                    return false;
            }
            std::string buffer;
            if (shared->source) {
                buffer.resize(chunk);
                if (!shared->source(offset, chunk, &buffer[0]))
                    return false;
            } else {
                buffer = shared->body.substr(offset, chunk);
            }
            return sink.write(buffer.data(), buffer.size());
        });
}

// Waits on the condition variable and not with a plain sleep, so that stopping cuts it short. A
// release also wakes it, but the predicate then sends it back to sleep for the remaining time.
void StandInServer::sleepFor(int ms)
{
    std::unique_lock<std::mutex> lock(m_waitMutex);
    m_waitCondition.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stopping.load(); });
}

// Each waiter remembers the counter at its arrival. With the counter at 3, a release makes it 4
// and frees those who noted 3; a request that hangs afterwards notes 4 and waits for the next
// release. A plain flag would have to be reset at the right moment.
void StandInServer::hangUntilReleased()
{
    std::unique_lock<std::mutex> lock(m_waitMutex);
    const int generation = m_releaseGeneration;
    m_waitCondition.wait(lock, [this, generation] { return m_stopping || m_releaseGeneration != generation; });
}

void StandInServer::releaseHangs()
{
    {
        // Taking the mutex closes the gap between a waiter's test of its condition and its going
        // to sleep; a change made in that gap would be notified to nobody.
        std::lock_guard<std::mutex> lock(m_waitMutex);
        ++m_releaseGeneration;
    }
    m_waitCondition.notify_all();
}

// Answers in JSON: 400 for bad input, 404 for an unknown call. Commands are matched by their full
// text, except file names after "files/".
void StandInServer::handleControl(const httplib::Request& req, const std::string& body, httplib::Response& res)
{
    const std::string command = req.path.substr(controlPrefix.size());
    const bool isGet = req.method == "GET";
    bool ok = true;
    // Files are published as raw bodies; every other call takes a JSON object.
    const bool rawBody = req.method == "PUT";
    // An empty body counts as an empty object, so calls such as "reset" need none, and missing
    // keys take their defaults further down.
    const QJsonObject json = body.empty() || rawBody ? QJsonObject() : parseObject(body, &ok);
    if (!ok) {
        sendJson(res, QJsonObject { { "error", "body is not a JSON object" } }, 400);
        return;
    }

    if (isGet && command == "requests") {
        sendJson(res, m_log.all());
    } else if (isGet && command == "info") {
        sendJson(res, m_api.info());
    } else if (!isGet && command == "requests/clear") {
        m_log.clear();
        sendJson(res, QJsonObject { { "ok", true } });
    } else if (!isGet && command == "reset") {
        // Hanging requests are let go last, after the log, faults and state are reset. They still
        // carry the fault they took on arrival.
        m_log.clear();
        m_faults.clear();
        m_api.resetState();
        releaseHangs();
        sendJson(res, QJsonObject { { "ok", true } });
    } else if (!isGet && command == "release") {
        // Frees the requests hanging now and leaves the log and the faults as they are.
        releaseHangs();
        sendJson(res, QJsonObject { { "ok", true } });
    } else if (!isGet && command == "fault") {
        // A misspelt key would make a knob that silently does nothing.
        static const QStringList known { "path", "prefix", "count", "delayMs", "hang", "status", "body",
                                         "contentType", "errorCode", "errorMsg", "redirect", "closeAfterBytes",
                                         "throttleBytesPerSecond", "scheme" };
        for (const QString& key : json.keys()) {
            if (!known.contains(key)) {
                sendJson(res, QJsonObject { { "error", "unknown fault key: " + key } }, 400);
                return;
            }
        }
        Fault fault;
        fault.path = json.value("path").toString().toStdString();
        fault.prefix = json.value("prefix").toBool();
        fault.scheme = json.value("scheme").toString().toStdString();
        fault.remaining = json.value("count").toInt();
        fault.delayMs = json.value("delayMs").toInt();
        fault.hang = json.value("hang").toBool();
        fault.status = json.value("status").toInt();
        // Presence is recorded apart from the value, so an explicitly empty body, or an error code
        // of 0 below, differs from a missing key.
        fault.hasBody = json.contains("body");
        fault.body = json.value("body").toString().toStdString();
        fault.contentType = json.value("contentType").toString().toStdString();
        fault.hasErrorCode = json.contains("errorCode");
        fault.errorCode = json.value("errorCode").toInt();
        fault.errorMsg = json.value("errorMsg").toString().toStdString();
        fault.redirect = json.value("redirect").toString().toStdString();
        // A missing key must become -1, because 0 is a valid cut. The detour through QVariant
        // gives 64 bits, where toInt() would fall back to 0 for large counts.
        fault.closeAfterBytes = json.contains("closeAfterBytes") ? json.value("closeAfterBytes").toVariant().toLongLong()
                                                                  : -1;
        fault.throttleBytesPerSecond = json.value("throttleBytesPerSecond").toVariant().toLongLong();
        if (fault.path.empty() || fault.delayMs < 0 || fault.remaining < 0
            || (!fault.scheme.empty() && fault.scheme != "http" && fault.scheme != "https")) {
            sendJson(res, QJsonObject { { "error", "a fault needs a path; delays and counts are not negative" } }, 400);
            return;
        }
        sendJson(res, QJsonObject { { "id", m_faults.add(fault) } });
    } else if (!isGet && command == "today") {
        const std::string date = json.value("date").toString().toStdString();
        // A missing date arrives as an empty string and so brings back the real clock.
        if (!m_api.setToday(date)) {
            sendJson(res, QJsonObject { { "error", "date must be YYYY-MM-DD" } }, 400);
            return;
        }
        sendJson(res, QJsonObject { { "today", QString::fromStdString(m_api.today()) } });
    } else if (!isGet && command == "answer") {
        const std::string path = json.value("path").toString().toStdString();
        if (path.empty()) {
            sendJson(res, QJsonObject { { "error", "an answer needs a path" } }, 400);
            return;
        }
        // A missing "data" is passed on as Undefined, which keeps it distinct from an explicit
        // null.
        m_api.setDataOverride(path, json.contains("data") ? json.value("data") : QJsonValue(QJsonValue::Undefined));
        sendJson(res, QJsonObject { { "ok", true } });
    } else if (!isGet && command == "classes/began") {
        // Without "secondsAgo" the value is -1, and the classes follow the sample schedule again.
        m_api.setClassesBeganAgo(json.contains("secondsAgo") ? json.value("secondsAgo").toVariant().toLongLong() : -1);
        sendJson(res, QJsonObject { { "ok", true } });
    } else if (!isGet && command == "sessions/expire") {
        m_api.expireSessions();
        sendJson(res, QJsonObject { { "ok", true } });
    } else if (!isGet && command == "generated") {
        const std::string name = json.value("name").toString().toStdString();
        // A missing or non-numeric size becomes -1 and is refused below, while 0 is accepted. JSON
        // numbers are read as doubles, exact for whole sizes up to 2^53.
        const double size = json.value("size").toDouble(-1);
        if (!ServiceApi::isSafeFileName(name) || size < 0) {
            sendJson(res, QJsonObject { { "error", "needs a plain file name and a size" } }, 400);
            return;
        }
        sendJson(res, m_api.publishGenerated(name, uint64_t(size), uint64_t(json.value("seed").toDouble(1))));
    } else if (req.method == "PUT" && startsWith(command, "files/")) {
        const std::string name = command.substr(6);
        if (!ServiceApi::isSafeFileName(name)) {
            sendJson(res, QJsonObject { { "error", "needs a plain file name" } }, 400);
            return;
        }
        const QJsonObject published = m_api.publishFile(name, body);
        // An empty object from publishFile is taken as failure and reported with status 500.
        sendJson(res, published, published.isEmpty() ? 500 : 200);
    } else {
        // Also reached by a known command with the wrong method, such as a GET of "reset".
        sendJson(res, QJsonObject { { "error", "unknown control call" } }, 404);
    }
}

/*
 * Answers the client's HTTP requests from the sample data, with state that control calls can
 * change. prepare() writes the served files and setPorts() supplies the ports for links, so both
 * come before the first request. handle() then serves files and pages itself or strips the API
 * base and passes the rest to route(), which checks method and session and runs the endpoint's
 * handler. Handlers wrap their data through envelope(), where an override may replace it. One
 * non-recursive mutex guards the shared maps and settings, so no method may call another locking
 * method while it holds the lock.
 */
#include "ServiceApi.h"

#include <algorithm>

#include "SampleCalendar.h"
#include "SampleFiles.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cerrno>
#include <chrono>
#include <random>
#include <sys/stat.h>

namespace {

// This path and the next are compared with the full request path, and the full path is also their
// key for overrides.
const char* const lineTestPath = "/new/KqV1/Public/test";
const char* const logTrackPath = "/logstores/tarvo-platform-log/track";
// The same endpoints answer under each of these bases, so "/new/NV1/PcUser/login" and
// "/NV1/PcUser/login" reach one handler.
const char* const apiBases[] = { "/new/NV1", "/hook/NV1", "/NV1" };

bool startsWith(const std::string& text, const std::string& prefix)
{
    // A text shorter than the prefix compares unequal, so no length check is needed.
    return text.compare(0, prefix.size(), prefix) == 0;
}

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string randomHex(size_t length)
{
    // One engine is shared by all callers and changes with each draw, hence the mutex.
    static std::mutex mutex;
    static std::mt19937_64 engine { std::random_device {}() };
    std::lock_guard<std::mutex> lock(mutex);
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < length; ++i)
        out.push_back(digits[engine() % 16]);
    return out;
}

// Takes the text only when it is a number to its very end: "12" gives 12, while "", "abc" and
// "12x" give the fallback.
int64_t toInt64(const std::string& text, int64_t fallback)
{
    if (text.empty())
        return fallback;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    return *end == '\0' ? value : fallback;
}

int64_t nowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string hostName(const std::string& hostHeader)
{
    // "127.0.0.1:18080" -> "127.0.0.1"; "[::1]:80" keeps its brackets.
    const size_t colon = hostHeader.rfind(':');
    // In "[::1]" the last colon belongs to the address, which the ']' after it shows, so there is
    // no port to cut. An empty Host header falls back to the loopback address so that links stay
    // complete.
    if (colon == std::string::npos || hostHeader.find(']', colon) != std::string::npos)
        return hostHeader.empty() ? "127.0.0.1" : hostHeader;
    return hostHeader.substr(0, colon);
}

} // namespace

// Only keeps the path; the folders are created in prepare().
ServiceApi::ServiceApi(const std::string& dataDir)
    : m_dataDir(dataDir)
{
}

std::string ServiceApi::filesDir() const
{
    return m_dataDir + "/files";
}

std::string ServiceApi::uploadsDir() const
{
    return m_dataDir + "/uploads";
}

// Accepts 1 to 200 letters, digits, dots, dashes and underscores. With no slash allowed and no dot
// in front, neither ".." nor a path into another folder gets through. Files to be served must
// therefore have flat names.
bool ServiceApi::isSafeFileName(const std::string& name)
{
    if (name.empty() || name.size() > 200 || name[0] == '.')
        return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
            || c == '-' || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

// Creates the folders, builds the sample files in memory and then writes them with their digests.
// On failure it sets error and returns false, leaving behind what was already created.
bool ServiceApi::prepare(std::string* error)
{
    for (const std::string& dir : { filesDir(), uploadsDir() }) {
        // Make every missing parent as well.
        for (size_t slash = 1; slash != std::string::npos;) {
            // For "/data/x/files" the parts are "/data", "/data/x" and, once find() returns npos,
            // the whole path; npos then ends the loop.
            slash = dir.find('/', slash + 1);
            const std::string part = dir.substr(0, slash);
            // A folder left from an earlier run is fine, so EEXIST does not count as an error.
            if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
                *error = "cannot create " + part;
                return false;
            }
        }
    }
    std::vector<std::pair<std::string, std::string>> files;
    for (const SampleData::Material& material : SampleData::materials()) {
        if (!material.animationFile.empty()) {
            // Three pages, each a solid colour of its own (red, green, blue), a short sound and
            // choices; the lesson player's schema is in the README.
            static const uint32_t colours[3] = { 0xd03030, 0x30a040, 0x3050d0 };
            // The folder entry comes first, and its trailing slash makes makeZip() mark it as a
            // directory.
            std::vector<std::pair<std::string, std::string>> entries { { "assets/", "" } };
            QJsonArray items;
            for (int page = 1; page <= 3; ++page) {
                const std::string image = "assets/page" + std::to_string(page) + ".png";
                const std::string sound = "assets/page" + std::to_string(page) + ".wav";
                // Passing one colour twice removes the diagonal bands; just the left-to-right
                // shading of makePng() remains.
                entries.emplace_back(image, SampleFiles::makePng(193, 100, colours[page - 1], colours[page - 1]));
                // The pages sound at 440, 550 and 660 Hz, so they can be told apart by ear.
                entries.emplace_back(sound, SampleFiles::makeWav(8000, 330 + 110 * page, 600));
                items.append(QJsonObject { { "id", page },
                                           { "title", q(material.mname) + " " + QString::number(page) },
                                           { "text", QString("Page %1: pick the right word.").arg(page) },
                                           { "image", q(image) },
                                           { "sound", q(sound) },
                                           { "choices", QJsonArray { "apple", "banana", "cherry" } } });
            }
            const QJsonObject lesson { { "name", q(material.animationName) },
                                       { "mid", q(material.mid) },
                                       { "pages", QJsonObject { { "items", items } } } };
            entries.emplace_back("lesson.json", QJsonDocument(lesson).toJson().toStdString());
            entries.emplace_back("assets/readme.txt", "Sample lesson " + material.mid + "\n");
            // makeZip() keeps the name as it is, which puts an entry above the lesson folder into
            // this one archive.
            if (material.archive == SampleData::Material::Archive::Escaping)
                entries.emplace_back("../escaped-" + material.mid + ".txt", "outside the lesson folder\n");
            std::string archive = SampleFiles::makeZip(entries);
            // Cut before the central directory: no unzip tool can read it, yet the digest matches.
            if (material.archive == SampleData::Material::Archive::Damaged)
                archive.resize(archive.size() / 2);
            // The digest is computed from these bytes further down, so a shortened archive gets
            // the digest of its shortened form.
            files.emplace_back(material.animationFile, archive);
        }
        for (size_t i = 0; i < material.voiceFiles.size(); ++i) {
            std::string stored = material.voiceFiles[i];
            // "high/tone.wav" is stored as "high-tone.wav" and "low/tone.wav" as "low-tone.wav".
            // This keeps the two apart and gives names that isSafeFileName() accepts. The /voices/
            // branch of handle() makes the same replacement and must stay in step.
            std::replace(stored.begin(), stored.end(), '/', '-');
            std::string content;
            // MP3 voices are copied from a sample file, because the code here can only synthesise
            // WAV.
            if (stored.size() > 4 && stored.compare(stored.size() - 4, 4, ".mp3") == 0) {
                if (!SampleFiles::readFile(TARVO_STANDIN_SAMPLE_MP3, &content)) {
                    *error = std::string("cannot read ") + TARVO_STANDIN_SAMPLE_MP3;
                    return false;
                }
            } else {
                // The pitch follows the position in the list: the first voice has 440 Hz, the
                // fourth 770 Hz.
                content = SampleFiles::makeWav(8000, 440 + 110 * int(i), 600);
            }
            files.emplace_back(stored, content);
        }
        // Class videos: every one is the sample MP4 (5 s of colour bars with a tone).
        if (!material.videos.empty()) {
            // Read once per material and stored under each video name, so these files have equal
            // content and equal digests.
            std::string video;
            if (!SampleFiles::readFile(TARVO_STANDIN_SAMPLE_MP4, &video)) {
                *error = std::string("cannot read ") + TARVO_STANDIN_SAMPLE_MP4;
                return false;
            }
            for (const auto& entry : material.videos)
                files.emplace_back(entry.first, video);
        }
        // With 12 pages and 12 band colours, each page of a document has a colour of its own.
        if (!material.pdfFile.empty())
            files.emplace_back(material.pdfFile,
                               SampleFiles::makePdf({ material.cname + " - " + material.tname, material.mname,
                                                      "Material " + material.mid },
                                                    SampleFiles::samplePdfPages));
    }
    const uint32_t colours[][2] = { { 0x5bb5d1, 0xe2f7fd }, { 0xea688e, 0xfde2ea }, { 0x55aaf5, 0xf5e9c8 } };
    int index = 0;
    for (const SampleData::Banner& banner : SampleData::banners()) {
        // The colour pairs repeat after three banners, so the banner list may grow without a
        // change here.
        files.emplace_back(banner.file, SampleFiles::makePng(480, 160, colours[index % 3][0], colours[index % 3][1]));
        ++index;
    }
    for (const SampleData::User& user : SampleData::users()) {
        if (!user.avatarFile.empty())
            files.emplace_back(user.avatarFile, SampleFiles::makePng(64, 64, 0x8fbc8f, 0xf0e68c));
    }
    // Teacher 9101 names the same avatar file as the teacher account above. The files are written
    // in list order, so this later picture is the one on disk, and its digest replaces the earlier
    // one.
    for (const SampleData::TeacherInfo& teacher : SampleData::teachers()) {
        if (!teacher.avatarFile.empty())
            files.emplace_back(teacher.avatarFile, SampleFiles::makePng(64, 64, 0x9370db, 0xffe4e1));
    }
    for (const auto& [name, content] : files) {
        if (!SampleFiles::writeFile(filesDir() + "/" + name, content)) {
            *error = "cannot write " + filesDir() + "/" + name;
            return false;
        }
        // Recorded only after the file was written. No lock is taken here, so prepare() has to
        // finish before other threads use the object.
        m_fileMd5[name] = SampleFiles::md5Hex(content);
    }
    return true;
}

// The ports go into generated links. A value of 0 means that the listener does not exist, which
// backupBaseUrl() and videoBaseUrl() take into account. They are read without the lock, so set
// them before requests arrive.
void ServiceApi::setPorts(int httpPort, int httpsPort)
{
    m_httpPort = httpPort;
    m_httpsPort = httpsPort;
}

// Fixes the day that counts as today, which shifts the whole timetable and the notices with it. An
// empty date returns to the real clock; an invalid one returns false and keeps the former setting.
bool ServiceApi::setToday(const std::string& date)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (date.empty()) {
        m_todayFixed = false;
        return true;
    }
    int64_t days = 0;
    if (!SampleCalendar::parseDate(date, &days))
        return false;
    m_todayFixed = true;
    m_todayDays = days;
    return true;
}

// Takes the lock, so callers must not hold it. A fixed day is returned whatever the offset;
// otherwise the zone decides: at 20:00 UTC it is already the next day for an offset of 28800.
int64_t ServiceApi::todayDays(int64_t gmtOffset) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_todayFixed ? m_todayDays : SampleCalendar::dayOf(nowSeconds(), gmtOffset);
}

// Uses the process's own zone, while the student lists use the offset that the client sends.
std::string ServiceApi::today() const
{
    return SampleCalendar::formatDate(todayDays(SampleCalendar::localGmtOffset()));
}

// The key is the path that a handler passes to envelope(), without its base, as in
// "/PcClass/classInfo". An undefined value removes the override, whereas a JSON null is stored and
// sent as null.
void ServiceApi::setDataOverride(const std::string& apiPath, const QJsonValue& data)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (data.isUndefined())
        m_overrides.erase(apiPath);
    else
        m_overrides[apiPath] = data;
}

// Forgets all logins at once: the next call that needs a session gets error 401 until the client
// logs in again.
void ServiceApi::expireSessions()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sessions.clear();
}

// Clears overrides, clock-ins, saved notes and the shifted class start. Logins, a fixed today and
// published files stay.
void ServiceApi::resetState()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_overrides.clear();
    m_clockedIn.clear();
    m_selfTips.clear();
    m_classesBeganAgo = -1;
}

// From 0 upwards, classBegin() reports each class as begun that many seconds ago. A negative value
// returns to the timetable.
void ServiceApi::setClassesBeganAgo(int64_t seconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_classesBeganAgo = seconds;
}

// Registers a large file by size and seed alone; its bytes are computed when they are served. The
// name must pass isSafeFileName(), or serveFile() will answer 404 for it.
QJsonObject ServiceApi::publishGenerated(const std::string& name, uint64_t size, uint64_t seed)
{
    // Computed before locking, because it runs through all the bytes and would hold up other
    // requests.
    const std::string md5 = SampleFiles::generatedMd5(seed, size);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_generated[name] = Generated { size, seed };
        m_fileMd5[name] = md5;
    }
    return QJsonObject { { "path", q("/files/" + name) }, { "md5", q(md5) }, { "size", double(size) } };
}

// Writes a real file into the served folder and returns its path, digest and size, or an empty
// object when writing fails.
QJsonObject ServiceApi::publishFile(const std::string& name, const std::string& content)
{
    if (!SampleFiles::writeFile(filesDir() + "/" + name, content))
        return QJsonObject();
    const std::string md5 = SampleFiles::md5Hex(content);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // serveFile() looks for generated content first, so an old entry of this name would hide
        // the new file.
        m_generated.erase(name);
        m_fileMd5[name] = md5;
    }
    return QJsonObject { { "path", q("/files/" + name) }, { "md5", q(md5) }, { "size", double(content.size()) } };
}

QJsonObject ServiceApi::info() const
{
    QJsonArray users;
    // Indexed by the Role value, so the order has to follow the enum: 0 teacher, 1 student, 2
    // administrator.
    static const char* roleNames[] = { "teacher", "student", "administrator" };
    for (const SampleData::User& user : SampleData::users()) {
        users.append(QJsonObject { { "role", roleNames[user.role] },
                                   { "username", q(user.username) },
                                   { "password", q(user.password) },
                                   { "id", q(user.id) } });
    }
    QJsonObject md5s;
    {
        // Released before the result is built, because today() takes the same lock and would wait
        // for itself.
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& [name, md5] : m_fileMd5)
            md5s.insert(q(name), q(md5));
    }
    return QJsonObject { { "httpPort", m_httpPort }, { "httpsPort", m_httpsPort }, { "today", q(today()) },
                         { "users", users },        { "files", md5s } };
}

// ---- answers ---------------------------------------------------------------------------------

Answer ServiceApi::envelope(const std::string& apiPath, const QJsonValue& data) const
{
    // An override replaces the data alone; the success code and the empty message stay. It is
    // looked up at answer time, so it also applies to handlers that have already computed their
    // own data.
    QJsonValue payload = data;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_overrides.find(apiPath);
        if (it != m_overrides.end())
            payload = it->second;
    }
    Answer answer;
    answer.body = QJsonDocument(QJsonObject { { "errorCode", 200 }, { "errorMsg", "" }, { "data", payload } })
                      .toJson(QJsonDocument::Compact)
                      .toStdString();
    return answer;
}

// Reports an application error inside the JSON body and leaves the HTTP status alone. The client
// therefore has to read errorCode; for errors at HTTP level there is httpError().
Answer ServiceApi::failure(int errorCode, const std::string& errorMsg)
{
    Answer answer;
    answer.body = QJsonDocument(QJsonObject { { "errorCode", errorCode }, { "errorMsg", q(errorMsg) },
                                              { "data", QJsonValue::Null } })
                      .toJson(QJsonDocument::Compact)
                      .toStdString();
    return answer;
}

// Sets the HTTP status itself and sends plain text, for unknown paths, missing files and wrong
// methods.
Answer ServiceApi::httpError(int status, const std::string& text)
{
    Answer answer;
    answer.status = status;
    answer.contentType = "text/plain";
    answer.body = text + "\n";
    return answer;
}

std::string ServiceApi::baseUrl(const Incoming& in) const
{
    const int port = in.scheme == "https" ? m_httpsPort : m_httpPort;
    return in.scheme + "://" + hostName(in.host) + ":" + std::to_string(port);
}

std::string ServiceApi::backupBaseUrl(const Incoming& in) const
{
    // The backup line is the other listener of the same host.
    if (m_httpPort > 0 && m_httpsPort > 0) {
        // A request over http gets an https link and the other way round, so main and backup
        // differ in scheme and port.
        return in.scheme == "https" ? "http://" + hostName(in.host) + ":" + std::to_string(m_httpPort)
                                    : "https://" + hostName(in.host) + ":" + std::to_string(m_httpsPort);
    }
    // With a single listener there is no second line, so the backup equals the main address.
    return baseUrl(in);
}

// Prefers the HTTP listener even for a request that came over HTTPS, and falls back to the
// request's own line when there is none.
std::string ServiceApi::videoBaseUrl(const Incoming& in) const
{
    if (m_httpPort > 0)
        return "http://" + hostName(in.host) + ":" + std::to_string(m_httpPort);
    return baseUrl(in);
}

// A missing file gives an empty string instead of a link to the bare folder, so the client still
// finds the key with a string in it.
QJsonValue ServiceApi::fileUrl(const Incoming& in, const std::string& file) const
{
    return file.empty() ? QJsonValue(QString()) : QJsonValue(q(baseUrl(in) + "/files/" + file));
}

// Copies the session out while the lock is held, because expireSessions() or a login on another
// thread may change the map right after. An empty id never counts as a login.
bool ServiceApi::sessionOf(const Incoming& in, Session* session) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_sessions.find(in.sessionId);
    if (in.sessionId.empty() || it == m_sessions.end())
        return false;
    *session = it->second;
    return true;
}

// The branches run from special to general: "/web/player/" must come before "/web/", or the player
// files would be answered with the plain page. A file path with an unsupported method, such as
// POST to /files/, falls through to the 404 at the end.
Answer ServiceApi::handle(const Incoming& in)
{
    const std::string& path = in.path;
    // The connection test is answered for any method and needs no login.
    if (path == lineTestPath)
        return envelope(path, QJsonObject { { "line", "ok" } });
    // The 7 is the length of "/files/"; the name behind it is checked in serveFile().
    if (startsWith(path, "/files/") && (in.method == "GET" || in.method == "HEAD"))
        return serveFile(path.substr(7));
    if (startsWith(path, "/backup/") && (in.method == "GET" || in.method == "HEAD"))
        return serveFile(path.substr(8)); // the class videos' backup line: same files, own path
    if (startsWith(path, "/voices/") && (in.method == "GET" || in.method == "HEAD")) {
        // A voice in a folder of its own: stored flat, the folder joined to the name by "-".
        std::string stored = path.substr(8);
        // Exactly one folder is expected: "/voices/high/tone.wav" leads to "high-tone.wav", while
        // "/voices/tone.wav" gives 404.
        if (std::count(stored.begin(), stored.end(), '/') != 1)
            return httpError(404, "not found");
        std::replace(stored.begin(), stored.end(), '/', '-');
        return serveFile(stored);
    }
    // Sends back files that clients uploaded before, which is where the links of chatPicture()
    // lead. They are read whole into the body, unlike the files of serveFile().
    if (startsWith(path, "/uploads/") && in.method == "GET") {
        const std::string name = path.substr(9);
        std::string content;
        if (!isSafeFileName(name) || !SampleFiles::readFile(uploadsDir() + "/" + name, &content))
            return httpError(404, "not found");
        Answer answer;
        answer.contentType = "application/octet-stream";
        answer.body = content;
        return answer;
    }
    if (startsWith(path, "/redirect/")) {
        // A moved download: the client follows it to the real file.
        Answer answer;
        answer.status = 302;
        answer.contentType = "text/plain";
        // Cutting 9 characters leaves the slash in place: "/redirect/files/a.zip" leads to
        // "/files/a.zip". The query is passed on unchanged.
        answer.headers.emplace_back("Location", baseUrl(in) + path.substr(9) + (in.query.empty() ? "" : "?" + in.query));
        answer.body = "moved\n";
        return answer;
    }
    if (startsWith(path, "/web/player/")) {
        // The lesson player, as the service publishes it: only its own three files.
        static const std::map<std::string, std::string> types { { "index.html", "text/html" },
                                                                  { "app.js", "application/javascript" },
                                                                  { "style.css", "text/css" } };
        const auto type = types.find(path.substr(12));
        Answer answer;
        // The map works as a list of allowed names, and the disk path is built from its key, not
        // from the request. The end() test has to come first because type is dereferenced behind
        // it.
        if (type == types.end() || !SampleFiles::readFile(std::string(TARVO_PLAYER_DIR) + "/" + type->first, &answer.body))
            return httpError(404, "not found");
        answer.contentType = type->second;
        return answer;
    }
    // Catches the remaining web links in the answers, such as promo pages, exit tests and teaching
    // plans.
    if (startsWith(path, "/web/")) {
        Answer answer;
        answer.contentType = "text/html";
        answer.body = "<!DOCTYPE html><html><body><p>tarvo stand-in web page</p></body></html>\n";
        return answer;
    }
    if (path == logTrackPath && in.method == "GET")
        return envelope(path, QJsonObject());
    for (const char* base : apiBases) {
        // The trailing slash stops "/NV1x/..." from matching the base "/NV1".
        const std::string prefix = std::string(base) + "/";
        // One character less than the prefix keeps the leading slash: "/hook/NV1/PcUser/login"
        // becomes "/PcUser/login", the form the endpoint table uses.
        if (startsWith(path, prefix))
            return route(in, path.substr(prefix.size() - 1));
    }
    return httpError(404, "not found");
}

// Finds the endpoint by exact path, then checks the method, then the login, and calls the handler
// last. An unknown path gives 404 and a wrong method 405 as HTTP errors, while a missing login is
// reported in the JSON body.
Answer ServiceApi::route(const Incoming& in, const std::string& apiPath)
{
    // Each endpoint with the access it needs and its handler: the one place that names its path.
    struct Endpoint
    {
        const char* path;
        const char* method;
        int role; // -1 public, -2 any signed-in user, otherwise the role it needs
        Answer (*handler)(ServiceApi& api, const Call& call);
    };
    static const Endpoint endpoints[] = {
        { "/Public/orvelVersion", "GET", -1, [](ServiceApi& api, const Call& call) {
             // Returns the client's own version as the current one, together with needupdate 0, so
             // no update is offered.
             return api.envelope(call.apiPath, QJsonObject { { "isforce", 0 },
                                                             { "version", q(call.in.field("version")) },
                                                             { "needupdate", 0 },
                                                             { "zipUrl", "" },
                                                             { "updateInfo", "" },
                                                             { "download", "" } });
         } },
        { "/Public/bannerList", "GET", -1, [](ServiceApi& api, const Call& call) {
             QJsonArray list;
             for (const SampleData::Banner& banner : SampleData::banners()) {
                 list.append(QJsonObject { { "src", api.fileUrl(call.in, banner.file) },
                                           { "link", q(api.baseUrl(call.in) + banner.linkPath) },
                                           { "title", q(banner.title) } });
             }
             return api.envelope(call.apiPath, list);
         } },
        // The current notice is the newest one.
        { "/Public/orvelNotice", "GET", -1, [](ServiceApi& api, const Call& call) { return api.notices(call, 1); } },
        { "/Public/allNotice", "GET", -1, [](ServiceApi& api, const Call& call) { return api.notices(call, -1); } },
        { "/Public/pcLogUpload", "POST", -1, [](ServiceApi& api, const Call& call) { return api.logUpload(call); } },
        { "/Public/chatPic", "POST", -1, [](ServiceApi& api, const Call& call) { return api.chatPicture(call); } },
        { "/Public/saveChatContents", "POST", -1, acknowledge },
        { "/PcStudents/login", "POST", -1,
          [](ServiceApi& api, const Call& call) { return api.login(call, SampleData::Student); } },
        { "/PcTeacher/login", "POST", -1,
          [](ServiceApi& api, const Call& call) { return api.login(call, SampleData::Teacher); } },
        { "/PcUser/login", "POST", -1,
          [](ServiceApi& api, const Call& call) { return api.login(call, SampleData::Administrator); } },
        { "/PcStudents/getBookedClass", "GET", SampleData::Student,
          [](ServiceApi& api, const Call& call) { return api.bookedClass(call); } },
        { "/PcStudents/getBookedClassListNew", "GET", SampleData::Student,
          [](ServiceApi& api, const Call& call) { return api.bookedClassList(call); } },
        { "/PcStudents/fastLandToken", "GET", SampleData::Student, fastLandToken },
        { "/PcTeacher/getClassInfo", "GET", SampleData::Teacher,
          [](ServiceApi& api, const Call& call) { return api.findClassInfo(call, true); } },
        { "/PcTeacher/getScheduleByDay", "GET", SampleData::Teacher,
          [](ServiceApi& api, const Call& call) { return api.scheduleByDay(call); } },
        { "/PcTeacher/fastLandToken", "GET", SampleData::Teacher, fastLandToken },
        { "/Teachers/checkClock", "GET", SampleData::Teacher, [](ServiceApi& api, const Call& call) {
             bool checkedIn = false;
             {
                 // The lock ends with this block, since envelope() takes it again.
                 std::lock_guard<std::mutex> lock(api.m_mutex);
                 checkedIn = api.m_clockedIn.count(call.session.userId) > 0;
             }
             return api.envelope(call.apiPath,
                                 QJsonObject { { "has_checked_in", checkedIn }, { "attendance", "enable" } });
         } },
        { "/Teachers/clockIn", "POST", SampleData::Teacher, [](ServiceApi& api, const Call& call) {
             {
                 std::lock_guard<std::mutex> lock(api.m_mutex);
                 // A set of user ids, so clocking in twice changes nothing. The entry stays until
                 // resetState().
                 api.m_clockedIn.insert(call.session.userId);
             }
             return api.envelope(call.apiPath, QJsonObject { { "clock_time", QString::number(nowSeconds()) } });
         } },
        { "/PcTeacher/getFaceBeautyConfig", "GET", -2, [](ServiceApi& api, const Call& call) {
             // Every level the program reads, the five filters and the one selected.
             const QJsonObject blur { { "accurate_beauty", 1 }, { "heavy_level", 1 }, { "blur_level", 4.5 } };
             const QJsonObject shape { { "face_shape", 3 }, { "eye_enlarging", 0.4 }, { "cheek_thinning", 0.3 },
                 { "intensity_forehead", 0.3 }, { "intensity_mouth", 0.4 }, { "intensity_chin", 0.3 },
                 { "face_shape_level", 1 } };
             return api.envelope(call.apiPath,
                 QJsonObject { { "color_level", 0.3 }, { "red_level", 0.4 }, { "eye_bright", 0.2 },
                     { "tooth_whiten", 0.1 }, { "filter_level", 0.8 }, { "blur", blur }, { "face_shape", shape },
                     { "filter_name", QJsonArray { "NoFilter", "Natural", "Bright", "Peach", "Cool" } },
                     { "selected", "Natural" } });
         } },
        { "/PcTeacher/saveFaceBeautySelected", "POST", -2, acknowledge },
        { "/PcClass/classInfo", "GET", -2,
          [](ServiceApi& api, const Call& call) { return api.findClassInfo(call, false); } },
        { "/PcClass/classIo", "POST", -2, acknowledge },
        { "/PcClass/saveSelfTip", "POST", -2, [](ServiceApi& api, const Call& call) {
             // Kept for the class information's self_tips (type 0) and self_tips_animation (type 1).
             const std::string type = call.in.field("type");
             const std::string page = call.in.field("page_no");
             // At most six digits means at most 999999, so std::stoi below can neither overflow
             // nor meet other characters. A type other than 0 or 1 is refused because the stored
             // key knows only these two.
             if ((type != "0" && type != "1") || page.empty() || page.size() > 6
                 || page.find_first_not_of("0123456789") != std::string::npos)
                 return failure(400, "bad note");
             {
                 // Released before the answer is built: the envelope takes the same lock.
                 std::lock_guard<std::mutex> lock(api.m_mutex);
                 // Notes are kept per material and type, then per page, so a second note for the
                 // same page replaces the first. An empty text is stored as well and has a meaning
                 // in selfTipsJson().
                 api.m_selfTips[{ call.in.field("mid"), type == "1" ? 1 : 0 }][std::stoi(page)] = call.in.field("txt");
             }
             return api.envelope(call.apiPath, QJsonObject());
         } },
        { "/EventCollect/collect", "POST", -2, acknowledge },
        { "/ClassRecords/clickLike", "POST", -2, acknowledge },
        { "/Message/translate", "GET", -2, [](ServiceApi& api, const Call& call) {
             // The client reads the translation from errorMsg; data.text carries it too.
             const QString text = q("[translated] " + call.in.field("q"));
             // Built through envelope() first, so an override still changes data, while errorMsg
             // below keeps the text made from the request.
             Answer answer = api.envelope(call.apiPath, QJsonObject { { "text", text } });
             QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(answer.body)).object();
             body["errorMsg"] = text;
             answer.body = QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString();
             return answer;
         } },
    };
    const Endpoint* endpoint = nullptr;
    // Compares the whole path, and the loop runs on after a match. Paths in the table must stay
    // unique, or the later entry would win.
    for (const Endpoint& candidate : endpoints) {
        if (apiPath == candidate.path)
            endpoint = &candidate;
    }
    if (!endpoint)
        return httpError(404, "not found");
    // The comparison is exact, so a HEAD request to a GET endpoint is refused too.
    if (in.method != endpoint->method)
        return httpError(405, "method not allowed");
    // Public endpoints receive this empty session; their handlers must not rely on a user id.
    Session session {};
    if (endpoint->role != -1) {
        // A negative role here is -2, for which any login will do. Otherwise the role must match,
        // so a teacher calling a student endpoint is also told to log in.
        if (!sessionOf(in, &session) || (endpoint->role >= 0 && session.role != endpoint->role))
            return failure(401, "please login");
    }
    return endpoint->handler(*this, Call { in, apiPath, session });
}

// Calls whose answer the client only checks for success.
Answer ServiceApi::acknowledge(ServiceApi& api, const Call& call)
{
    // The data is an empty object unless an override for this path supplies something else.
    return api.envelope(call.apiPath, QJsonObject());
}

// Each call gives a new token of 32 hexadecimal digits. It is not stored, so nothing here can
// check it later.
Answer ServiceApi::fastLandToken(ServiceApi& api, const Call& call)
{
    return api.envelope(call.apiPath, QJsonObject { { "fastland_id", q(randomHex(32)) } });
}

// A negative limit returns the whole list, and 1 returns the first notice alone, which is the
// newest because the sample list is sorted that way.
Answer ServiceApi::notices(const Call& call, int limit)
{
    const int64_t offset = SampleCalendar::localGmtOffset();
    const int64_t today = todayDays(offset);
    QJsonArray list;
    for (const SampleData::Notice& notice : SampleData::notices()) {
        if (limit >= 0 && list.size() >= limit)
            break;
        // Published at 09:00 local time of its day, which is midnight plus 32400 seconds. The date
        // moves along with today.
        const int64_t begin = SampleCalendar::midnightOf(today + notice.dayOffset, offset) + 9 * 3600;
        list.append(QJsonObject { { "id", q(notice.id) },
                                  { "title", q(notice.title) },
                                  { "content", q(notice.content) },
                                  { "begin_time", QString::number(begin) },
                                  { "status", notice.status } });
    }
    return envelope(call.apiPath, list);
}

// Shared by the teacher's call and the general class call, which differ in the shape of the
// answer. Both look up the class by the field cid.
Answer ServiceApi::findClassInfo(const Call& call, bool teacherView)
{
    SampleData::ClassPlan plan;
    bool overridden = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        overridden = m_overrides.count(call.apiPath) > 0;
    }
    // An answer set by the test stands for every class id, sample or not.
    if (overridden)
        return envelope(call.apiPath, QJsonObject());
    // The plan holds no usable values until findClass() returns true.
    if (!SampleData::findClass(call.in.field("cid"), &plan))
        return failure(404, "class not found");
    return teacherView ? teacherClassInfo(call, plan) : classInfo(call, plan);
}

// Checks the account, opens a session and sends its id as a cookie. The role comes from the
// endpoint, so a student name at the teacher login is unknown. An unknown name gives 404 and a
// wrong password 410, both in the JSON body.
Answer ServiceApi::login(const Call& call, SampleData::Role role)
{
    const Incoming& in = call.in;
    // Administrators send their name in a different field from students and teachers.
    const std::string name = in.field(role == SampleData::Administrator ? "account" : "username");
    const SampleData::User* user = SampleData::findUser(role, name);
    if (!user)
        return failure(404, "user not exist");
    // Students and teachers send the MD5 of the password, administrators the password itself.
    const std::string expected
        = role == SampleData::Administrator ? user->password : SampleFiles::md5Hex(user->password);
    if (in.field("password") != expected)
        return failure(410, "wrong password");

    const std::string sessionId = randomHex(26);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Each login adds a session and leaves earlier ones valid, so one user may be signed in
        // several times.
        m_sessions[sessionId] = Session { role, user->id };
    }
    const QJsonObject data { { "id", q(user->id) },
                             { "nickname", q(user->nickname) },
                             { "mobile", q(user->mobile) },
                             { "email", q(user->email) },
                             { "qq", q(user->qq) },
                             { "avatar", fileUrl(in, user->avatarFile) },
                             { "source", role == SampleData::Teacher ? "16" : "15" } };
    Answer answer = envelope(call.apiPath, data);
    // The client sends this cookie back with later calls, and sessionOf() looks up the id that
    // arrives with them.
    answer.headers.emplace_back("Set-Cookie", "PHPSESSID=" + sessionId + "; path=/; HttpOnly");
    return answer;
}

// The start according to the timetable. A class at 10:30 with an offset of 28800 begins 37800 -
// 28800 = 9000 seconds after 00:00 UTC of its day.
int64_t ServiceApi::classStart(const SampleData::ClassPlan& plan, int64_t gmtOffset) const
{
    return SampleCalendar::midnightOf(todayDays(gmtOffset) + plan.dayOffset, gmtOffset) + plan.hour * 3600
        + plan.minute * 60;
}

// The start as the class and teacher views report it: shifted by setClassesBeganAgo() when that is
// set, otherwise from the timetable. The student's list calls classStart() directly and so keeps
// the planned times.
int64_t ServiceApi::classBegin(const SampleData::ClassPlan& plan, int64_t gmtOffset) const
{
    int64_t beganAgo = -1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        beganAgo = m_classesBeganAgo;
    }
    return beganAgo >= 0 ? nowSeconds() - beganAgo : classStart(plan, gmtOffset); // classStart locks too
}

// Returns an empty string for an unknown name. Publishing a file again under the same name changes
// the digest that later answers carry.
std::string ServiceApi::md5Of(const std::string& file) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_fileMd5.find(file);
    return it == m_fileMd5.end() ? std::string() : it->second;
}

// The sample notes of a material, with the pages that have a saved note replaced by it (an empty
// note leaves its page without notes).
QJsonArray ServiceApi::selfTipsJson(const std::string& mid, int type, const QJsonArray& samples) const
{
    // Copied while the lock is held, so the JSON can be built without it. A material without saved
    // notes leaves the map empty, and the samples pass through unchanged.
    std::map<int, std::string> saved;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_selfTips.find({ mid, type });
        if (found != m_selfTips.end())
            saved = found->second;
    }
    QJsonArray out;
    for (const QJsonValue& sample : samples)
        if (!saved.count(sample.toObject().value("page_no").toInt()))
            out.append(sample);
    // Saved notes follow the remaining samples in page order. With a sample for page 2 and a saved
    // note for page 1, the result lists page 2 first, so the array is not sorted as a whole.
    for (const auto& note : saved)
        out.append(QJsonObject { { "page_no", note.first },
                                 { "tips", note.second.empty() ? QJsonArray() : QJsonArray { q(note.second) } } });
    return out;
}

// Call it only for a material with an animation file: the backup link is put together without a
// check for an empty name. The digest belongs to the file as it is currently published.
QJsonObject ServiceApi::animationJson(const SampleData::Material& material, const Incoming& in) const
{
    return QJsonObject { { "main_url", fileUrl(in, material.animationFile) },
                         { "backup_url", q(backupBaseUrl(in) + "/files/" + material.animationFile) },
                         { "file_md5", q(md5Of(material.animationFile)) },
                         { "name", q(material.animationName) } };
}

// One class as the student's day list shows it. The student entry is the first sample user,
// whichever student is signed in.
QJsonObject ServiceApi::studentClassJson(const SampleData::ClassPlan& plan, const Incoming& in, int64_t gmtOffset) const
{
    const SampleData::TeacherInfo& teacher = SampleData::teacherOf(plan);
    const SampleData::Material& material = SampleData::materialOf(plan);
    const int64_t begin = classStart(plan, gmtOffset);
    QJsonObject materials { { "mid", q(material.mid) },
                            { "cname", q(material.cname) },
                            { "tname", q(material.tname) },
                            { "mname", q(material.mname) } };
    // The key is left out altogether for a material without animation, instead of being sent
    // empty.
    if (!material.animationFile.empty())
        materials.insert("animation_course", animationJson(material, in));
    const SampleData::User& student = SampleData::users().front();
    return QJsonObject {
        { "id", q(plan.id) },
        { "begin_time", QString::number(begin) },
        { "use_tool", q(plan.useTool) },
        { "status", q(plan.status) },
        { "free_try", q(plan.freeTry) },
        { "class_duration", plan.duration },
        { "has_micro_lesson", plan.microLesson },
        { "cmc", plan.exitTest ? q(baseUrl(in) + "/web/exit-test/" + plan.id) : QString() },
        { "teacher",
          QJsonObject { { "tid", q(teacher.id) },
                        { "nickname", q(teacher.nickname) },
                        { "skype", q(teacher.skype) },
                        { "qq", q(teacher.qq) },
                        { "pic", fileUrl(in, teacher.avatarFile) } } },
        { "materials", materials },
        { "students",
          QJsonArray { QJsonObject { { "sid", q(student.id) },
                                     { "nickname", q(student.nickname) },
                                     { "skype", "" },
                                     { "qq", q(student.qq) },
                                     { "pic", fileUrl(in, student.avatarFile) } } } },
    };
}

// Lists each day of a range with its number of classes. Day borders follow the offset the client
// sends, so the same instant can fall on different days for two clients.
Answer ServiceApi::bookedClassList(const Call& call)
{
    const Incoming& in = call.in;
    const int64_t offset = toInt64(in.field("gmt_offset"), 0);
    const int64_t today = todayDays(offset);
    int64_t first = today - 20;
    int64_t last = today + 13;
    // Both ends are needed to replace the default range of 34 days around today; one alone is
    // ignored.
    if (!in.field("begin_time").empty() && !in.field("end_time").empty()) {
        first = SampleCalendar::dayOf(toInt64(in.field("begin_time"), 0), offset);
        last = SampleCalendar::dayOf(toInt64(in.field("end_time"), 0), offset);
    }
    // Bounds the size of the answer: the longest accepted range yields 401 rows. A reversed range
    // is refused as well.
    if (last < first || last - first > 400)
        return failure(400, "bad time range");
    QJsonArray days;
    for (int64_t day = first; day <= last; ++day) {
        // Days outside the timetable still get a row, with a count of 0, because classesOfDay()
        // returns an empty list for them.
        days.append(QJsonObject { { "date_time", double(SampleCalendar::midnightOf(day, offset)) },
                                  { "class_num", int(SampleData::classesOfDay(int(day - today)).size()) } });
    }
    return envelope(call.apiPath, days);
}

// Returns the classes of the day that contains the instant in the field date. A day without
// classes is answered with error 404, not with an empty list as in scheduleByDay().
Answer ServiceApi::bookedClass(const Call& call)
{
    const Incoming& in = call.in;
    const int64_t offset = toInt64(in.field("gmt_offset"), 0);
    // A missing or malformed date counts as instant 0, which lies far outside the timetable and so
    // ends in "no class".
    const int64_t day = SampleCalendar::dayOf(toInt64(in.field("date"), 0), offset);
    const std::vector<SampleData::ClassPlan> classes = SampleData::classesOfDay(int(day - todayDays(offset)));
    if (classes.empty())
        return failure(404, "no class");
    QJsonArray list;
    for (const SampleData::ClassPlan& plan : classes)
        list.append(studentClassJson(plan, in, offset));
    return envelope(call.apiPath, list);
}

// The teacher's counterpart to bookedClass(). It uses the process's own zone instead of a client
// offset, takes the current time when no date is sent, and returns an empty array for a free day.
Answer ServiceApi::scheduleByDay(const Call& call)
{
    const Incoming& in = call.in;
    const int64_t offset = SampleCalendar::localGmtOffset();
    const int64_t today = todayDays(offset);
    const int64_t day = SampleCalendar::dayOf(toInt64(in.field("date"), nowSeconds()), offset);
    QJsonArray rows;
    for (const SampleData::ClassPlan& plan : SampleData::classesOfDay(int(day - today))) {
        // The classes that run now also run in the teacher's list: it tells whether one is over.
        const int64_t begin = classBegin(plan, offset);
        const SampleData::User& student = SampleData::users().front();
        rows.append(QJsonObject {
            { "id", q(plan.id) },
            { "begin_time", QString::number(begin) },
            { "class_type", 1 },
            { "class_duration", plan.duration },
            { "today", day == today ? 1 : 0 },
            { "status", q(plan.teacherStatus) },
            { "attendance_status", plan.status == "3" ? 1 : 0 },
            { "students",
              QJsonArray { QJsonObject { { "id", q(student.id) },
                                         { "nickname", q(student.nickname) },
                                         { "like_num", "3" },
                                         { "txid", q("stu_" + student.id) } } } },
        });
    }
    return envelope(call.apiPath, rows);
}

// The class as a teacher sees it, with teacherStatus in place of the student's status and more
// contact data.
Answer ServiceApi::teacherClassInfo(const Call& call, const SampleData::ClassPlan& plan)
{
    const Incoming& in = call.in;
    const int64_t begin = classBegin(plan, SampleCalendar::localGmtOffset());
    const SampleData::TeacherInfo& teacher = SampleData::teacherOf(plan);
    const SampleData::Material& material = SampleData::materialOf(plan);
    QJsonObject materials { { "id", q(material.mid) },
                            { "ename", q(material.mname) },
                            { "pic", fileUrl(in, SampleData::banners().front().file) } };
    if (!material.animationFile.empty())
        materials.insert("animation_course", animationJson(material, in));
    char classTime[32];
    // Counted in minutes since midnight: 21:15 plus 25 gives 1300, printed as "21:15-21:40". The
    // modulo 24 turns an end after midnight into 00:xx. These are the planned times, even when
    // begin_time has been shifted.
    const int endMinutes = plan.hour * 60 + plan.minute + plan.duration;
    std::snprintf(classTime, sizeof classTime, "%02d:%02d-%02d:%02d", plan.hour, plan.minute, endMinutes / 60 % 24,
                  endMinutes % 60);
    const SampleData::User& student = SampleData::users().front();
    const QJsonObject data {
        { "id", q(plan.id) },
        { "begin_time", QString::number(begin) },
        { "class_time", classTime },
        { "status", q(plan.teacherStatus) },
        { "use_tool", q(plan.useTool) },
        { "teacher",
          QJsonObject { { "id", q(teacher.id) },
                        { "nickname", q(teacher.nickname) },
                        { "skype", q(teacher.skype) },
                        { "qq", q(teacher.qq) },
                        { "email", q(teacher.email) },
                        { "avatar", fileUrl(in, teacher.avatarFile) },
                        { "tx_identifier", q(teacher.txIdentifier) } } },
        { "materials", materials },
        { "students",
          QJsonArray { QJsonObject { { "id", q(student.id) },
                                     { "nickname", q(student.nickname) },
                                     { "email", q(student.email) },
                                     { "gender", "2" },
                                     { "age", "9" },
                                     { "sub_level", "2" },
                                     { "level", q(material.tname) },
                                     { "skype", "" },
                                     { "qq", q(student.qq) },
                                     { "intention", "Speaking practice" } } } },
    };
    return envelope(call.apiPath, data);
}

// The file is already stored when this runs; the answer reports the name and size of the first
// part called appLog that came with a file name. Without such a part the call fails with 400.
Answer ServiceApi::logUpload(const Call& call)
{
    for (const Incoming::Part& part : call.in.parts) {
        if (part.name == "appLog" && part.hasFilename) {
            // Without a slash, rfind() gives npos, and npos + 1 is 0, so the whole path is then
            // taken as the name.
            const size_t slash = part.savedPath.rfind('/');
            return envelope(call.apiPath,
                            QJsonObject { { "file", q(part.savedPath.substr(slash + 1)) },
                                          { "size", double(part.size) } });
        }
    }
    return failure(400, "missing appLog");
}

// Works like logUpload() but returns a link that the /uploads/ branch of handle() can serve, so
// other clients can fetch the picture.
Answer ServiceApi::chatPicture(const Call& call)
{
    for (const Incoming::Part& part : call.in.parts) {
        if (part.name == "chatPic" && part.hasFilename) {
            const size_t slash = part.savedPath.rfind('/');
            return envelope(call.apiPath,
                            QJsonObject { { "url", q(baseUrl(call.in) + "/uploads/" + part.savedPath.substr(slash + 1)) } });
        }
    }
    return failure(400, "missing chatPic");
}

// Serves generated content or a file on disk under a flat name. Instead of a body, the answer
// carries a size and a function that supplies any range of bytes.
Answer ServiceApi::serveFile(const std::string& name)
{
    if (!isSafeFileName(name))
        return httpError(404, "not found");
    Answer answer;
    answer.contentType = "application/octet-stream";
    const size_t dot = name.rfind('.');
    // Compared in lower case only. Other suffixes, including those of the voices, keep the general
    // binary type.
    const std::string suffix = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    if (suffix == "png")
        answer.contentType = "image/png";
    else if (suffix == "pdf")
        answer.contentType = "application/pdf";
    else if (suffix == "zip")
        answer.contentType = "application/zip";
    else if (suffix == "mp4")
        answer.contentType = "video/mp4";

    Generated generated {};
    bool isGenerated = false;
    {
        // Size and seed are copied out here, so sending the content later needs no lock.
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_generated.find(name);
        if (it != m_generated.end()) {
            generated = it->second;
            isGenerated = true;
        }
    }
    if (isGenerated) {
        answer.size = generated.size;
        const uint64_t seed = generated.seed;
        // The seed is captured by value because the function runs after this method has returned.
        answer.source = [seed](uint64_t offset, size_t length, char* out) {
            SampleFiles::generatedBytes(seed, offset, out, length);
            return true;
        };
        return answer;
    }
    const std::string path = filesDir() + "/" + name;
    struct stat info {};
    // Folders and other special entries are refused along with missing files.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return httpError(404, "not found");
    // Read from disk piece by piece, so large files are never held whole.
    answer.size = uint64_t(info.st_size);
    // Each piece opens the file anew, so no handle stays open between calls and pieces may come in
    // any order. The requested range must lie within the announced size, because a short read
    // counts as a failure.
    answer.source = [path](uint64_t offset, size_t length, char* out) {
        FILE* file = std::fopen(path.c_str(), "rb");
        if (!file)
            return false;
        const bool ok = std::fseek(file, long(offset), SEEK_SET) == 0 && std::fread(out, 1, length, file) == length;
        std::fclose(file);
        return ok;
    };
    return answer;
}

// The full class description for any signed-in user: files, notes, participants and connection
// keys. Digests and saved notes are looked up at the time of the call, so repeated calls can
// differ.
Answer ServiceApi::classInfo(const Call& call, const SampleData::ClassPlan& plan)
{
    const Incoming& in = call.in;
    const int64_t begin = classBegin(plan, SampleCalendar::localGmtOffset());
    const SampleData::TeacherInfo& teacher = SampleData::teacherOf(plan);
    const SampleData::Material& material = SampleData::materialOf(plan);
    // Empty for a material without a PDF; mainurl and backurl are empty strings in that case too.
    const std::string pdfMd5 = md5Of(material.pdfFile);
    QJsonArray voices;
    QJsonArray voiceNames;
    for (size_t i = 0; i < material.voiceFiles.size(); ++i) {
        const std::string& file = material.voiceFiles[i];
        // Voices in a folder need the /voices/ path, because serveFile() refuses a name with a
        // slash. A plain name gets the usual file link.
        voices.append(file.find('/') == std::string::npos ? fileUrl(in, file) : QJsonValue(q(baseUrl(in) + "/voices/" + file)));
        // Names are matched by position and may run out early: material 7002 has one voice and no
        // names, so it shows "Track 1".
        voiceNames.append(i < material.voiceNames.size() ? q(material.voiceNames[i]) : QString("Track %1").arg(i + 1));
    }
    // Takes the teaching notes for pages 1 and 2. These are fixed, unlike the self tips, which
    // saveSelfTip can change.
    const auto tips = [](const QStringList& first, const QStringList& second) {
        return QJsonArray { QJsonObject { { "page_no", 1 }, { "tips", QJsonArray::fromStringList(first) } },
                            QJsonObject { { "page_no", 2 }, { "tips", QJsonArray::fromStringList(second) } } };
    };
    // The id of a video is its file name without the suffix: "video-7001-1.mp4" becomes
    // "video-7001-1".
    QJsonArray videos;
    for (const auto& video : material.videos) {
        // Both lines on the plain-HTTP listener: a player streams with the system's CAs only.
        videos.append(QJsonObject { { "video", q(videoBaseUrl(in) + "/files/" + video.first) },
                                    { "video_bak", q(videoBaseUrl(in) + "/backup/" + video.first) },
                                    { "name", q(video.second) },
                                    { "id", q(video.first.substr(0, video.first.rfind('.'))) } });
    }
    QJsonObject materialJson {
        { "mid", q(material.mid) },
        { "mainurl", fileUrl(in, material.pdfFile) },
        { "backurl", material.pdfFile.empty() ? QString() : q(backupBaseUrl(in) + "/files/" + material.pdfFile) },
        { "md5", q(pdfMd5) },
        { "tch_mainurl", q(baseUrl(in) + "/web/teach-plan/" + material.mid) },
        { "voice", voices },
        { "voice_name", voiceNames },
        { "videos", videos },
        { "tch_tips", tips({ "Greet the student", "Warm-up question" }, { "Introduce the new words" }) },
        { "tch_tips_animation", tips({ "Play the opening song" }, { "Let the student drag the pictures" }) },
        { "self_tips",
          selfTipsJson(material.mid, 0,
                       QJsonArray { QJsonObject { { "page_no", 1 }, { "tips", QJsonArray { "Ask about the weekend" } } } }) },
        { "self_tips_animation",
          selfTipsJson(material.mid, 1,
                       QJsonArray { QJsonObject { { "page_no", 2 }, { "tips", QJsonArray { "Slow down on page 2" } } } }) },
    };
    if (!material.animationFile.empty())
        materialJson.insert("animation_course", animationJson(material, in));

    QJsonArray students;
    // The first student gets 3 likes, matching the number in the teacher's schedule, and the
    // others start at 0.
    int likes = 3;
    for (const SampleData::User* user : SampleData::classStudents()) {
        students.append(QJsonObject { { "id", q(user->id) },
                                      { "nickname", q(user->nickname) },
                                      { "txid", q("stu_" + user->id) },
                                      { "pic", fileUrl(in, user->avatarFile) },
                                      { "like_num", likes } });
        likes = 0;
    }
    // The media key differs for each SDK type, as in "media-5000500-2" and "media-5000500-5". The
    // other two keys depend on the class alone.
    const auto keys = [&plan](int type) {
        return QJsonObject { { "rtc_sdk_type", type },
                             { "media_key", q("media-" + plan.id + "-" + std::to_string(type)) },
                             { "sig_key", q("sig-" + plan.id) },
                             { "rtm_token", q("rtm-" + plan.id) } };
    };
    // Here class_time is the duration in minutes as text, whereas teacherClassInfo() sends clock
    // times under that name. The server time is in milliseconds, unlike begin_time, which is in
    // seconds. The selected SDK type 5 must also occur in the list of keys.
    const QJsonObject data {
        { "class_id", q(plan.id) },
        { "begin_time", QString::number(begin) },
        { "class_time", QString::number(plan.duration) },
        { "class_type", "1" },
        { "class_duration", plan.duration },
        { "cmc", plan.exitTest ? q(baseUrl(in) + "/web/exit-test/" + plan.id) : QString() },
        { "cs_ts", QJsonObject { { "server_local_ts", double(nowSeconds()) * 1000.0 } } },
        { "material", materialJson },
        { "rtc_sdk_info_list", QJsonArray { keys(2), keys(5) } },
        { "rtc_sdk_info", QJsonObject { { "rtc_sdk_type", 5 } } },
        { "teacher",
          QJsonObject { { "tid", q(teacher.id) },
                        { "nickname", q(teacher.nickname) },
                        { "txid", q(teacher.txIdentifier) },
                        { "pic", fileUrl(in, teacher.avatarFile) } } },
        { "students", students },
    };
    return envelope(call.apiPath, data);
}

#pragma once

// The errCode of onFail when the failure is ours rather than the service's (its errorCode and the
// HTTP status travel as they are). The errType (OrvelHttpErrorType) tells what happened; one code
// may serve several types.
namespace OrvelHttpErrorCode {
constexpr int JSON_PARSE = -333; // the answer is not JSON (also a sign-in answer without a user)
constexpr int SSL = -1000;       // TLS failed on an API request
constexpr int TRANSFER = -10000; // time limit reached; a file transfer's TLS or local file failed
constexpr int MD5 = -555;        // the downloaded file has another digest
constexpr int SLOW = -20000;     // download too slow in its first window
} // namespace OrvelHttpErrorCode

#pragma once

// The errType of onFail, for API requests and file transfers alike.
enum OrvelHttpErrorType {
    HTTP_ERROR_JSON = 0,        // answer is not valid JSON
    HTTP_ERROR_SERVER = 1,      // the answer's errorCode is not 200
    HTTP_ERROR_NETWORK = 2,     // network error, HTTP error status, or the request could not start
    HTTP_ERROR_SSL = 3,         // TLS failed (certificate not trusted, handshake failed)
    HTTP_ERROR_TIMEOUT = 4,     // time limit reached
    HTTP_ERROR_FILE = 5,        // local file cannot be created, written or opened
    HTTP_ERROR_MD5 = 6,         // downloaded file has another MD5 digest
    HTTP_ERROR_SLOW = 7,        // download too slow in its first window
};

#pragma once

#include "FormCodec.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One request as the stand-in read it: the raw parts and the decoded fields in the
// order they arrived.
struct Incoming
{
    struct Part
    {
        std::string name;
        std::string filename;
        bool hasFilename = false;
        std::string contentType;
        uint64_t size = 0;
        std::string md5;
        std::string text;      // the value of a part without file name
        std::string savedPath; // where a file part was stored
    };

    int sequence = 0;
    std::string scheme; // "http" or "https"
    std::string method;
    std::string path;   // decoded path, without the query
    std::string query;  // raw query text after '?'
    std::string host;   // Host header
    std::string contentType;
    std::string cookie;
    std::string sessionId; // PHPSESSID sent by the client
    std::vector<std::pair<std::string, std::string>> headers; // names in lower case
    FormCodec::Fields queryFields;
    FormCodec::Fields formFields;
    std::vector<Part> parts;
    uint64_t bodySize = 0;

    // Query fields for GET, form or multipart text fields otherwise.
    const FormCodec::Fields& fields() const;
    std::string field(const std::string& name) const;
};

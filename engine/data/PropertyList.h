#pragma once
// The property-list reader: an XML document whose root is <plist version="1.0"> with a <dict> as
// its first element, read into a PlistValue tree. Elements map as dict, array, string, integer
// (32-bit), real (float), true/false, date (text) and data (Base64 bytes); numbers are read with
// '.' as the decimal mark whatever the locale. Nothing is thrown: the result says what went wrong.

#include <string>
#include <string_view>

#include "engine/data/PlistValue.h"

struct PlistDocument {
    enum class Status {
        Ok,
        Missing,          // no such resource
        Malformed,        // not well-formed XML
        NotPropertyList,  // well-formed, but no version 1.0 plist with a dict first
    };
    Status      status = Status::Missing;
    std::string error;  // why, for the log line; empty when Ok
    PlistValue  root;   // the top-level dict; an empty dict unless Ok

    bool ok() const { return status == Status::Ok; }
};

class PropertyList {
  public:
    // Reads a document from text. `source` names it in warnings about single values (an integer
    // that does not read, an element of unknown name), which are logged and read as None.
    static PlistDocument Parse(std::string_view xml, std::string_view source = "");
    // Reads the text resource of that name (Resources, path without extension).
    static PlistDocument Load(std::string_view resourceName);
};

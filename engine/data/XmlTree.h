#pragma once
// A small XML element tree for the game's own data files (the rate statistics): elements with
// attributes, their own text and child elements, read from text and written back with an XML
// declaration. Nothing is thrown: a document that does not read says why. pugixml stays inside.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct XmlElement {
    std::string                                      name;
    std::vector<std::pair<std::string, std::string>> attributes;  // in document order
    std::string                                      text;        // the element's own characters
    std::vector<XmlElement>                          children;

    // The first child of that name, or nullptr.
    const XmlElement* Child(std::string_view childName) const;
    // Appends a child with that text and returns it.
    XmlElement& Add(std::string childName, std::string childText = "");
};

struct XmlReadResult {
    std::optional<XmlElement> root;   // the document element, when the text is well-formed XML
    std::string               error;  // why not; empty when read
};

namespace Xml {

XmlReadResult Read(std::string_view text);
// '<?xml version="1.0" encoding="utf-8"?>', then the tree indented by two spaces per level; an
// element with text and no children stays on one line.
std::string Write(const XmlElement& root);

}  // namespace Xml

/*
 * Converts between XML text and XmlElement trees, with pugixml doing the parsing and printing.
 * Read parses, checks that there is exactly one document element, and copies it through the
 * recursive Copy; Write goes the other way through Build. The trees own their strings, so they
 * outlive the pugixml document they came from.
 */
#include "engine/data/XmlTree.h"

#include <pugixml.hpp>
#include <sstream>

namespace {

// Elements nested deeper than this are refused: reading them recurses.
constexpr int kMaxNesting = 64;

// The root counts as depth 1, so 64 levels pass and the 65th fails. On failure `out` is left
// partly filled, and Read throws it away.
bool Copy(const pugi::xml_node& node, XmlElement& out, int depth) {
    if (depth > kMaxNesting) return false;
    out.name = node.name();
    for (const pugi::xml_attribute& a : node.attributes())
        out.attributes.emplace_back(a.name(), a.value());
    for (const pugi::xml_node& child : node.children()) {
        // Pieces of text on either side of a child are joined, and their position is lost: x<b/>y
        // gives the text "xy" and the child b.
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            out.text += child.value();
        else if (child.type() == pugi::node_element &&
                 !Copy(child, out.children.emplace_back(), depth + 1))
            return false;
    }
    return true;
}

void Build(const XmlElement& from, pugi::xml_node into) {
    pugi::xml_node node = into.append_child(from.name.c_str());
    for (const auto& [name, value] : from.attributes)
        node.append_attribute(name.c_str()).set_value(value.c_str());
    // Text goes out ahead of the children, wherever it stood in the document that was read.
    if (!from.text.empty()) node.append_child(pugi::node_pcdata).set_value(from.text.c_str());
    for (const XmlElement& child : from.children) Build(child, node);
}

}  // namespace

const XmlElement* XmlElement::Child(std::string_view childName) const {
    for (const XmlElement& c : children)
        if (c.name == childName) return &c;
    return nullptr;
}

XmlElement& XmlElement::Add(std::string childName, std::string childText) {
    // The returned reference lasts only until `children` grows again, so finish with one child
    // before adding its sibling.
    XmlElement& c = children.emplace_back();
    c.name        = std::move(childName);
    c.text        = std::move(childText);
    return c;
}

XmlReadResult Xml::Read(std::string_view text) {
    XmlReadResult                result;
    pugi::xml_document           doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        result.error =
            std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset);
        return result;
    }
    const pugi::xml_node root = doc.document_element();
    if (!root) {
        result.error = "no document element";
        return result;
    }
    // document_element() gives just the first element, so the top level is counted to refuse input
    // such as <a/><b/>.
    int elements = 0;
    for (const pugi::xml_node& n : doc.children()) elements += n.type() == pugi::node_element;
    if (elements != 1) {
        result.error = "more than one document element";
        return result;
    }
    // Copied into a local first, so result.root stays empty when the nesting is refused.
    XmlElement element;
    if (!Copy(root, element, 1)) {
        result.error = "elements nest deeper than " + std::to_string(kMaxNesting) + " levels";
        return result;
    }
    result.root = std::move(element);
    return result;
}

std::string Xml::Write(const XmlElement& root) {
    pugi::xml_document doc;
    // The declaration must come before the root; with one present, pugixml's save doesn't add its
    // own.
    pugi::xml_node     decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version").set_value("1.0");
    decl.append_attribute("encoding").set_value("utf-8");
    Build(root, doc);
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    return out.str();
}

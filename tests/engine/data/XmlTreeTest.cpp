/*
 * Builds small element trees, writes them as XML and reads them back, then feeds the reader text
 * it must refuse. The round trip compares names, attributes, child lookup and escaped text with
 * the tree that was written. A refused text has to leave the result without a root and with an
 * error message.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/data/XmlTree.h"

namespace {

TEST(XmlTree, ATreeRoundTripsWithItsTextEscaped) {
    XmlElement root;
    root.name       = "Root";
    // The quote inside the value would end the attribute early if it were written unescaped.
    root.attributes = {{"xmlns:a", "urn:a"}, {"b", "x\"y"}};
    root.Add("Plain", "42");
    root.Add("Marked", "<b> & \"c\"");
    root.Add("Empty");
    root.Add("Nested").Add("Inner", "deep");
    const std::string text = Xml::Write(root);
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root ", 0), 0u) << text;
    EXPECT_NE(text.find("  <Plain>42</Plain>\n"), std::string::npos) << text;

    const XmlReadResult read = Xml::Read(text);
    ASSERT_TRUE(read.root) << read.error;
    EXPECT_EQ(read.root->name, "Root");
    EXPECT_EQ(read.root->attributes, root.attributes);
    ASSERT_EQ(read.root->children.size(), 4u);
    EXPECT_EQ(read.root->Child("Marked")->text, "<b> & \"c\"");
    EXPECT_EQ(read.root->Child("Empty")->text, "");
    EXPECT_EQ(read.root->Child("Nested")->Child("Inner")->text, "deep");
    EXPECT_EQ(read.root->Child("Missing"), nullptr);
}

TEST(XmlTree, TextThatIsNoDocumentSaysWhy) {
    // A document needs exactly one root: two in a row are refused, and so is a declaration with
    // nothing after it.
    const char* cases[] = {"", "plain text", "<a><b></a>", "<a></a><b></b>",
                           "<?xml version=\"1.0\"?>"};
    for (const char* text : cases) {
        const XmlReadResult read = Xml::Read(text);
        EXPECT_FALSE(read.root) << text;
        EXPECT_FALSE(read.error.empty()) << text;
    }
    // These 100 nested elements are balanced, so only the depth limit can refuse them.
    std::string deep;
    for (int i = 0; i < 100; ++i) deep += "<e>";
    for (int i = 0; i < 100; ++i) deep += "</e>";
    const XmlReadResult read = Xml::Read(deep);
    EXPECT_FALSE(read.root);
    EXPECT_NE(read.error.find("nest deeper"), std::string::npos) << read.error;
}

}  // namespace

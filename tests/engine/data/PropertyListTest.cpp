// The property-list reader: element mapping, what counts as a property list, and damaged input.

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/data/PropertyList.h"

namespace {

// The body becomes the entries of the root dictionary, so it has to be a run of keys and values.
// Tests that need another root or version write the whole document themselves.
std::string Plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist SYSTEM \"plist.dtd\">\n"
           "<plist version=\"1.0\"><dict>" +
           body + "</dict></plist>";
}

TEST(PropertyList, MapsEveryElementKind) {
    // The key "text" appears first and last, to show that a later value replaces an earlier one.
    PlistDocument doc = PropertyList::Parse(Plist(R"(
        <key>text</key><string>Eliminate &amp; go</string>
        <key>space</key><string> </string>
        <key>empty</key><string/>
        <key>int</key><integer>-12</integer>
        <key>real</key><real>2.5</real>
        <key>yes</key><true/>
        <key>no</key><false/>
        <key>when</key><date>2024-05-01T10:00:00Z</date>
        <key>bytes</key><data>aGk=</data>
        <!-- a comment between entries -->
        <key>list</key><array><string>a</string><dict><key>k</key><string>v</string></dict></array>
        <key>text</key><string>last wins</string>)"));
    // The lines below dereference what Find returns, which is null for an absent key, so a failed
    // parse has to stop the test here.
    ASSERT_TRUE(doc.ok()) << doc.error;
    const PlistValue& r = doc.root;
    EXPECT_EQ(r.Find("text")->string(), "last wins");
    EXPECT_EQ(r.Find("space")->string(), " ");
    // An empty string element is still a string, not a missing value.
    EXPECT_TRUE(r.Find("empty")->IsString());
    EXPECT_EQ(r.Find("int")->integer(), -12);
    EXPECT_FLOAT_EQ(r.Find("real")->real(), 2.5f);
    EXPECT_TRUE(r.Find("yes")->boolean());
    // The kind is checked instead of the value, because a plain false would not show that the
    // element became a Bool.
    EXPECT_EQ(r.Find("no")->kind(), PlistValue::Kind::Bool);
    // The date comes back as the text it was written in, unchanged.
    EXPECT_EQ(r.Find("when")->ScalarText(), "2024-05-01T10:00:00Z");
    // The base64 text "aGk=" decodes to the two bytes of "hi".
    EXPECT_EQ(r.Find("bytes")->data(), (PlistValue::Bytes{'h', 'i'}));
    const PlistValue* list = r.Find("list");
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ(list->At(0)->string(), "a");
    EXPECT_EQ(list->At(1)->Find("k")->string(), "v");
    // An index past the end gives a null pointer, as an absent key does, so chained lookups on
    // unknown data have to check each step.
    EXPECT_EQ(list->At(2), nullptr);
    EXPECT_EQ(r.Find("absent"), nullptr);
    EXPECT_EQ(list->Find("k"), nullptr);  // not a dictionary
}

TEST(PropertyList, ScalarTextOfEveryScalar) {
    EXPECT_EQ(PlistValue::MakeString("x").ScalarText(), "x");
    EXPECT_EQ(PlistValue::MakeInteger(-3).ScalarText(), "-3");
    // The real is written as the short text that reads back to the same float, not as 0.100000001.
    EXPECT_EQ(PlistValue::MakeReal(0.1f).ScalarText(), "0.1");
    EXPECT_EQ(PlistValue::MakeBool(true).ScalarText(), "true");
    // Containers and the empty value have no scalar text, and the result then tests as false.
    EXPECT_FALSE(PlistValue::MakeDict().ScalarText());
    EXPECT_FALSE(PlistValue().ScalarText());
}

// `name` labels the case in failure messages; `status` is the reason the reader must give for
// turning the document down.
struct BadCase {
    const char*           name;
    std::string           xml;
    PlistDocument::Status status;
};

TEST(PropertyList, DamagedDocumentsSayWhyAndGiveAnEmptyDict) {
    // Malformed stands for text that is not complete XML. NotPropertyList stands for well-formed
    // XML that is not a plist of version 1.0 with a dictionary inside: another root, another or
    // absent version, an array, or nothing.
    const BadCase cases[] = {
        {"truncated", "<plist version=\"1.0\"><dict><key>a</key>",
         PlistDocument::Status::Malformed},
        {"not xml", "Terrorists,Sectors", PlistDocument::Status::Malformed},
        {"empty", "", PlistDocument::Status::Malformed},
        {"other root", "<config><dict/></config>", PlistDocument::Status::NotPropertyList},
        {"version", "<plist version=\"2.0\"><dict/></plist>",
         PlistDocument::Status::NotPropertyList},
        {"no version", "<plist><dict/></plist>", PlistDocument::Status::NotPropertyList},
        {"array first", "<plist version=\"1.0\"><array/></plist>",
         PlistDocument::Status::NotPropertyList},
        {"nothing inside", "<plist version=\"1.0\"></plist>",
         PlistDocument::Status::NotPropertyList},
    };
    for (const BadCase& c : cases) {
        PlistDocument doc = PropertyList::Parse(c.xml);
        EXPECT_EQ(doc.status, c.status) << c.name;
        EXPECT_FALSE(doc.error.empty()) << c.name;
        // Even a refused document has an empty dictionary as its root, so a caller can look up
        // keys without checking the status first and simply finds none.
        EXPECT_TRUE(doc.root.IsDict()) << c.name;
        EXPECT_EQ(doc.root.size(), 0u) << c.name;
    }
}

TEST(PropertyList, BadValuesAreLoggedWithTheSourceAndReadAsNothing) {
    // The standard sink is off while the faulty document is parsed; the capture still receives the
    // lines, as the count at the end relies on.
    Log::SetStandardSink(false);
    LogCapture    log;
    // There are four faults: an integer beyond 32 bits, a real with a comma, an unknown element,
    // and a key followed by another key instead of a value.
    PlistDocument doc = PropertyList::Parse(Plist(R"(
        <key>big</key><integer>99999999999</integer>
        <key>comma</key><real>1,5</real>
        <key>odd</key><widget/>
        <key>lonely</key>
        <key>after</key><string>kept</string>)"),
                                            "Plists/Test");
    // The sink comes back on before the ASSERT, which may leave the test and would otherwise keep
    // it off for later tests.
    Log::SetStandardSink(true);
    ASSERT_TRUE(doc.ok());
    // An entry whose value cannot be read keeps its key and holds None.
    EXPECT_TRUE(doc.root.Find("big")->IsNone());
    EXPECT_TRUE(doc.root.Find("comma")->IsNone());
    EXPECT_TRUE(doc.root.Find("odd")->IsNone());
    // With no value element at all the key gets no entry, unlike the three above, and the next key
    // is read normally.
    EXPECT_FALSE(doc.root.Has("lonely"));
    EXPECT_EQ(doc.root.Find("after")->string(), "kept");
    // Each of the four faults logs one line naming the source passed to Parse.
    EXPECT_EQ(log.Count("Plists/Test"), 4);
}

// Containers below the root along the first entry of each: the root dict is level 1.
int Levels(const PlistValue& root) {
    int               levels = 0;
    const PlistValue* v      = &root;
    while (v && (v->IsDict() || v->IsArray())) {
        ++levels;
        // An empty dictionary gives null here and an empty array gives null from At(0), so the
        // innermost container is still counted before the loop ends.
        v = v->IsDict() ? (v->size() ? &v->dict().front().second : nullptr) : v->At(0);
    }
    return levels;
}

TEST(PropertyList, NestingBeyondTheLimitReadsAsNothing) {
    const auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    // The root dictionary is level 1, so 63 dictionaries inside it make 64 levels and are read
    // whole. With 64 inside, the innermost would be level 65 and reads as nothing, which leaves 64
    // levels and one log line.
    const struct {
        const char* name;
        std::string body;  // inside the root dict
        int         levels;
        bool        logged;
    } cases[] = {
        {"dicts 100000 deep", repeat("<key>d</key><dict>", 100000) + repeat("</dict>", 100000), 64,
         true},
        {"arrays 100000 deep",
         "<key>a</key>" + repeat("<array>", 100000) + repeat("</array>", 100000), 64, true},
        {"dicts and arrays in turn 100000 deep",
         repeat("<key>d</key><dict><key>a</key><array><dict>", 20000) +
             repeat("</dict></array></dict>", 20000),
         64, true},
        {"64 levels are read whole",
         repeat("<key>d</key><dict>", 63) + "<key>x</key><true/>" + repeat("</dict>", 63), 64,
         false},
        {"65 levels lose the last", repeat("<key>d</key><dict>", 64) + repeat("</dict>", 64), 64,
         true},
    };
    Log::SetStandardSink(false);
    for (const auto& c : cases) {
        // A fresh capture for each case keeps the lines of one from counting in the next.
        LogCapture          log;
        // The entry behind the nest shows that the reader passes over the whole part that is too
        // deep and goes on at the right place in the root.
        const PlistDocument doc = PropertyList::Parse(
            Plist(c.body + "<key>after</key><integer>1</integer>"), "Plists/Deep");
        ASSERT_TRUE(doc.ok()) << c.name << ": " << doc.error;
        EXPECT_EQ(Levels(doc.root), c.levels) << c.name;
        EXPECT_EQ(doc.root.Find("after")->integer(), 1) << c.name;
        EXPECT_EQ(log.Contains("Property list Plists/Deep: <"), c.logged) << c.name;
        EXPECT_EQ(log.Contains("nests deeper than 64 levels"), c.logged) << c.name;
        // One message covers the whole nest, however many levels are cut off.
        EXPECT_LE(log.Lines().size(), 1u) << c.name;
    }
    Log::SetStandardSink(true);
}

TEST(PropertyList, RepeatedKeysOfALongDictionaryKeepTheLastInTheFirstPlace) {
    for (int size : {17, 5000}) {
        std::string body;
        for (int i = 0; i < size; ++i)
            body +=
                "<key>k" + std::to_string(i) + "</key><integer>" + std::to_string(i) + "</integer>";
        // Every third key is given again with its value negated: k3 first reads 3 and then -3. For
        // k0 the text is "-0", which reads as 0.
        for (int i = 0; i < size; i += 3)
            body += "<key>k" + std::to_string(i) + "</key><integer>-" + std::to_string(i) +
                    "</integer>";
        const PlistDocument doc = PropertyList::Parse(Plist(body));
        ASSERT_TRUE(doc.ok()) << size;
        // The loop below indexes by position, so a wrong size has to stop the test first.
        ASSERT_EQ(doc.root.size(), static_cast<size_t>(size)) << size;
        for (int i = 0; i < size; ++i) {
            // Entry i must still be key i: a repeated key changes the value where it first stood
            // and is not moved to the end.
            const auto& [key, value] = doc.root.dict()[static_cast<size_t>(i)];
            EXPECT_EQ(key, "k" + std::to_string(i)) << size;
            EXPECT_EQ(value.integer(), i % 3 == 0 ? -i : i) << size << " " << key;
        }
    }
}

}  // namespace

/*
 * Feeds text, bytes and hand-built trees through the ZilJSON classes and compares the result with
 * exact strings, so these expectations pin down the text and binary formats. Most tests go one
 * way, then back: a tree is written, read again and compared through ToString, which serves as the
 * common yardstick for equality. The remaining tests cover lenient parsing, reported failures,
 * nesting limits, placeholder nodes and container edits. The helpers at the top turn a parse into
 * either an object or an error message, and a small fake resource class stands in for packaged
 * data. The tests share no state, but within a test the order of statements matters, because reads
 * and writes change the tree.
 */
#include "TempDir.h"
#include <framework/ZilJSON.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include <unistd.h>

namespace
{

// The checks here are non-fatal: a failed parse is recorded together with the input text and the
// caller then gets null. The conditional keeps AsObject from being called on a null node.
std::shared_ptr<ZilJSONObject> ParseObject(std::string_view aText)
{
    auto node = ZilJSON::Parse(aText);
    EXPECT_NE(node, nullptr) << aText;
    auto object = node ? node->AsObject() : nullptr;
    EXPECT_NE(object, nullptr) << aText;
    return object;
}

// Turns the outcome of a parse into a string, so that a test can compare a message or just assert
// that something was thrown. Only ZilJSONException is caught; another exception type would escape
// and fail the running test.
std::string ParseError(std::string_view aText)
{
    try
    {
        ZilJSON::Parse(aText);
    }
    catch (const ZilJSONException& error)
    {
        return error.what();
    }
    return "no error";
}

// Generated keys are random, so tests check their shape: 36 characters, lower-case hex in groups
// of 8-4-4-4-12. regex_match needs the whole text to fit, so extra characters around a GUID fail.
// The pattern is static and compiled once.
bool IsGuid(const std::string& aText)
{
    static const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    return std::regex_match(aText, guid);
}

} // namespace

TEST(ZilJSONParse, ReadsBackWhatTheWriterWrote)
{
    auto object = std::make_shared<ZilJSONObject>();
    object->Item("i")->AsInt(-5);
    object->Item("f")->AsFloat(1.5f);
    object->Item("b")->AsBool(true);
    object->Item("s")->Value("a \"quoted\" \\ text\twith\nbreaks");
    auto list = std::make_shared<ZilJSONArray>();
    list->Add(std::make_shared<ZilJSONData>(7));
    list->Add(std::make_shared<ZilJSONData>("x"));
    object->Item("list", list);

    // Only the integer leaves come out bare. The float and the bool are quoted, because a number
    // with a point would lose it when parsed outside quotes and a bare True would yield no leaf.
    const std::string text = object->ToString();
    EXPECT_EQ(text, "{ \"i\": -5, \"f\": \"1.5\", \"b\": \"True\", \"s\": \"a \\\"quoted\\\" \\\\ text\\twith\\nbreaks\", "
                    "\"list\": [ 7, \"x\" ] }");

    auto back = ParseObject(text);
    // Value gives the stored text whatever setter or literal produced it, so the bare -5 and the
    // quoted 1.5 are both compared as strings.
    EXPECT_EQ(back->Item("i")->Value(), "-5");
    EXPECT_EQ(back->Item("f")->Value(), "1.5");
    EXPECT_EQ(back->Item("b")->Value(), "True");
    EXPECT_EQ(back->Item("s")->Value(), "a \"quoted\" \\ text\twith\nbreaks");
    EXPECT_EQ(back->Item("list")->ToString(), "[ 7, \"x\" ]");
    EXPECT_EQ(back->ToString(), text);
}

TEST(ZilJSONParse, LenientRulesForValuesOutsideQuotes)
{
    struct Case
    {
        const char* text;
        const char* expected; // compact text of the result
    };
    // Each expected text is the compact form of what was kept, not a copy of the input. For 12.5
    // outside quotes the digits 1, 2 and 5 survive and the point does not, which leaves 125. None
    // of these inputs may throw or give null.
    const Case cases[] = {
        {R"({"v": 12.5})", R"({ "v": 125 })"},               // the point is dropped
        {R"({"v": +3})", R"({ "v": 3 })"},                   // so is the plus
        {R"({"t": true, "n": null})", "{  }"},               // no digits, no leaf
        {"{\"a\": \"x\ny\r\"}", R"({ "a": "xy" })"},         // raw line breaks are lost, even quoted
        {"[1, -2, 3]", "[ 1, -2, 3 ]"},                      // array elements are appended
        {R"({"a": [1, 2}, "b": 3})", R"({ "a": [ 1, 2 ], "b": 3 })"}, // any bracket closes the open container
        {R"({"a": 1)", "{  }"},                              // missing final bracket: the pending token is lost
        {R"({"a": {"b": 1, "c": 2)", R"({ "b": 1 })"},       // the innermost open container is the result
        {R"({"a": 1, "b": 2 \} })", R"({ "a": 1, "b": 2 })"}, // outside quotes a backslash eats the next unit
        {R"({"a": ""})", "{  }"},                            // an empty text adds no leaf
    };
    for (const auto& c : cases)
    {
        const auto node = ZilJSON::Parse(c.text);
        // This must be the fatal form, since the next line dereferences the node.
        ASSERT_NE(node, nullptr) << c.text;
        EXPECT_EQ(node->ToString(), c.expected) << c.text;
    }
}

TEST(ZilJSONParse, KeysFromTheWriterAndGeneratedKeys)
{
    // A value with no key before it gets a GUID key.
    auto object = ParseObject(R"({ "a": 1, 5 })");
    // Stops the test unless both entries exist, because entry 1 is indexed below.
    ASSERT_EQ(object->NumChildren(), 2);
    EXPECT_EQ(object->Entries()[0].key, "a");
    EXPECT_TRUE(IsGuid(object->Entries()[1].key)) << object->Entries()[1].key;
    // The generated key has to be stored in two places that agree: the entry of the object and the
    // node itself.
    EXPECT_EQ(object->Entries()[1].node->Key(), object->Entries()[1].key);

    // A key is trimmed when its value is closed by a bracket, kept as written when followed by a comma.
    auto closed = ParseObject(R"({ " k ": "v" })");
    EXPECT_TRUE(closed->ContainsKey("k"));
    auto separated = ParseObject(R"({ " k ": "v", "z": 1 })");
    EXPECT_TRUE(separated->ContainsKey(" k "));
    EXPECT_TRUE(separated->ContainsKey("z"));
    // Containers always get the trimmed key.
    auto nested = ParseObject(R"({ " k ": [1], "z": 1 })");
    EXPECT_TRUE(nested->ContainsKey("k"));
}

TEST(ZilJSONParse, Escapes)
{
    // The raw string literal keeps the backslashes, so the parser and not the compiler decodes the
    // escapes. An unknown escape such as \q yields the character after the backslash.
    auto node = ZilJSON::Parse(R"(["a\"b\\c\/\u0041\b\f\n\r\t\q", "\u00e9\u20AC", "\uD83D\uDE00", "\uD83Dx", "\uDE00"])");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Item(0)->Value(), "a\"b\\c/A\b\f\n\r\tq");
    EXPECT_EQ(node->Item(1)->Value(), "\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(node->Item(2)->Value(), "\xF0\x9F\x98\x80");
    // A lone surrogate has no UTF-8 form: it becomes the replacement character.
    EXPECT_EQ(node->Item(3)->Value(), "\xEF\xBF\xBDx");
    EXPECT_EQ(node->Item(4)->Value(), "\xEF\xBF\xBD");
}

TEST(ZilJSONParse, FailuresAndTheirMessages)
{
    // One bracket is opened and two are closed, so the second close finds nothing open. The next
    // line reaches the same state with its first character.
    EXPECT_EQ(ParseError("{}}"), "ZilJSON Parse: To many closing brackets.");
    EXPECT_EQ(ParseError("]"), "ZilJSON Parse: To many closing brackets.");
    EXPECT_EQ(ParseError(R"({"a": "b)"), "ZilJSON Parse: Quotation marks seems to be missed up.");
    // The next three inputs break inside an escape: a digit that is not hex, a text that ends
    // after two of four digits, and a text that ends right after the backslash. The wording of
    // these messages is left open.
    EXPECT_NE(ParseError(R"(["\u12G4"])"), "no error");
    EXPECT_NE(ParseError(R"(["\u12)"), "no error");
    EXPECT_NE(ParseError("[\"abc\\"), "no error");
    // Unlike an unclosed quote, an unclosed bracket is tolerated and raises nothing.
    EXPECT_EQ(ParseError(R"({"a": 1)"), "no error");

    // Text without a container is not an error: the result is null, so callers of Parse have to
    // test for null as well as catch exceptions.
    EXPECT_EQ(ZilJSON::Parse(""), nullptr);
    EXPECT_EQ(ZilJSON::Parse("12, \"text\""), nullptr);
}

TEST(ZilJSONParse, NestingIsLimited)
{
    // Exactly MaxDepth nested arrays are still accepted; the check with MaxDepth + 1 below is the
    // first depth that must be refused. Together they fix the limit as inclusive.
    const std::string ok = std::string(ZilJSON::MaxDepth, '[') + std::string(ZilJSON::MaxDepth, ']');
    EXPECT_NE(ZilJSON::Parse(ok), nullptr);

    EXPECT_NE(ParseError(std::string(100000, '[')), "no error");
    EXPECT_NE(ParseError(std::string(ZilJSON::MaxDepth + 1, '{')), "no error");
    // After the outermost container closes, the next one nests inside the last closed one, so the tree
    // can grow deeper than the open-bracket stack: the limit follows the tree.
    std::string chained;
    // At most one bracket is open at a time in this text, so a limit that counts open brackets
    // alone would let all 100000 containers through.
    for (int i = 0; i < 100000; ++i)
    {
        chained += "[]";
    }
    EXPECT_NE(ParseError(chained), "no error");
}

TEST(ZilJSONWriter, CompactIndentedAndEscaped)
{
    auto object = std::make_shared<ZilJSONObject>();
    EXPECT_EQ(object->ToString(), "{  }");
    EXPECT_EQ(std::make_shared<ZilJSONArray>()->ToString(), "[  ]");

    // Written bare, 007 and -0 would be numbers whose text is not their usual form, so the writer
    // quotes them and the exact text survives.
    object->Item("n")->Value("007"); // not a canonical integer: quoted
    object->Item("m")->Value("-0");
    // Neither o nor a exists yet. AsObject turns the first placeholder into an object, and Add
    // turns the second into an array.
    object->Item("o")->AsObject()->Item("x")->AsInt(1);
    object->Item("a")->Add(std::make_shared<ZilJSONData>(2));
    EXPECT_EQ(object->ToString(), R"({ "n": "007", "m": "-0", "o": { "x": 1 }, "a": [ 2 ] })");
    // Each nesting level adds three spaces, and the separator is a comma, a space and then the
    // line break. The argument is a prefix for the lines after the first, as the empty object
    // below shows: its closing bracket gets the two spaces passed in.
    EXPECT_EQ(object->Export(""), "{\n   \"n\": \"007\", \n   \"m\": \"-0\", \n   \"o\": {\n      \"x\": 1\n   }, \n"
                                  "   \"a\": [\n      2\n   ]\n}");
    EXPECT_EQ(std::make_shared<ZilJSONObject>()->Export("  "), "{\n  }");

    // The slash, the control byte 0x01 and the two UTF-8 bytes pass through unchanged; the other
    // characters here get a backslash form.
    EXPECT_EQ(ZilJSONItem::Escape("\b\t\n\f\r\"\\/\x01\xC3\xA9"), "\\b\\t\\n\\f\\r\\\"\\\\/\x01\xC3\xA9");
}

TEST(ZilJSONBinary, TagsAndRoundTrip)
{
    auto object = std::make_shared<ZilJSONObject>();
    // The leaves are chosen by the text they hold, since the binary tag follows from that text:
    // 0.1234567891 has more digits than a float keeps and is stored as a double, True becomes a
    // bool although it was set as text, and 007 stays a string.
    object->Item("i")->AsInt(-3);
    object->Item("f")->AsFloat(1.5f);
    object->Item("d")->Value("0.1234567891");
    object->Item("b")->Value("True");
    object->Item("s")->Value("007");
    object->Item("e")->AsObject();

    ZilJSONBinaryWriter writer;
    object->Serialize(writer);
    const std::string& bytes = writer.Bytes();
    // The object starts with tag 2 and a four-byte little-endian count of 6. Each entry is a key
    // with a length prefix, then a tag and its payload, so -3 is tag 4 followed by FD FF FF FF.
    // Explicit lengths are passed where a piece contains zero bytes, which would otherwise end the
    // literal early. Some literals are split after \x01 because b, d, e and f would be read as
    // further hex digits. A question mark stands for a byte that is not compared.
    const std::string expected = std::string("\x02\x06\x00\x00\x00", 5) +                        //
                                 std::string("\x01i\x04\xFD\xFF\xFF\xFF", 7) +                   //
                                 std::string("\x01" "f\x07\x00\x00\xC0\x3F", 7) +                //
                                 "\x01" "d\x05" + std::string(8, '?') +                          //
                                 std::string("\x01" "b\x06\x01", 4) +                            //
                                 std::string("\x01s\x03\x03" "007", 7) +                         //
                                 std::string("\x01" "e\x02\x00\x00\x00\x00", 7);
    // The loop indexes both strings by the same counter, so differing sizes have to end the test
    // here.
    ASSERT_EQ(bytes.size(), expected.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        if (expected[i] != '?')
        {
            // Going through unsigned char makes a failure print a byte such as 0xFD as 253 and not
            // as a character or a negative number.
            EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(bytes[i])),
                      static_cast<int>(static_cast<unsigned char>(expected[i])))
                << "byte " << i;
        }
    }

    ZilJSONBinaryReader reader(bytes);
    const auto back = ZilJSONItem::Deserialize(reader);
    EXPECT_EQ(back->ToString(), object->ToString());
    EXPECT_EQ(ZilJSONItem::LoadFromBase64(object->SaveToBase64())->ToString(), object->ToString());
}

TEST(ZilJSONBinary, LongTextsUseAVariableLengthPrefix)
{
    const std::string text(300, 'x');
    ZilJSONBinaryWriter writer;
    ZilJSONData(text).Serialize(writer);
    // The length is stored in groups of seven bits, lowest first, with the high bit set while more
    // follow. For 300 the low group is 44, or 0x2C, which becomes 0xAC; the rest is 300 >> 7 = 2.
    EXPECT_EQ(writer.Bytes().substr(0, 3), std::string("\x03\xAC\x02"));
    ZilJSONBinaryReader reader(writer.Bytes());
    EXPECT_EQ(ZilJSONItem::Deserialize(reader)->Value(), text);
}

TEST(ZilJSONBinary, BadInputFailsCleanly)
{
    // Takes a std::string so that inputs with zero bytes can be passed with their length. It
    // reports the message of a ZilJSONException and lets other exceptions escape.
    const auto error = [](std::string aBytes) -> std::string
    {
        try
        {
            ZilJSONBinaryReader reader(aBytes);
            ZilJSONItem::Deserialize(reader);
        }
        catch (const ZilJSONException& e)
        {
            return e.what();
        }
        return "no error";
    };
    EXPECT_EQ(error("\x09"), "ZilJSON Deserialize: Unknown tag 9");
    EXPECT_EQ(error(std::string("\x00", 1)), "ZilJSON Deserialize: Unknown tag 0");
    EXPECT_NE(error(""), "no error");
    EXPECT_NE(error("\x04\x01\x02"), "no error");                                 // truncated integer
    // The count reads as 2147483647 while no data follows, so the reader has to fail on the
    // missing elements. With FF as the last byte the same field is -1, which is the empty case
    // further down.
    EXPECT_NE(error(std::string("\x01\xFF\xFF\xFF\x7F", 5)), "no error");          // count beyond the data
    EXPECT_NE(error(std::string("\x03\xFF\xFF\xFF\xFF\x0F", 6)), "no error");      // text length beyond the data
    EXPECT_NE(error(std::string("\x03\xFF\xFF\xFF\xFF\xFF\x01", 7)), "no error");  // over-long length prefix
    EXPECT_EQ(error(std::string("\x01\xFF\xFF\xFF\xFF", 5)), "no error");          // negative count: empty
    std::string deep;
    // Each five-byte piece is an array tag with a count of one, so every array holds the next and
    // the depth reaches 100000. The reader must answer with its own exception.
    for (int i = 0; i < 100000; ++i)
    {
        deep += std::string("\x01\x01\x00\x00\x00", 5);
    }
    EXPECT_NE(error(deep), "no error");
    // These characters are read as raw bytes, so the failure comes from the first one, which is no
    // known tag. Base64 decoding is covered by the next line, where padding is followed by another
    // character.
    EXPECT_NE(error("not base64!"), "no error");
    EXPECT_THROW(ZilJSONItem::LoadFromBase64("AQ=A"), ZilJSONException);
}

TEST(ZilJSONNodes, PlaceholdersForMissingEntries)
{
    auto object = std::make_shared<ZilJSONObject>();
    // Comparing with null does not create anything.
    EXPECT_TRUE(ZilJSONItem::IsNull(object->Item("missing")));
    EXPECT_TRUE(ZilJSONItem::IsNull(object->Item(4)));
    EXPECT_EQ(object->NumChildren(), 0);
    EXPECT_EQ(object->Item("missing")->ToString(), "ZilJSONFactory");
    EXPECT_EQ(object->Item("missing")->Export(""), "");

    // A read leaves the empty value written through the same view.
    EXPECT_EQ(object->Item("count")->AsInt(), 0);
    EXPECT_EQ(object->Item("flag")->AsBool(), false);
    EXPECT_EQ(object->Item("text")->Value(), "");
    // The constructor takes w first while the text puts it last, so the identity rotation (1, 0,
    // 0, 0) appears as 0 0 0 1 in the tree.
    EXPECT_EQ(object->Item("q")->AsQuaternion(), platform::Quaternion(1, 0, 0, 0));
    EXPECT_EQ(object->ToString(), R"({ "count": 0, "flag": "False", "text": "", "q": "0 0 0 1" })");

    // Chained placeholders build the path on the first write.
    object->Item("a")->Item("b")->AsInt(5);
    object->Item("list")->Add(std::make_shared<ZilJSONData>(1));
    object->Item("slots")->Item(3, std::make_shared<ZilJSONData>(2));
    object->Item("sub")->Item("k", std::make_shared<ZilJSONData>("v"));
    EXPECT_EQ(object->Item("a")->ToString(), R"({ "b": 5 })");
    EXPECT_EQ(object->Item("list")->ToString(), "[ 1 ]");
    EXPECT_EQ(object->Item("slots")->ToString(), "[ 2 ]");
    EXPECT_EQ(object->Item("sub")->ToString(), R"({ "k": "v" })");

    // A placeholder used again goes to the node it became.
    const auto placeholder = object->Item("later");
    // The first write attaches a leaf to the object, and the second has to reach that same leaf
    // through the old placeholder, so 2 replaces 1.
    placeholder->AsInt(1);
    placeholder->AsInt(2);
    EXPECT_FALSE(ZilJSONItem::IsNull(placeholder));
    EXPECT_EQ(object->Item("later")->Value(), "2");

    // An index placeholder of an object appends under a generated key.
    object->Item(100)->Value("x");
    EXPECT_TRUE(IsGuid(object->Entries().back().key));

    // Leaves have no entries at all.
    const auto leaf = std::make_shared<ZilJSONData>("v");
    // A leaf gives a real null pointer here, unlike a container, so the result must not be
    // dereferenced without a test.
    EXPECT_EQ(leaf->Item("k"), nullptr);
    EXPECT_EQ(leaf->Item(0), nullptr);
    EXPECT_EQ(leaf->Remove("k"), nullptr);
}

TEST(ZilJSONNodes, ObjectAndArrayOperations)
{
    auto object = std::make_shared<ZilJSONObject>();
    object->Add("a", "1");
    object->Add("b", "2");
    object->Add("a", "3"); // replaced in place
    EXPECT_EQ(object->ToString(), R"({ "a": 3, "b": 2 })");
    object->Item(1, std::make_shared<ZilJSONData>("4"));
    object->Item(9, std::make_shared<ZilJSONData>("5")); // out of range: nothing
    EXPECT_EQ(object->ToString(), R"({ "a": 3, "b": 4 })");
    EXPECT_EQ(object->Item(1)->Key(), "b");
    // Add and the setting form of Item differ for an empty key: Add replaces it with a generated
    // one, while Item stores it as it is.
    object->Add("", "6");
    EXPECT_TRUE(IsGuid(object->Entries().back().key));
    object->Item("", std::make_shared<ZilJSONData>("7")); // set keeps the empty key
    EXPECT_TRUE(object->ContainsKey(""));
    EXPECT_EQ(object->Remove("a")->Value(), "3");
    EXPECT_EQ(object->Remove("a"), nullptr);
    // An object does not remove by index, even when entry 0 exists: b is still there on the next
    // line.
    EXPECT_EQ(object->Remove(0), nullptr);
    EXPECT_EQ(object->Item(0)->Key(), "b");

    // Many keys go through the index; removal keeps it right.
    auto big = std::make_shared<ZilJSONObject>();
    for (int i = 0; i < 50; ++i)
    {
        big->Item("k" + std::to_string(i))->AsInt(i);
    }
    // Removing k10 moves every later entry one place forward, so k11 and k49 are found only if the
    // lookup follows the move. The two reads hit existing keys and add nothing, which leaves 49
    // children.
    big->Remove("k10");
    EXPECT_EQ(big->Item("k11")->AsInt(), 11);
    EXPECT_EQ(big->Item("k49")->AsInt(), 49);
    EXPECT_TRUE(ZilJSONItem::IsNull(big->Item("k10")));
    EXPECT_EQ(big->NumChildren(), 49);

    auto array = std::make_shared<ZilJSONArray>();
    // An array ignores keys given to Add and Item and appends the value. The list grows from 1 to
    // 1, 2 and then 1, 2, 3, before index 0, which exists, is replaced by 0.
    array->Add("ignored", "1");
    array->Item(5, std::make_shared<ZilJSONData>("2")); // out of range: appended
    array->Item("key", std::make_shared<ZilJSONData>("3"));
    array->Item(0, std::make_shared<ZilJSONData>("0"));
    EXPECT_EQ(array->ToString(), "[ 0, 2, 3 ]");
    auto keyed = std::make_shared<ZilJSONData>("9");
    keyed->Key("name");
    array->Add(keyed);
    // Elements keep a key of their own, so an array can still remove by key. After that the list
    // is 0, 2, 3; removing the node at index 1 leaves 0, 3, and removing index 0 leaves 3.
    EXPECT_EQ(array->Remove("name"), keyed);
    const auto second = array->Item(1);
    EXPECT_EQ(array->Remove(second), second);
    EXPECT_EQ(array->Remove(second), nullptr);
    EXPECT_EQ(array->Remove(7), nullptr);
    EXPECT_EQ(array->Remove(0)->Value(), "0");
    EXPECT_EQ(array->ToString(), "[ 3 ]");
    EXPECT_TRUE(ZilJSONItem::IsNull(array->Item(3)));
}

TEST(ZilJSONNodes, Query)
{
    auto root = ZilJSON::Parse(R"({ "a": { "list": [ { "x": 1 }, 7 ] }, "5": "five" })");
    ASSERT_NE(root, nullptr);
    // A path is split at the dots and walked one part at a time, with number parts used as
    // indexes. A missing step gives a null pointer and not a placeholder, so no query adds to the
    // tree, as the last check confirms.
    EXPECT_EQ(root->Query("a.list.0.x")->Value(), "1");
    EXPECT_EQ(root->Query("a.list.1")->Value(), "7");
    EXPECT_TRUE(root->QueryCheck("a.list"));
    EXPECT_FALSE(root->QueryCheck("a.list.2"));
    EXPECT_EQ(root->Query("a.missing.x"), nullptr);
    EXPECT_EQ(root->Query("5"), nullptr); // a number part is an index, not the key "5"
    EXPECT_EQ(root->ToString(), R"({ "a": { "list": [ { "x": 1 }, 7 ] }, "5": "five" })");
}

TEST(ZilJSONNodes, TypedViews)
{
    ZilJSONData leaf("");
    struct IntCase
    {
        const char* text;
        int expected;
    };
    // Surrounding spaces and a plus sign are accepted. Text that does not read completely as an
    // int gives 0, including 2147483648, which is one above the largest value.
    for (const auto& c : std::initializer_list<IntCase>{
             {" -7 ", -7}, {"+3", 3}, {"2147483647", 2147483647}, {"2147483648", 0}, {"1.5", 0}, {"", 0}, {"x", 0}})
    {
        leaf.Value(c.text);
        EXPECT_EQ(leaf.AsInt(), c.expected) << c.text;
    }
    for (const char* yes : {"true", "TRUE", " True\t"})
    {
        leaf.Value(yes);
        EXPECT_TRUE(leaf.AsBool()) << yes;
    }
    for (const char* no : {"1", "yes", "", "truee"})
    {
        leaf.Value(no);
        EXPECT_FALSE(leaf.AsBool()) << no;
    }
    leaf.AsDouble(0.1);
    EXPECT_EQ(leaf.Value(), "0.1");
    leaf.AsVector3({1.5f, -2.0f, 0.25f});
    EXPECT_EQ(leaf.Value(), "1.5 -2 0.25");
    // Two parts are too few for a vector, and the result is all zeros rather than the parts that
    // could be read.
    leaf.Value("1 2");
    EXPECT_EQ(leaf.AsVector3(), platform::Vector3(0, 0, 0));
    leaf.AsColor({1.0f, 0.5f, 0.0f, 0.5f});
    EXPECT_EQ(leaf.Value(), "FF800080");
    // Alpha 0.5 scales to 127.5 and is stored as 80 in hex, or 128, so it comes back as about
    // 0.502. Colours lose precision in this form and need a tolerance.
    EXPECT_NEAR(leaf.AsColor().a, 128.0f / 255.0f, 1e-6f);
    leaf.Value("#zz");
    EXPECT_EQ(leaf.AsColor(), platform::Color::clear());
    EXPECT_EQ(leaf.AsObject(), nullptr);
    EXPECT_EQ(leaf.AsArray(), nullptr);
}

TEST(ZilJSONFiles, TextAndBinaryFiles)
{
    const TempDir temp;
    const std::filesystem::path& folder = temp.Path();
    auto object = ZilJSON::Parse(R"({ "a": [ 1, "x\\y" ], "b": "1.5" })");
    ASSERT_NE(object, nullptr);

    // Nothing here creates the sub folder, nor the other folder used for the binary file, so
    // saving has to create missing parents.
    const std::string textFile = (folder / "sub" / "doc.json").string();
    object->SaveToFileAsText(textFile);
    EXPECT_EQ(ZilJSON::LoadFromFileAsText(textFile)->ToString(), object->ToString());

    const std::string binaryFile = (folder / "other" / "doc.bin").string();
    object->SaveToFileAsStream(binaryFile);
    EXPECT_EQ(ZilJSON::LoadFromFileAsStream(binaryFile)->ToString(), object->ToString());

    // Lines are joined without separators, so a break after a backslash no longer separates them.
    {
        // The braces close the stream, which flushes the file before it is loaded. On disk the
        // first line ends with a backslash; once joined, that backslash escapes the quote that
        // starts the second line, and the value becomes a followed by a quote.
        std::ofstream file(folder / "lines.json");
        file << "[ \"a\\\n\"\" ]";
    }
    EXPECT_EQ(ZilJSON::LoadFromFileAsText((folder / "lines.json").string())->ToString(), "[ \"a\\\"\" ]");

    try
    {
        ZilJSON::LoadFromFileAsText((folder / "none.json").string());
        // Reached only when nothing was thrown; without it a missing exception would pass
        // unnoticed.
        ADD_FAILURE() << "no error";
    }
    catch (const ZilJSONException& error)
    {
        EXPECT_EQ(std::string(error.what()),
                  "ZilJSONItem LoadFromTextFile: File `" + (folder / "none.json").string() + "` not found.");
    }
}

namespace
{
// Supplies resources by name through a static LoadText, the one member the loaders are given as a
// template argument here. An empty optional means that the name is unknown, which the loader turns
// into an exception carrying the name.
struct FakeResources
{
    static std::optional<std::string> LoadText(std::string_view aPath)
    {
        if (aPath == "Names/Text")
        {
            return std::string("[ \"Ann\", \"Bob\" ]");
        }
        if (aPath == "Names/Binary")
        {
            // Array tag, a count of one in four bytes, string tag, length 3 and the three letters
            // make ten bytes. The length is explicit because of the zero bytes in the count.
            return std::string("\x01\x01\x00\x00\x00\x03\x03" "Ann", 10);
        }
        return std::nullopt;
    }
};
} // namespace

TEST(ZilJSONFiles, BuildResourcesByName)
{
    EXPECT_EQ(ZilJSON::LoadFromResourcesAsText<FakeResources>("Names/Text")->ToString(), R"([ "Ann", "Bob" ])");
    EXPECT_EQ(ZilJSON::LoadFromResourcesAsStream<FakeResources>("Names/Binary")->ToString(), R"([ "Ann" ])");
    try
    {
        ZilJSON::LoadFromResourcesAsText<FakeResources>("Names/None");
        ADD_FAILURE() << "no error";
    }
    catch (const ZilJSONException& error)
    {
        EXPECT_STREQ(error.what(), "ZilJSON LoadFromResources: Resource `Names/None` not found.");
    }
}

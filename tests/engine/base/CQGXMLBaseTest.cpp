/*
 * Checks how XML documents reach the loader that fits their root, how string tables, data paths
 * and included documents are read, and how condition attributes are compiled. A fake game loader
 * and a fake compiler are plugged in through global factory setters. That state outlives a single
 * test, so the tests put back null or the earlier factory when they finish.
 */
#include "engine/base/CQGResourceManager.h"
#include "engine/base/CQGStringMap.h"
#include "engine/base/CQGXMLBase.h"
#include "engine/base/ConditionAttribute.h"
#include "TempProgramFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

// A game loader kind that records what it was given.
class FakeGameLoader : public CQGXMLBase {
public:
    explicit FakeGameLoader(const char* name) : CQGXMLBase(name) {}
    // An attribute named "fail" makes loading fail on demand, for the path where a loader was
    // found but refuses its input.
    bool Load(const CQGXMLElement& root) override { return root.GetAttribute("fail") == nullptr; }
};

// Null means the name is not known here. The comparison is exact, so letter case matters, and the
// caller owns the new object.
CQGXMLBase* MakeGameLoader(const char* name)
{
    return std::string(name) == "EventTable" ? new FakeGameLoader("EventTable") : nullptr;
}

CQGStringMap* AsStringMap(CQGXMLBase* loader)
{
    // The cast rests on the name alone: it holds only while loaders named "Strings" really are
    // CQGStringMap objects.
    return loader && loader->GetName() == "Strings" ? static_cast<CQGStringMap*>(loader) : nullptr;
}

} // namespace

TEST(CQGXMLBase, CreateFromXmlDispatchesOnTheRootAfterTheDeclaration)
{
    SetGameXmlContentFactory(MakeGameLoader);
    // CreateFromXml hands ownership to the caller, hence the unique_ptr around each expected
    // loader.
    std::unique_ptr<CQGXMLBase> strings(
        CQGXMLBase::CreateFromXml("<?xml version=\"1.0\"?><Strings><Text ID=\"A\">a</Text></Strings>"));
    ASSERT_NE(AsStringMap(strings.get()), nullptr);
    EXPECT_EQ(AsStringMap(strings.get())->GetEntries().size(), 1u);

    // Without a declaration the first child of Strings is dispatched on, which no loader takes.
    EXPECT_EQ(CQGXMLBase::CreateFromXml("<Strings><Text ID=\"A\">a</Text></Strings>"), nullptr);
    // ... unless that child is itself a known root.
    std::unique_ptr<CQGXMLBase> inner(CQGXMLBase::CreateFromXml("<Outer><strings/></Outer>"));
    // The element was written "strings", yet the loader found is named "Strings": built-in roots
    // are matched without regard to case.
    EXPECT_NE(AsStringMap(inner.get()), nullptr);

    std::unique_ptr<CQGXMLBase> game(CQGXMLBase::CreateFromXml("<?xml?><eventtable/>"));
    EXPECT_EQ(game, nullptr); // the game's factory compares its names itself
    game.reset(CQGXMLBase::CreateFromXml("<?xml?><EventTable/>"));
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetName(), "EventTable");
    // The factory does make a loader here, but its Load returns false, so the caller gets null and
    // no half-loaded object.
    EXPECT_EQ(CQGXMLBase::CreateFromXml("<?xml?><EventTable fail=\"1\"/>"), nullptr);

    // No layer factory installed (the test program's main installs one); parse errors; no root.
    const CQGLayerContentFactory layers = GetLayerContentFactory();
    SetLayerContentFactory(nullptr);
    EXPECT_EQ(CQGXMLBase::CreateFromXml("<?xml?><Layer/>"), nullptr);
    // Put back at once, because other tests in the same program depend on it.
    SetLayerContentFactory(layers);
    EXPECT_EQ(CQGXMLBase::CreateFromXml("<?xml?><Strings><b></Strings>"), nullptr);
    EXPECT_EQ(CQGXMLBase::CreateFromXml("<?xml?>"), nullptr);
    EXPECT_EQ(CQGXMLBase::CreateFromXml(nullptr), nullptr);
    SetGameXmlContentFactory(nullptr);
}

TEST(CQGStringMap, LoadsTextsPositionsAndNestedTables)
{
    std::unique_ptr<CQGXMLBase> loader(CQGXMLBase::CreateFromXml(
        "<?xml?><Strings>"
        "<Text ID=\"GREETING\" x=\"10\" y=\"-4\">  Hello &amp; welcome  </Text>"
        "<Text ID=\"EMPTY\"/>"
        "<Text ID=\"RAW\"><![CDATA[not text]]></Text>"
        "<Strings><TEXT id=\"NESTED\">deep</TEXT></Strings>"
        "<Text ID=\"DUP\" x=\"1\">first</Text><Text ID=\"DUP\" y=\"2\">second</Text>"
        "<Text>no id</Text><Text ID=\"\">empty id</Text><Other ID=\"X\">ignored</Other>"
        "</Strings>"));
    CQGStringMap* map = AsStringMap(loader.get());
    ASSERT_NE(map, nullptr);
    const auto& entries = map->GetEntries();
    // GREETING, EMPTY, RAW, NESTED and DUP. Texts with a missing or empty ID and elements of
    // another name add nothing.
    EXPECT_EQ(entries.size(), 5u);
    const CQGStringMapEntry* g = entries.at("GREETING");
    // Surrounding spaces are trimmed and the entity is decoded.
    EXPECT_EQ(g->text, "Hello & welcome");
    EXPECT_EQ(g->x, 10);
    EXPECT_EQ(g->y, -4);
    EXPECT_EQ(entries.at("EMPTY")->text, "");
    // A CDATA section does not count as text, so the entry exists but is empty.
    EXPECT_EQ(entries.at("RAW")->text, "");
    // Entries of nested tables land in the same flat map, and element and attribute names match in
    // any case.
    EXPECT_EQ(entries.at("NESTED")->text, "deep");
    const CQGStringMapEntry* dup = entries.at("DUP");
    EXPECT_EQ(dup->text, "second");
    // The later duplicate replaces the whole entry: x falls back to 0 and does not keep the 1 of
    // the first.
    EXPECT_EQ(dup->x, 0);
    EXPECT_EQ(dup->y, 2);
    // Ids, unlike tag names, are case-sensitive.
    EXPECT_EQ(entries.count("greeting"), 0u);

    // Ownership of the entries moves to the taker, who has to delete them; the map is left empty.
    auto taken = map->TakeEntries();
    EXPECT_TRUE(map->GetEntries().empty());
    for (auto& [id, entry] : taken)
        delete entry;
}

TEST(CQGXMLBase, ResolveDataPath)
{
    TempProgramFolder folder;
    // The expected paths append "Data" directly, so the program folder must end with a separator.
    const std::string pf = GetProgramFolder().c_str();
    FakeGameLoader loader("x");
    loader.SetBasePath(CQGString((pf + "Data\\Scenes\\").c_str()));
    struct Case {
        const char* path;
        const char* base;
        std::string expected;
    };
    // A leading backslash means the program folder, whatever base is given. Other paths use the
    // base if it is not empty, as it stands, and otherwise the loader's own base path. ".." is
    // kept unresolved, and a null path gives just the folder.
    const Case cases[] = {
        {"\\Data\\a.png", "C:\\Other\\", pf + "Data\\a.png"},
        {"\\Data\\a.png", nullptr, pf + "Data\\a.png"},
        {"b.png", "Images\\", "Images\\b.png"},
        {"b.png", "", pf + "Data\\Scenes\\b.png"},
        {"..\\c.png", nullptr, pf + "Data\\Scenes\\..\\c.png"},
        {nullptr, nullptr, pf + "Data\\Scenes\\"},
    };
    for (const Case& c : cases) {
        CQGString result;
        ResolveDataPath(c.path, result, &loader, c.base);
        EXPECT_EQ(std::string(result.c_str()), c.expected) << (c.path ? c.path : "null");
    }
}

TEST(CQGXMLBase, LoadSrcDocumentReadsThroughTheResourceManagerAndRefusesCycles)
{
    TempProgramFolder folder;
    CQGResourceManager manager(nullptr, nullptr);
    folder.Write("Data\\inc.xml", "<?xml?><Include Src=\"inc.xml\"/>");
    // The comment is never closed, so this file exists but does not parse.
    folder.Write("Data\\bad.xml", "<a><!--");
    FakeGameLoader loader("x");
    loader.SetBasePath(CQGString(folder.Path("Data\\").c_str()));

    CQGXMLElement e = CQGXMLElement::ParseDocument("<Include Src=\"inc.xml\"/>");
    CQGXMLElement doc;
    EXPECT_TRUE(CQGXMLBase::LoadSrcDocument(&loader, e, doc));
    // The included file starts with a declaration, so its root element is child 0 of the document.
    EXPECT_EQ(std::string(doc.GetChild(0).GetName()), "Include");

    CQGXMLElement missing = CQGXMLElement::ParseDocument("<Include Src=\"\\Data\\none.xml\"/>");
    EXPECT_FALSE(CQGXMLBase::LoadSrcDocument(&loader, missing, doc));
    // doc still held the earlier include; a failed load must clear it so that stale content is not
    // read.
    EXPECT_TRUE(doc.IsEmpty());
    CQGXMLElement bad = CQGXMLElement::ParseDocument("<Include Src=\"bad.xml\"/>");
    EXPECT_FALSE(CQGXMLBase::LoadSrcDocument(&loader, bad, doc));

    // Reading includes recursively: the file includes itself, which must stop at the second level.
    int depth = 0;
    std::function<void(const CQGXMLElement&)> readInclude = [&](const CQGXMLElement& element) {
        // src stays alive while the recursion runs, which keeps its file marked as being read. The
        // inner include names the same file and is not loaded, so depth stops at 1. When src goes
        // out of scope the file is free again.
        CQGSrcDocument src(&loader, element);
        if (!src.IsLoaded())
            return;
        ++depth;
        readInclude(src.GetDocument().GetChild(0));
    };
    readInclude(e);
    EXPECT_EQ(depth, 1);
    // Once the outer include is done, the same file can be included again.
    readInclude(CQGXMLElement::ParseDocument("<Include Src=\"\\Data\\inc.xml\"/>"));
    // This spelling leads to the same file, which loads once more and again refuses its inner
    // include: 1 + 1 = 2.
    EXPECT_EQ(depth, 2);
}

namespace {

// Counts what reaches the compiler; a "tree" is a heap copy of the source.
struct FakeCompiler : CQGConditionCompilerService {
    // Static, because the compiler is created by the factory and deleted elsewhere, so the test
    // has no object to ask.
    static inline int made = 0;
    static inline int destroyed = 0;
    static inline std::map<CQGString, int32_t> constants;
    FakeCompiler() { ++made; }
    ~FakeCompiler() override { ++destroyed; }
    CQGCondition* Compile(const char* source) override
    {
        // The result is only an opaque pointer: the test casts it back to std::string before using
        // it. The source "bad" stands for a text that does not compile.
        return std::string(source) == "bad" ? nullptr : reinterpret_cast<CQGCondition*>(new std::string(source));
    }
    void SetConstants(const std::map<CQGString, int32_t>& c) override { constants = c; }
    void SetGlobals(const std::set<CQGString>&) override {}
};

} // namespace

TEST(ConditionAttribute, CompilesThroughTheInstalledCompiler)
{
    SetConditionCompilerFactory([]() -> CQGConditionCompilerService* { return new FakeCompiler; });
    SetConditionConstants({{CQGString("VISIBLE"), 10}});
    // The second call replaces the first set and does not add to it, so VISIBLE is gone and one
    // constant remains. Both calls reach the same compiler object.
    SetConditionConstants({{CQGString("NOTHING"), -1}});
    EXPECT_EQ(FakeCompiler::made, 1);
    EXPECT_EQ(FakeCompiler::constants.size(), 1u);
    EXPECT_EQ(FakeCompiler::constants.count(CQGString("NOTHING")), 1u);

    // The attribute is found in lower case too, and the caller owns the returned tree.
    auto* tree = reinterpret_cast<std::string*>(
        ReadConditionAttribute(CQGXMLElement::ParseDocument("<Event condition=\"A == 1\"/>")));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(*tree, "A == 1");
    delete tree;
    // A refused text, an empty attribute and a missing attribute all give null, so a caller cannot
    // tell an error from no condition.
    EXPECT_EQ(ReadConditionAttribute(CQGXMLElement::ParseDocument("<Event Condition=\"bad\"/>")), nullptr);
    EXPECT_EQ(ReadConditionAttribute(CQGXMLElement::ParseDocument("<Event Condition=\"\"/>")), nullptr);
    EXPECT_EQ(ReadConditionAttribute(CQGXMLElement::ParseDocument("<Event/>")), nullptr);
    EXPECT_EQ(FakeCompiler::made, 1);

    {
        // The resource manager's teardown deletes the compiler.
        CQGResourceManager manager(nullptr, nullptr);
    }
    EXPECT_EQ(FakeCompiler::destroyed, 1);
    // Without this a later test would get a new compiler where it expects none.
    SetConditionCompilerFactory(nullptr);
}

TEST(ConditionAttribute, AnswersNoConditionWithoutACompiler)
{
    CQGXMLElement e = CQGXMLElement::ParseDocument("<Event Condition=\"A == 1\"/>");
    EXPECT_EQ(ReadConditionAttribute(e), nullptr);
    // With no compiler to receive them, the constants, the globals and the teardown call must
    // simply return. Reaching the end of the test is the check.
    SetConditionConstants({{CQGString("NOTHING"), -1}});
    SetConditionGlobals({CQGString("HELD")});
    DestroyConditionCompiler();
}

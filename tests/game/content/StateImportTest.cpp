/*
 * Exercises the import of object states from an encoded file in the program folder. The file's
 * first line names a player, and each further line gives an identifier and a state separated by a
 * colon. The tests write such a file, run it through ReadStateImportFile or through loading a
 * profile, then check the result code, the profile's states and inventory, and whether the file is
 * still there. An import is all or nothing: the file disappears when it is applied and stays when
 * it is refused.
 */
#include "game/content/StateImport.h"

#include "engine/base/CQGResourceArchive.h"
#include "engine/base/ProgramFolder.h"
#include "game/content/CUserData.h"
#include "game/content/CXMLEventTable.h"
#include "game/content/CXMLStateTable.h"
#include "game/content/ObjectState.h"
#include "tests/game/content/SaveFolderFixture.h"

namespace {

class StateImportTest : public SaveFolderFixture {
protected:
    void SetUp() override
    {
        // The tables written below make BMB_POSTCARD_TAKEN and INV_BRASSKEY known identifiers,
        // which the import requires; a line naming anything else makes the file malformed.
        SaveFolderFixture::SetUp();
        // The content that names the identifiers a file may set.
        folder.Write(kEventTablePath, Document(R"(<EventTable>
            <Event Type="CLICK" TargetID="BMB_POSTCARD"><Transition ID="BMB_POSTCARD_TAKEN" Next="TRUE"/></Event>
            <Event Type="CLICK" TargetID="BMB_KEY"><Transition ID="INV_BRASSKEY" Next="INVENTORY"/></Event>
        </EventTable>)"));
        folder.Write(kInitialStatesPath, Document(R"(<StateTable><Object ID="BMB_DOOR" State="VISIBLE"/></StateTable>)"));
        profile.Reset(0);
        // The name selects the key the file is decoded with, so tests that expect an import to
        // succeed must encode for exactly this name.
        profile.SetName("Tess");
    }

    std::string ImportPath() const { return folder.Path(kStateImportFileName); }
    void WriteImport(const CQGString& name, const std::vector<std::string>& lines) const
    {
        const std::vector<uint8_t> bytes = EncodeStateImport(name, lines);
        folder.Write(kStateImportFileName, std::string(bytes.begin(), bytes.end()));
    }
    bool ImportExists() const { return std::filesystem::exists(folder.Host(kStateImportFileName)); }

    CUserData profile;
};

std::string FixtureBytes()
{
    // Binary mode matters because an encoded byte may equal a line ending, which text mode could
    // translate. A file that cannot be opened gives an empty string, which the caller asserts
    // against.
    std::ifstream in(QG_STATE_IMPORT_FIXTURE, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(StateImportTest, TheToolsFileForTessAppliesToTessOnlyAndIsThenGone)
{
    const std::string bytes = FixtureBytes();
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(StateImportKey("T"), 'T');
    // The key is the XOR of the name's characters. The two 's' cancel, leaving 0x54 ^ 0x65 = 0x31,
    // so the file's first byte is 'T' ^ 0x31 = 0x65.
    EXPECT_EQ(StateImportKey("Tess"), 'T' ^ 'e' ^ 's' ^ 's');
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 'T' ^ StateImportKey("Tess"));
    folder.Write(kStateImportFileName, bytes);

    // Another player: the first line does not decode to that name.
    CUserData robin;
    robin.Reset(1);
    robin.SetName("Robin");
    // A name mismatch is a result of its own, not a malformed file, and the file is kept so that
    // its owner can still import it.
    EXPECT_EQ(ReadStateImportFile(ImportPath().c_str(), robin), kStateImportOtherPlayer);
    EXPECT_EQ(robin.GetState(Id("INV_BRASSKEY")), 0);
    EXPECT_TRUE(ImportExists());

    // Loading Tess's profile runs the import.
    profile.AddInventoryItem(Id("INV_FUSE"), 1);
    ASSERT_TRUE(profile.Save());
    CUserData tess;
    // Profile 0 is the slot the fixture's profile was just saved to. The import acts on the object
    // being loaded, so the checks read tess, not profile.
    tess.Load(0, "", 0);
    EXPECT_EQ(tess.GetState(Id("BMB_POSTCARD_TAKEN")), STATE_TRUE);
    EXPECT_EQ(tess.GetState(Id("INV_BRASSKEY")), INVENTORY);
    EXPECT_EQ(tess.GetInventory(), (std::vector<CInventoryEntry>{{Id("INV_FUSE"), 1}, {Id("INV_BRASSKEY"), 1}}));
    EXPECT_FALSE(ImportExists());
}

TEST_F(StateImportTest, ABadLineAppliesNothingAndKeepsTheFile)
{
    struct Case {
        const char* line;
    };
    const Case cases[] = {
        {"BMB_POSTCARD_TAKEN"},          // no colon
        {":TRUE"},                       // no identifier
        {"BMB_POSTCARD_TAKEN:"},         // no state
        {"BMB_POSTCARD_TAKEN:true"},     // state names are exact
        {"BMB_NEVER_NAMED:TRUE"},        // an identifier no content knows
    };
    for (const Case& c : cases) {
        // The valid line comes first on purpose: if lines were applied as they were read, the key
        // would already be in the inventory when the bad line was reached.
        WriteImport("Tess", {"INV_BRASSKEY:INVENTORY", c.line});
        EXPECT_EQ(ReadStateImportFile(ImportPath().c_str(), profile), kStateImportMalformed) << c.line;
        EXPECT_EQ(profile.GetState(Id("INV_BRASSKEY")), 0) << c.line;
        EXPECT_TRUE(profile.GetInventory().empty()) << c.line;
        EXPECT_TRUE(ImportExists()) << c.line;
    }
    // FindResourceId is used for this check because it looks the name up without registering it.
    EXPECT_EQ(FindResourceId("BMB_NEVER_NAMED"), kNoResourceId) << "checking a name does not enter it";
}

TEST_F(StateImportTest, BlankLinesAreSkippedAndTextAfterASecondColonIgnored)
{
    // The state is the text between the first and second colon, here ACTIVE. The empty entry and
    // the one made only of line-end characters must not count as malformed lines.
    const std::vector<uint8_t> bytes = EncodeStateImport("Tess", {"", "BMB_POSTCARD_TAKEN:ACTIVE:left over", "\n\r"});
    folder.Write(kStateImportFileName, std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(ReadStateImportFile(ImportPath().c_str(), profile), kStateImportComplete);
    EXPECT_EQ(profile.GetState(Id("BMB_POSTCARD_TAKEN")), ACTIVE);
    EXPECT_FALSE(ImportExists());

    // An empty name leaves the text as it is.
    EXPECT_EQ(EncodeStateImport("", {"A:TRUE"}), (std::vector<uint8_t>{'\r', '\n', 'A', ':', 'T', 'R', 'U', 'E', '\r', '\n'}));
    // The successful import above deleted the file, so a second read finds nothing.
    EXPECT_EQ(ReadStateImportFile(ImportPath().c_str(), profile), kStateImportNothingRead);
}

TEST_F(StateImportTest, AnItemAlreadyInTheInventoryIsNotAddedTwice)
{
    profile.AddInventoryItem(Id("INV_BRASSKEY"), 1);
    // This covers both kinds of duplicate: an item held before the import and one named twice in
    // the same file.
    WriteImport("Tess", {"INV_BRASSKEY:INVENTORY", "INV_BRASSKEY:INVENTORY"});
    EXPECT_EQ(ReadStateImportFile(ImportPath().c_str(), profile), kStateImportComplete);
    EXPECT_EQ(profile.GetInventory().size(), 1u);
}

TEST_F(StateImportTest, AFileThatCannotBeDeletedIsNotApplied)
{
    // Inside the archive the file can be read but never deleted, so applying it would repeat at
    // every load.
    const std::vector<uint8_t> bytes = EncodeStateImport("Tess", {"INV_BRASSKEY:INVENTORY"});
    std::vector<uint8_t> archive;
    // No loose copy is written to the folder in this test, so the import can only read the
    // archive's entry.
    ASSERT_TRUE(BuildArchive({{"\\usr.vqp", bytes}}, archive, nullptr));
    folder.Write("Resources.vqr", std::string(archive.begin(), archive.end()));
    manager->OpenFirstArchive(folder.Path("Resources.vqr").c_str());
    // Capturing has to start before the import runs, or the message would go to the real error
    // stream and the search below would find nothing.
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadStateImportFile(ImportPath().c_str(), profile), kStateImportNotDeleted);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be deleted"), std::string::npos);
    // The failed deletion must leave both the state and the inventory untouched, since INVENTORY
    // normally changes the two together.
    EXPECT_EQ(profile.GetState(Id("INV_BRASSKEY")), 0);
    EXPECT_TRUE(profile.GetInventory().empty());
}

} // namespace

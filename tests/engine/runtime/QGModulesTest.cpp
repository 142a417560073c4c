#include "engine/runtime/QGModules.h"

#include <gtest/gtest.h>

#include "engine/base/CQGXMLBase.h"
#include "engine/base/ConditionAttribute.h"

namespace {

CQGXMLBase* NoGameContent(const char*) { return nullptr; }

class Modules : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    // The test program's own main installed the layer content; it stays installed after.
    void TearDown() override
    {
        Clear();
        InstallEngineModules();
    }
    static void Clear()
    {
        SetConditionCompilerFactory(nullptr);
        SetLayerContentFactory(nullptr);
        SetGameXmlContentFactory(nullptr);
    }
};

TEST_F(Modules, AForgottenInstallIsNamedAtStartUp)
{
    EXPECT_EQ(MissingModules(true), (std::vector<std::string>{"condition compiler", "layer content", "game content"}));

    // A game whose installer forgets its content factory does not start.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(InstallModules([] {}));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("game content"), std::string::npos);
    EXPECT_EQ(MissingModules(true), std::vector<std::string>{"game content"});
}

TEST_F(Modules, EveryModuleInstalledInOneStep)
{
    EXPECT_TRUE(InstallModules([] { SetGameXmlContentFactory(NoGameContent); }));
    EXPECT_TRUE(MissingModules(true).empty());
    EXPECT_NE(GetConditionCompilerFactory(), nullptr);
    EXPECT_NE(GetLayerContentFactory(), nullptr);

    // Without a game only the engine's modules are asked for.
    Clear();
    EXPECT_TRUE(InstallModules(nullptr));
    EXPECT_TRUE(MissingModules(false).empty());
}

} // namespace

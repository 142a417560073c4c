#pragma once
// A program folder with the condition grammar's tables, a resource manager that reads from it,
// the identifier table, the game's loaders and condition names installed: the set-up in which
// game content loads as it does in the game. Content files are written into the folder.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/CQGResourceManager.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/condition/CQGConditionCompiler.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/EventAction.h"
#include "game/content/GameContent.h"
#include "game/content/GameMessage.h"
#include "game/content/ObjectState.h"
#include "game/content/ResourceIdTable.h"
#include "tests/engine/base/TempProgramFolder.h"

inline std::string ConditionTables()
{
    std::ifstream in(QG_PROGRAM_DIR "/Data/condition.cgt", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class GameContentFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetResourceNameRegistry();
        InstallResourceIdTable();
        FillResourceNameRegistry();
        folder.Write("Data\\condition.cgt", ConditionTables());
        manager = std::make_unique<CQGResourceManager>(nullptr, nullptr);
        CQGConditionCompiler::Install();
        InstallConditionNames();
        InstallGameXmlContent();
    }
    void TearDown() override
    {
        manager.reset();
        SetGameXmlContentFactory(nullptr);
        ResetResourceNameRegistry();
    }

    // A document with the declaration the content files begin with.
    static std::string Document(const std::string& body)
    {
        return "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n" + body;
    }
    static CQGXMLElement Root(const std::string& xml)
    {
        CQGXMLParseResult result;
        CQGXMLElement root = CQGXMLElement::ParseDocument(xml.c_str(), &result);
        EXPECT_EQ(result.error, 0) << xml;
        return root;
    }
    static int32_t Id(const char* name) { return GetResourceId(name); }

    TempProgramFolder folder;
    std::unique_ptr<CQGResourceManager> manager;
};

// A scene layer that records the event actions it receives, and may act on each.
class RecordingLayer : public CQGLayer {
public:
    void OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t) override
    {
        if (senderId != MSG_RUN_EVENT_ACTION || event != 0)
            return;
        const EventAction& action = *reinterpret_cast<const EventAction*>(arg2);
        EXPECT_EQ(arg1, action.type);
        received.push_back(action);
        if (onAction)
            onAction(action);
    }

    std::vector<EventAction> received;
    std::function<void(const EventAction&)> onAction;
};

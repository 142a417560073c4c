#pragma once
// The screens' fixture with the game's process-wide objects (player list, high scores, profile)
// over a save folder of its own, a reset profile numbered -1 and no player at the start.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "GameScreenFixture.h"
#include "engine/layers/CQGTextEntryLayer.h"
#include "engine/runtime/CQGAppNames.h"
#include "game/content/CHighScoreData.h"
#include "game/content/CUserData.h"
#include "game/content/CUserListData.h"

class GameDataFixture : public GameScreenFixture {
protected:
    void SetUp() override
    {
        GameScreenFixture::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "qgdataXXXXXX").string();
        saves = mkdtemp(pattern.data());
        savedNames = g_appNames;
        g_appNames.sharedFolder = (saves.string() + "/").c_str();
        CreateUserList();
        CreateHighScores();
        CreateUserData();
        GetUserData()->Reset(-1);
    }
    void TearDown() override
    {
        GameScreenFixture::TearDown();
        DestroyUserData();
        DestroyHighScores();
        DestroyUserList();
        g_appNames = savedNames;
        std::filesystem::remove_all(saves);
    }

    // A current player of that name with a fresh profile; its number.
    int32_t AddPlayer(const char* name)
    {
        const int32_t number = GetUserList()->AddUser(name);
        GetUserList()->SetCurrentUser(number);
        GetUserData()->Reset(number);
        GetUserData()->SetName(name);
        return number;
    }
    // Types the text into the focused entry key by key, as the player would.
    void Type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            engine->OnChar(static_cast<unsigned char>(*c), 1, 0);
        Frame(20);
    }
    // Presses the widget of a layer with the pointer and lets the screens settle.
    void Press(CQGLayer* layer, int32_t id)
    {
        ASSERT_NE(layer, nullptr);
        CQGLayer* widget = layer->FindChild(id);
        ASSERT_NE(widget, nullptr) << id;
        ASSERT_TRUE(widget->IsShown()) << id;
        const QGPoint p = Centre(widget);
        Click(p.x, p.y);
        Frames(500);
    }
    // The top screen once it is a T, within ms; null if it never is.
    template <class T>
    T* WaitForTop(int ms = 3000)
    {
        for (int t = 0; t < ms; t += 20) {
            if (auto* screen = dynamic_cast<T*>(engine->GetTopScreen()))
                return screen;
            Frame(20);
        }
        return nullptr;
    }
    bool SaveExists(const char* name) const { return std::filesystem::exists(saves / name); }

    std::filesystem::path saves;
    CQGAppNames savedNames;
};

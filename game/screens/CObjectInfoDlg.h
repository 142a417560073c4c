#pragma once
// The information about an object just found in a hidden-object scene: its text word-wrapped
// into RECT_OBJECT_INFO of "Data\ObjectInfoDlg.xml" in FONT_WHITE_TOP, closed with BTN_OK without
// a result. The scene opens it only for objects that have such a text.
#include "engine/base/CQGString.h"
#include "engine/base/QGGeometry.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGScreen.h"

class CObjectInfoLayer : public CQGLayer {
public:
    CObjectInfoLayer(const char* layerFile, const char* infoText) : CQGLayer(layerFile), m_infoText(infoText) {}

    void Draw() override;
    // Joins the screen's command list once.
    void OnActivate() override;
    void OnCreate() override;
    bool OnCommand(int commandId) override;

    CQGString m_infoText;
    QGRect m_textRect{};

private:
    bool m_closed = false;
    bool m_joinedCommands = false;
};

class CObjectInfoDlg : public CQGScreen {
public:
    // infoText: the found object's information text.
    explicit CObjectInfoDlg(const char* infoText) : m_infoText(infoText) {}

    void Create() override;

    CQGString m_infoText;
    CObjectInfoLayer* m_layer = nullptr;
};

#pragma once
// The information about an object just found in a hidden-object scene: its text word-wrapped
// into RECT_OBJECT_INFO of "Data\ObjectInfoDlg.xml" in FONT_WHITE_TOP, closed with BTN_OK without
// a result. The scene opens it only for objects that have such a text.
#include "engine/base/QGGeometry.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGScreen.h"

class CSceneObject;

class CObjectInfoLayer : public CQGLayer {
public:
    // object: the found object (not owned), which outlives the dialog.
    CObjectInfoLayer(const char* layerFile, const CSceneObject* object) : CQGLayer(layerFile), m_object(object) {}

    void Draw() override;
    // Joins the screen's command list once.
    void OnActivate() override;
    void OnCreate() override;
    bool OnCommand(int commandId) override;

    const CSceneObject* m_object;
    QGRect m_textRect{};

private:
    bool m_closed = false;
    bool m_joinedCommands = false;
};

class CObjectInfoDlg : public CQGScreen {
public:
    // object: the found object (not owned).
    explicit CObjectInfoDlg(const CSceneObject* object) : m_object(object) {}

    void Create() override;

    const CSceneObject* m_object;
    CObjectInfoLayer* m_layer = nullptr;
};

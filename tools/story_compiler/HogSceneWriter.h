#pragma once
// Writes the file of each hidden-object scene, "Data\Scenes\<code>_Scene.xml", its layer file,
// "Data\Scenes\<code>_Layer.xml", and the art manifest rows of its pictures. A hidden-object
// scene's story objects become the file's Objects in story order; the last top-level object is
// the backdrop (the file's last Object is drawn first, under everything). A popup's block is the sub-scene: its first object is the
// sub-scene's picture, written last; its objects are placed relative to the popup's at=X,Y, and
// the object with opens=POPUP is its opener in the scene.
//
// Object options: size=WxH (the picture), look=, text="..." (the find-list name; none: a
// decoy), difficulty=MEDIUM|HARD, hint=SHOW|HIDE, always, undertopui, info="..." (the info
// dialog's text), reward=VISIT item=ITEM [count=N] (the reward of visit VISIT, 1 the first),
// bonus=coin (a bonus coin placeholder, drawn from the coin strip), label="..." (the text drawn
// on a picture without a find-list name), cover (a picture drawn in front of the scene and its
// open sub-scenes, in the layer's GRP_SCENE_COVER group; no object of the scene), file=tga (the backdrop's picture type), hide=N,M,H
// (on the backdrop: the percentages of undealt normal, medium and hard objects thinned out).
// Popup options: at=X,Y, halo=R,G,B. With the drawn looks' table, an object of the find list
// takes a drawn look (no label), the backdrop's palette=#rrggbb and light=#rrggbb colour the
// scene's drawings, and a decoy (decoy LOOK X Y) may not share a look, a drawing or a name with
// the list.
#include "tools/story_compiler/StoryWriter.h"

class HogSceneWriter : public StoryWriter {
public:
    static constexpr const char* kFolder = "Data\\Scenes\\";
    // Below the archive staging folder.
    static constexpr const char* kArtFolder = "Resources/Data/Scenes/Art/";
    static constexpr int kMinEntries = 12;

    const char* Name() const override { return "hidden-object scenes"; }
    // decoy LOOK X Y [size=WxH]: a drawing of the room that is no object of the list.
    std::vector<std::string> Keywords() const override { return {"decoy"}; }
    void Write(const StoryModel& model, StoryOutput& output, std::vector<std::string>& errors) override;

    static std::string PathOf(const std::string& code) { return kFolder + code + "_Scene.xml"; }
    static std::string LayerPathOf(const std::string& code) { return kFolder + code + "_Layer.xml"; }
    // The first-visit hint zooms' captions.
    static constexpr const char* kListHint = "Find the objects named in the list below. Careless clicks lock the pointer for a moment.";
    static constexpr const char* kCoinHint = "A hint coin! Click it to keep it for later.";
};

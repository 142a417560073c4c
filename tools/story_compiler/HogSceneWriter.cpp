/*
 * Turns each hidden-object scene of the story into a scene file and a layer file, and registers
 * the pictures they need with the output. HogSceneWriter::Write picks the scenes by their kind in
 * the scene code table and runs one SceneWrite for each. While SceneWrite::Write goes over the
 * top-level objects, its helpers gather the images, the covers and the first coin's position,
 * which WriteLayer then reads, so the layer must be written last. Mistakes are collected with
 * their location and the work mostly goes on, so one run can report several.
 */
#include "tools/story_compiler/HogSceneWriter.h"

#include "game/content/SceneCodes.h"
#include "tools/art/Canvas.h"
#include "tools/demo_art/ArtManifest.h"
#include "tools/story_compiler/StoryVerbs.h"
#include "tools/story_compiler/XmlWriter.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>

namespace {

const char* const kBackdropSize = "1024x680";
// Used for a popup's own picture when that object gives no size= of its own.
const char* const kPopupSize = "300x225";

// The working state for one scene. The lists and the coin position are filled as the scene is
// written and are not reset, so an instance must not be reused for a second scene.
struct SceneWrite {
    const StoryModel& model;
    const StoryScene& scene;
    StoryOutput& output;
    std::vector<std::string>& errors;
    // The pictures the layer file registers: id and file name below the scene's art folder.
    std::vector<std::pair<std::string, std::string>> images;
    // The pictures drawn above the scene and its open sub-scenes (the cover group): id, file, x, y.
    struct Cover {
        std::string id, file;
        int x, y;
    };
    std::vector<Cover> covers;
    // Where the first bonus coin lies, for the coin hint's focus.
    int coinX = -1, coinY = -1;

    // Records the mistake and returns; it does not stop the writing. A caller that cannot go on
    // has to return by itself.
    void Error(const StoryLocation& where, const std::string& what) { errors.push_back(where.Text() + ": " + what); }

    std::string Option(const StoryOptions& options, const std::string& key) const
    {
        // A missing key and a key with an empty value both come back as an empty string; where the
        // difference matters, ask Has.
        auto it = options.find(key);
        return it == options.end() ? std::string() : it->second;
    }
    bool Has(const StoryOptions& options, const std::string& key) const { return options.count(key) != 0; }

    static bool ReadPair(const std::string& text, char separator, int& a, int& b)
    {
        std::string first, second;
        // Six characters hold at most 999999, so std::stoi stays within int. "300x225" with
        // separator 'x' gives 300 and 225. When the split or the length test fails, a and b keep
        // the caller's values, which PaintedBackdrop relies on for its default decoy size.
        if (!SplitStoryPair(text, separator, first, second) || first.size() > 6 || second.size() > 6)
            return false;
        a = std::stoi(first);
        b = std::stoi(second);
        return true;
    }

    // The picture of an object: one row of the art manifest.
    void Art(const StoryObject& object, std::string size, const std::string& defaultLook, const std::string& label,
             std::string type)
    {
        // The size passed in is just a fallback. Callers that pass an empty one make size=
        // compulsory, because the empty text then fails the test below and is reported.
        if (Has(object.options, "size"))
            size = Option(object.options, "size");
        int w = 0, h = 0;
        // On a bad size the method returns before anything is added to images, so the layer file
        // names no picture that was not registered. Write uses this to tell whether a cover's
        // picture was accepted.
        if (!ReadPair(size, 'x', w, h) || w < 1 || h < 1) {
            Error(object.where, "object " + object.name + " needs size=WIDTHxHEIGHT for its picture");
            return;
        }
        std::string look = Option(object.options, "look");
        std::string text = label;
        // The colours are taken at the middle of the drawing, not at its corner: an object at
        // 100,200 sized 80x50 is lit as at 140,225. Objects inside a popup are placed in scene
        // coordinates here too.
        if (model.drawnLooks.count(look)) {
            // A drawing of the thing, in the room's palette and light; never its name written on it.
            look = "drawn:" + look + RoomColours(object.x + w / 2, object.y + h / 2);
            text.clear();
        } else if (!model.drawnLooks.empty() && (Has(object.options, "text") || Has(object.options, "reward"))) {
            Error(object.where, "object " + object.name + " of the find list needs a look= of the looks table, so that " +
                                    "its picture shows the thing and not its name");
        } else if (!qg::tools::IsKnownLook(look)) {
            // Reached by an unknown look where the looks table is empty or the object is not for
            // the find list; such a picture falls back to the caller's default look.
            look = defaultLook;
        }
        const std::string file = Option(object.options, "file");
        if (file == "tga")
            type = "tga";
        else if (!file.empty())
            Error(object.where, "file= takes tga");
        // Just the file extension changes to jpg; the picture's type stays "jpeg".
        const std::string extension = type == "jpeg" ? "jpg" : type;
        output.AddPicture({object.name, ArtFolder() + object.name + "." + extension, w, h, look, text, type});
        images.emplace_back(object.name, object.name + "." + extension);
    }
    // ":#palette:#light" of the scene's backdrop options, when it gives them. In a painted room
    // the light is the room's at the drawing's centre (cx, cy): darker toward the edges, as the
    // backdrop is, so that no object shines out of a dark corner.
    std::string RoomColours(int cx, int cy) const
    {
        // The loop keeps overwriting the pointer, so the last top-level object wins. That is the
        // same object Write takes as the backdrop.
        const StoryObject* backdrop = nullptr;
        for (const StoryObject& object : scene.objects)
            if (object.parentPopup.empty())
                backdrop = &object;
        if (backdrop == nullptr || !Has(backdrop->options, "palette"))
            return {};
        std::string out = ":" + Option(backdrop->options, "palette");
        qg::tools::Colour light;
        // Without a readable light= the palette goes out alone and the look has no light part.
        if (!qg::tools::ParseColour(Option(backdrop->options, "light"), light))
            return out;
        if (Has(backdrop->options, "room")) {
            // The offsets run from 0 at the centre to 1 at the edges. At 512,340 d is 0 and k is
            // 1, so the light is unchanged; at the middle of the left edge d is 0.5 and k about
            // 0.89; in a corner d is 1 and k 0.55. The min keeps k from falling lower for drawings
            // whose centre lies outside the scene.
            const float dx = (cx - 512) / 512.0f, dy = (cy - 340) / 340.0f;
            const float d = std::min(1.0f, (dx * dx + dy * dy) / 2), k = 1 - 0.45f * d * d;
            light = {int(light.r * k), int(light.g * k), int(light.b * k), 255};
        }
        // Exactly enough for '#', six hex digits and the terminating zero, which holds as long as
        // the colour parts stay within 0 to 255.
        char text[8];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", light.r, light.g, light.b);
        return out + ":" + text;
    }

    // A name as a look name: lower case, blanks as '_'.
    static std::string Folded(const std::string& text)
    {
        std::string out;
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values, which a plain char may give for non-ASCII letters.
        for (char c : text)
            out += c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    }

    // The decoys: drawings in the room that are not on the list. None may be a thing the list
    // names, else a player who clicks it was right and is told wrong.
    void CheckDecoys()
    {
        std::map<std::string, std::string> found; // look or source -> the find-list text
        for (const StoryObject& object : scene.objects) {
            const std::string text = Option(object.options, "text");
            if (text.empty())
                continue;
            // An object on the list blocks decoys in up to three ways: by its folded text, by its
            // look and by the source its look is drawn from. "Brass Key" with look key2 and source
            // key blocks brass_key, key2 and any look whose source is key.
            found[Folded(text)] = text;
            const std::string look = Option(object.options, "look");
            found[look] = text;
            auto source = model.drawnLooks.find(look);
            if (source != model.drawnLooks.end())
                found[source->second] = text;
        }
        for (const StoryDirective& d : scene.directives) {
            if (d.keyword != "decoy")
                continue;
            if (d.words.size() != 3 || !IsStoryInteger(d.words[1]) || !IsStoryInteger(d.words[2])) {
                Error(d.where, "decoy takes LOOK X Y [size=WxH]");
                continue;
            }
            const std::string& look = d.words[0];
            auto source = model.drawnLooks.find(look);
            if (!model.drawnLooks.empty() && source == model.drawnLooks.end()) {
                Error(d.where, "decoy " + look + " is not a look of the looks table");
                continue;
            }
            // Tests the decoy's look and its source; without a row in the looks table both keys
            // are the look itself. The break keeps one decoy from being reported twice.
            for (const std::string& key : {look, source == model.drawnLooks.end() ? look : source->second})
                if (found.count(key)) {
                    Error(d.where, "decoy " + look + " is a \"" + found[key] + "\" of the find list");
                    break;
                }
            int w = 0, h = 0;
            if (Has(d.options, "size") && (!ReadPair(Option(d.options, "size"), 'x', w, h) || w < 1 || h < 1))
                Error(d.where, "size= takes WIDTHxHEIGHT");
        }
    }

    // The backdrop as a painted room: its room= words, the decoys laid in and a contact shadow
    // under each object to find that stands on something.
    void PaintedBackdrop(const StoryObject& backdrop)
    {
        std::string words = Option(backdrop.options, "room");
        for (const StoryDirective& d : scene.directives) {
            // Decoys with the wrong number of words were already reported by CheckDecoys, which
            // Write calls first, so they are passed over here.
            if (d.keyword != "decoy" || d.words.size() != 3)
                continue;
            int w = 60, h = 60;
            if (Has(d.options, "size"))
                ReadPair(Option(d.options, "size"), 'x', w, h);
            // A decoy becomes one blank-separated word: lamp at 120,300 without a size= adds
            // "lamp@120,300,60,60", and turn=15 would append ",15".
            words += " " + d.words[0] + "@" + d.words[1] + "," + d.words[2] + "," + std::to_string(w) + "," + std::to_string(h);
            if (Has(d.options, "turn"))
                words += "," + Option(d.options, "turn");
        }
        for (const StoryObject& object : scene.objects) {
            int w = 0, h = 0;
            // A shadow goes under top-level find-list objects with a readable size. Those marked
            // hangs= are left out, as they stand on nothing, and so are popup objects, which do
            // not lie in the room itself.
            if (!object.parentPopup.empty() || !Has(object.options, "text") || Has(object.options, "hangs") ||
                !ReadPair(Option(object.options, "size"), 'x', w, h))
                continue;
            // The mark is the shadow's centre and its width, four fifths of the object's, placed
            // three pixels above the object's lower edge. An object at 100,200 sized 80x50 adds "
            // ~140,247,64".
            words += " ~" + std::to_string(object.x + w / 2) + "," + std::to_string(object.y + h - 3) + "," + std::to_string(w * 4 / 5);
        }
        std::string look = "painted";
        const std::string colours = Option(backdrop.options, "colour");
        if (!colours.empty())
            look += ":" + colours;
        const std::string type = Option(backdrop.options, "file") == "tga" ? "tga" : "jpeg";
        const std::string extension = type == "jpeg" ? "jpg" : type;
        // The painted room has a fixed size; a size= on the backdrop is not read on this path.
        output.AddPicture({backdrop.name, ArtFolder() + backdrop.name + "." + extension, 1024, 680, look, words, type});
        images.emplace_back(backdrop.name, backdrop.name + "." + extension);
    }

    std::string ArtFolder() const { return std::string(HogSceneWriter::kArtFolder) + scene.code + "/"; }

    XmlAttributes ObjectAttributes(const StoryObject& object, int dx, int dy)
    {
        const StoryOptions& o = object.options;
        const bool bonus = Has(o, "bonus");
        if (bonus && Option(o, "bonus") != "coin")
            Error(object.where, "bonus= takes coin");
        // dx and dy are the popup's opening position, or 0 for objects of the scene itself, so
        // popup contents are written relative to their popup: with at=400,200 an object at 430,250
        // gets 30,50. Coins share one ID in place of their own names.
        XmlAttributes a{{"ID", bonus ? "BONUS_COIN" : object.name},
                        {"x", std::to_string(object.x - dx)},
                        {"y", std::to_string(object.y - dy)}};
        if (bonus) {
            // Just the first coin written sets the focus point; a negative coinX means none has
            // been met yet. A coin written at 100,200 gives 122,222.
            if (coinX < 0) {
                coinX = object.x - dx + 22;
                coinY = object.y - dy + 22;
            }
            // A coin carries its ID and position alone; the options below are neither written nor
            // checked for it.
            return a;
        }
        if (Has(o, "text"))
            a.emplace_back("Display", Option(o, "text"));
        if (Has(o, "difficulty")) {
            const std::string d = Option(o, "difficulty");
            if (d != "MEDIUM" && d != "HARD")
                Error(object.where, "difficulty= takes MEDIUM or HARD");
            a.emplace_back("Difficulty", d);
        }
        if (Has(o, "hint")) {
            const std::string h = Option(o, "hint");
            if (h != "SHOW" && h != "HIDE")
                Error(object.where, "hint= takes SHOW or HIDE");
            a.emplace_back("VisibilityHint", h);
        }
        if (Has(o, "undertopui"))
            a.emplace_back("UnderTopUI", "true");
        if (Has(o, "always"))
            a.emplace_back("Always", "true");
        if (Has(o, "info"))
            a.emplace_back("SpecialInfo", Option(o, "info"));
        // reward= holds the visit and item= the inventory ID; count= is optional and is left out
        // of the XML when not given. item= or count= without reward= is reported, since nothing
        // would be written for them.
        if (Has(o, "reward")) {
            const std::string visit = Option(o, "reward");
            if (visit != "1" && visit != "2")
                Error(object.where, "reward= takes the visit, 1 or 2");
            if (!Has(o, "item"))
                Error(object.where, "a reward needs item=");
            a.emplace_back("Inventory", visit);
            a.emplace_back("InventoryID", Option(o, "item"));
            if (Has(o, "count")) {
                if (!IsStoryInteger(Option(o, "count")))
                    Error(object.where, "count= takes a number");
                a.emplace_back("InventoryCount", Option(o, "count"));
            }
        } else if (Has(o, "item") || Has(o, "count")) {
            Error(object.where, "item= and count= belong to a reward=");
        }
        // Catches a text= with an empty value as well as a reward that has no text= at all.
        if ((Has(o, "text") || Has(o, "reward")) && Option(o, "text").empty())
            Error(object.where, "object " + object.name + " needs text= for the find list");
        return a;
    }

    // An object of the scene or a popup, and its picture.
    void WriteObject(XmlWriter& xml, const StoryObject& object, int dx, int dy, std::set<std::string>& entries)
    {
        xml.Leaf("Object", ObjectAttributes(object, dx, dy));
        // Coins share the one ID, so no picture is registered under the object's own name, and
        // they do not count as find-list entries.
        if (Has(object.options, "bonus"))
            return;
        // entries is a set, so several objects with the same text count once toward the minimum.
        const std::string text = Option(object.options, "text");
        if (!text.empty())
            entries.insert(text);
        Art(object, "", "object", text.empty() ? Option(object.options, "label") : text, "png");
    }

    void Write()
    {
        std::vector<const StoryObject*> top;
        for (const StoryObject& object : scene.objects)
            if (object.parentPopup.empty())
                top.push_back(&object);
        // Without a top-level object there is no backdrop to take below, so neither file is
        // written for this scene.
        if (top.empty()) {
            Error(scene.where, "a hidden-object scene needs its objects and, last, its backdrop");
            return;
        }
        const StoryObject& backdrop = *top.back();
        if (Has(backdrop.options, "text") || Has(backdrop.options, "bonus") || Has(backdrop.options, "opens"))
            Error(backdrop.where, "the scene's last object is its backdrop: no text=, bonus= or opens=");

        // Popups and openers must pair one to one. The set collects the popups already opened: a
        // failed insert means a second opener, and a popup missing from it after the loop has
        // none.
        std::set<std::string> openers;
        for (const StoryObject* object : top)
            if (Has(object->options, "opens")) {
                const std::string popup = Option(object->options, "opens");
                bool known = false;
                for (const StoryPopup& p : scene.popups)
                    known = known || p.name == popup;
                if (!known)
                    Error(object->where, "opens= names no popup of this scene: " + popup);
                else if (!openers.insert(popup).second)
                    Error(object->where, "popup " + popup + " has two openers");
            }
        for (const StoryPopup& popup : scene.popups)
            if (!openers.count(popup.name))
                Error(popup.where, "popup " + popup.name + " has no opener (an object with opens=" + popup.name + ")");

        CheckDecoys();
        XmlWriter xml(kGeneratedNote);
        xml.Open("Scene");
        std::set<std::string> entries;
        for (const StoryObject* object : top) {
            // The backdrop is told apart by its address, not its name. Testing it first keeps it
            // out of the branches below whatever options it carries.
            if (object == &backdrop) {
                xml.Leaf("Object", {{"ID", object->name}, {"x", std::to_string(object->x)}, {"y", std::to_string(object->y)}});
                // The painted room needs both room= and a looks table; otherwise the backdrop is
                // an ordinary picture with the scene's title as its text.
                if (Has(object->options, "room") && !model.drawnLooks.empty())
                    PaintedBackdrop(*object);
                else
                    Art(*object, kBackdropSize, "room", scene.title, "jpeg");
            } else if (Has(object->options, "opens")) {
                WritePopup(xml, *object, entries);
            } else if (Has(object->options, "cover")) {
                // Art in front of everything, no object of the scene: it cannot be found or clicked.
                if (Has(object->options, "text") || Has(object->options, "bonus"))
                    Error(object->where, "a cover picture has no text= or bonus=");
                Art(*object, "", "object", Option(object->options, "label"), "png");
                // Art adds to images just when it accepts the picture, so the last entry bearing
                // this name shows success. The entry then moves to covers; left in images it would
                // be listed twice in the layer file.
                if (!images.empty() && images.back().first == object->name) {
                    covers.push_back({object->name, images.back().second, object->x, object->y});
                    images.pop_back();
                }
            } else {
                WriteObject(xml, *object, 0, 0, entries);
            }
        }
        // The count includes texts found inside popups, as WritePopup fills the same set. Too few
        // is reported, but both files are still added to the output.
        if (static_cast<int>(entries.size()) < HogSceneWriter::kMinEntries)
            Error(scene.where, "a hidden-object scene needs at least " + std::to_string(HogSceneWriter::kMinEntries) +
                                   " find-list entries (distinct texts); " + scene.code + " has " +
                                   std::to_string(entries.size()));
        output.Add(HogSceneWriter::PathOf(scene.code), xml.Text());
        WriteLayer(backdrop);
    }

    // The scene's layer file: its pictures under their objects' names, the area hints stay in,
    // the first-visit hint texts and their focus points, and the backdrop's hide= percentages.
    void WriteLayer(const StoryObject& backdrop)
    {
        XmlWriter xml(kGeneratedNote);
        xml.Open("Layer", {{"Path", "Data\\Scenes\\Art\\" + scene.code}});
        for (const auto& [id, file] : images)
            xml.Leaf("Image", {{"ID", id}, {"Src", file}});
        if (!covers.empty()) {
            xml.Open("Group", {{"ID", "GRP_SCENE_COVER"}});
            for (const Cover& c : covers)
                xml.Leaf("Image", {{"ID", c.id}, {"Src", c.file}, {"x", std::to_string(c.x)}, {"y", std::to_string(c.y)}});
            xml.Close();
        }
        xml.Leaf("Constant", {{"ID", "RECT_SCENE_HINT_VISIBLE"}, {"Type", "RECT"}, {"Left", "40"}, {"Top", "40"},
                              {"Right", "984"}, {"Bottom", "640"}});
        xml.Leaf("String", {{"ID", "STR_HOG_HINT"}, {"Display", HogSceneWriter::kListHint}});
        xml.Leaf("Constant", {{"ID", "PT_HOG_HINT"}, {"Type", "POINT"}, {"x", "512"}, {"y", "722"}});
        xml.Leaf("String", {{"ID", "STR_HOG_COIN_HINT"}, {"Display", HogSceneWriter::kCoinHint}});
        // With no coin in the scene the focus falls back to the scene's centre, 512,340.
        xml.Leaf("Constant", {{"ID", "PT_HOG_COIN_HINT"},
                              {"Type", "POINT"},
                              {"x", std::to_string(coinX < 0 ? 512 : coinX)},
                              {"y", std::to_string(coinY < 0 ? 340 : coinY)}});
        if (Has(backdrop.options, "hide")) {
            std::vector<std::string> parts;
            std::string rest = Option(backdrop.options, "hide");
            // Cuts at the commas; what follows the last one is added after the loop. "10,20,30"
            // gives 10 and 20 here and 30 below.
            for (size_t comma; (comma = rest.find(',')) != std::string::npos; rest = rest.substr(comma + 1))
                parts.push_back(rest.substr(0, comma));
            parts.push_back(rest);
            bool valid = parts.size() == 3;
            // IsStoryInteger has to come before std::stoi, which throws on text that is no number.
            // A bad list is reported and the constant left out.
            for (const std::string& part : parts)
                valid = valid && IsStoryInteger(part) && std::stoi(part) >= 0 && std::stoi(part) <= 100;
            if (!valid) {
                Error(backdrop.where, "hide= takes three percentages, normal,medium,hard");
            } else {
                xml.Open("Constant", {{"ID", "INTARRAY_SCENE_HIDE_PERCENTAGES"}, {"Type", "INT_ARRAY"}});
                for (const std::string& part : parts)
                    xml.Leaf("Item", {{"Value", part}});
                xml.Close();
            }
        }
        output.Add(HogSceneWriter::LayerPathOf(scene.code), xml.Text());
    }

    void WritePopup(XmlWriter& xml, const StoryObject& opener, std::set<std::string>& entries)
    {
        const std::string name = Option(opener.options, "opens");
        const StoryPopup* popup = nullptr;
        for (const StoryPopup& p : scene.popups)
            if (p.name == name)
                popup = &p;
        // Write has already reported an opener whose popup does not exist, so this returns without
        // a second message; the opener then gets neither an element nor a picture.
        if (popup == nullptr)
            return;
        int atX = 0, atY = 0;
        // After a bad at= the position stays 0,0 and the popup is still written, so mistakes
        // inside it are reported in the same run.
        if (!ReadPair(Option(popup->options, "at"), ',', atX, atY))
            Error(popup->where, "a popup of a hidden-object scene needs at=X,Y, where its picture opens");
        XmlAttributes a{{"ID", opener.name},
                        {"x", std::to_string(opener.x)},
                        {"y", std::to_string(opener.y)},
                        {"PopupX", std::to_string(atX)},
                        {"PopupY", std::to_string(atY)}};
        if (Has(popup->options, "halo"))
            a.emplace_back("HaloColor", Option(popup->options, "halo"));
        xml.Open("PopupScene", a);
        // Collected in story order, which matters because the first entry is treated as the
        // popup's picture and the rest as its contents.
        std::vector<const StoryObject*> inside;
        for (const StoryObject& object : scene.objects)
            if (object.parentPopup == popup->name)
                inside.push_back(&object);
        // The block's first object is the sub-scene's picture: last in the file, drawn first.
        for (size_t i = 1; i < inside.size(); ++i)
            WriteObject(xml, *inside[i], atX, atY, entries);
        if (!inside.empty()) {
            const StoryObject& picture = *inside.front();
            if (Has(picture.options, "text") || Has(picture.options, "bonus"))
                Error(picture.where, "a popup's first object is its picture: no text= or bonus=");
            xml.Leaf("Object", {{"ID", picture.name},
                                {"x", std::to_string(picture.x - atX)},
                                {"y", std::to_string(picture.y - atY)}});
            Art(picture, kPopupSize, "gradient", "", "png");
        }
        xml.Close();
        // The opener's own picture, as it lies in the room. It has no default size, so an opener
        // without size= is reported.
        Art(opener, "", "object", Option(opener.options, "label"), "png");
    }
};

} // namespace

void HogSceneWriter::Write(const StoryModel& model, StoryOutput& output, std::vector<std::string>& errors)
{
    for (const StoryScene& scene : model.scenes) {
        // The index is tested against kSceneCount before it is used, so a code beyond the table is
        // skipped and not looked up.
        const int index = GetSceneIndex(scene.code.c_str());
        if (scene.IsStoryWide() || index >= kSceneCount || SceneCodeTable[index].kind != SCENE_HOG)
            continue;
        SceneWrite{model, scene, output, errors, {}, {}}.Write();
    }
}

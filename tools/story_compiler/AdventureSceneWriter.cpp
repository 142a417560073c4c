/*
 * Turns the story's adventure scenes into scene XML and art manifest entries, and collects
 * problems in a shared error list while the rest is still written. AdventureSceneWriter::Write
 * picks the scenes and gives each its own SceneFile, whose XML writer is filled in document order.
 * Top-level objects start a recursive descent into their nested objects, a popup is written where
 * its first object turns up, and the directives follow after all objects. Each object written also
 * hands a picture to the output, with a look and label worked out from its options. Guards are
 * resolved on the way, so exits and animations carry condition text, not condition names.
 */
#include "tools/story_compiler/AdventureSceneWriter.h"

#include "game/content/SceneCodes.h"
#include "tools/story_compiler/XmlWriter.h"

#include <cctype>
#include <set>

namespace {

// The story's looks drawn as something else than a plain object.
const std::set<std::string> kCardLooks = {"letter", "postcard", "brochure", "plaque", "newspaper", "ticket", "sheet",
                                          "parchment", "sketch", "scroll", "chart", "map", "login", "bookmark"};
// AddPicture asks the card looks first, then these, then the round ones, so a word put in two sets
// takes the earlier one.
const std::set<std::string> kFrameLooks = {"portrait", "painting", "frame", "window", "mirror", "screen"};
const std::set<std::string> kRoundLooks = {"coin", "knob", "plate", "button", "dial", "marble", "globe", "compass",
                                           "clockface", "bell", "shell", "star", "watch", "gear", "gears"};

// The listed words become fixed hex values, a text that begins with # passes unchanged, and
// everything else gives an empty string, which AddPicture takes as no colour. So red gives
// #c03028, #112233 stays as it is, and purple gives nothing and raises no error. The words must
// match in case.
std::string Colour(const std::string& name)
{
    static const std::pair<const char*, const char*> kColours[] = {
        {"red", "#c03028"}, {"yellow", "#e0c030"}, {"blue", "#3050c0"},
        {"green", "#3a9040"}, {"white", "#f0f0f0"}, {"black", "#202020"},
    };
    for (const auto& [word, hex] : kColours)
        if (name == word)
            return hex;
    // With start position 0, rfind can match at the first character only, so this asks for a
    // leading #.
    return name.rfind('#', 0) == 0 ? name : "";
}

// An absent key and an empty value look the same to the caller. Where the difference counts, as
// for mask and text, the map itself is asked.
std::string Option(const StoryOptions& options, const std::string& key)
{
    auto it = options.find(key);
    return it == options.end() ? "" : it->second;
}

// In 640x480 the x is at index 3, which leaves 640 and 480 as the two parts. A missing number, a
// sign, a space or a second x is refused before anything is stored, so the caller's defaults stay
// in place for those.
bool ReadSize(const std::string& text, int& width, int& height)
{
    const size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (i != x && !std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    width = std::stoi(text.substr(0, x));
    height = std::stoi(text.substr(x + 1));
    return width > 0 && height > 0 && width <= 4096 && height <= 4096;
}

// "4,5" as two attributes; false when it is not two numbers.
bool ReadPairText(const std::string& text, std::string& a, std::string& b)
{
    // The split is at the first comma and both halves stay text, ready to become attribute values.
    // An empty half gives false.
    const size_t comma = text.find(',');
    if (comma == std::string::npos)
        return false;
    a = text.substr(0, comma);
    b = text.substr(comma + 1);
    return !a.empty() && !b.empty();
}

// The text option wins whenever it is present. Otherwise the look becomes the label with a capital
// first letter, so brochure turns into Brochure, and an object with neither has an empty label.
std::string Label(const StoryObject& object, const std::string& look)
{
    // text="" leaves the picture without words.
    if (auto text = object.options.find("text"); text != object.options.end())
        return text->second;
    std::string label = look;
    if (!label.empty())
        label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
    return label;
}

// Builds the document of one scene and serves for one Write, since m_xml is appended to and not
// reset. The model, scene, output and error list are held by reference and must outlive it.
class SceneFile {
public:
    SceneFile(const StoryModel& model, const StoryScene& scene, StoryOutput& output, std::vector<std::string>& errors)
        : m_model(model), m_scene(scene), m_output(output), m_errors(errors), m_xml(kGeneratedNote)
    {
    }

    // Objects come out in story order, with a popup placed where its first top-level object
    // stands. For the objects A, B in popup P, C, and D in popup P, the order is A, then P holding
    // B and D, then C.
    void Write()
    {
        m_xml.Open("Adventure");
        // WritePopup takes all of a popup's objects at once, so a second call for the same name
        // would repeat them.
        std::set<std::string> popupsWritten;
        for (const StoryObject& object : m_scene.objects) {
            // Nested objects are left to WriteObject, which puts them inside their parent.
            if (!object.parentObject.empty())
                continue;
            if (object.parentPopup.empty()) {
                WriteObject(object, false);
            } else if (popupsWritten.insert(object.parentPopup).second) {
                WritePopup(object.parentPopup);
            }
        }
        for (const StoryDirective& directive : m_scene.directives)
            WriteDirective(directive);
        m_output.Add(AdventureSceneWriter::Path(m_scene.code), m_xml.Text());
    }

private:
    void Error(const StoryLocation& where, const std::string& what) { m_errors.push_back(where.Text() + ": " + what); }

    // The popup's declaration is looked up only for its at option. A name with no declaration, or
    // one without a usable at, still gives a Popup element, with the ID alone.
    void WritePopup(const std::string& name)
    {
        const StoryPopup* popup = nullptr;
        for (const StoryPopup& p : m_scene.popups)
            if (p.name == name)
                popup = &p;
        XmlAttributes attributes{{"ID", name}};
        std::string x, y;
        if (popup != nullptr && ReadPairText(Option(popup->options, "at"), x, y))
            attributes.insert(attributes.end(), {{"x", x}, {"y", y}});
        m_xml.Open("Popup", attributes);
        // Marks the popup's first object as the zoom view's backdrop. AddPicture then gives it the
        // zoom look, unless one of the cases it tries earlier applies.
        bool first = true;
        for (const StoryObject& object : m_scene.objects)
            if (object.parentPopup == name && object.parentObject.empty()) {
                WriteObject(object, first);
                first = false;
            }
        m_xml.Close();
    }

    // Writes the object and, by recursion, everything nested in it. Children are found by their
    // parent's name across the whole scene, so object names have to be unique there. The picture
    // is handed over before the children are visited, so the output receives a parent ahead of its
    // children.
    void WriteObject(const StoryObject& object, bool zoomBackdrop)
    {
        XmlAttributes attributes{{"ID", object.name}, {"x", std::to_string(object.x)}, {"y", std::to_string(object.y)}};
        // The presence of the key counts, whatever its value.
        const bool mask = object.options.count("mask") != 0;
        if (mask)
            attributes.emplace_back("Mask", "true");
        // A malformed pivot is reported and left out, while the object is still written.
        if (const std::string pivot = Option(object.options, "pivot"); !pivot.empty()) {
            std::string px, py;
            if (ReadPairText(pivot, px, py))
                attributes.insert(attributes.end(), {{"xPivot", px}, {"yPivot", py}});
            else
                Error(object.where, "pivot= takes x,y");
        }
        AddPicture(object, mask, zoomBackdrop);
        std::vector<const StoryObject*> children;
        for (const StoryObject& child : m_scene.objects)
            if (child.parentObject == object.name)
                children.push_back(&child);
        if (children.empty()) {
            m_xml.Leaf("Object", attributes);
            return;
        }
        m_xml.Open("Object", attributes);
        for (const StoryObject* child : children)
            WriteObject(*child, false);
        m_xml.Close();
    }

    // The cases are tried in a fixed order: art, mask, scene backdrop, a look with its own
    // drawing, then the chain of plain looks. The first that fits decides, so a mask with art is
    // drawn as its art, and the look option of a scene's backdrop has no effect.
    void AddPicture(const StoryObject& object, bool mask, bool zoomBackdrop)
    {
        // Compares addresses, so callers must pass the element of m_scene.objects itself; a copy
        // would never count as the backdrop.
        const bool backdrop = &object == &m_scene.objects.front();
        StoryPicture picture;
        picture.id = object.name;
        // Without size= a backdrop fills the screen and anything else is a 64 x 64 badge.
        picture.width = backdrop ? 1024 : 64;
        picture.height = backdrop ? 768 : 64;
        const std::string size = Option(object.options, "size");
        if (!size.empty() && !ReadSize(size, picture.width, picture.height))
            Error(object.where, "size= takes WIDTHxHEIGHT, each 1 to 4096");
        const std::string look = Option(object.options, "look");
        const std::string colour = Colour(Option(object.options, "colour"));
        picture.type = backdrop ? "jpeg" : "png";
        picture.path = AdventureSceneWriter::ArtFolder(m_scene.code) + object.name + (backdrop ? ".jpg" : ".png");
        if (const std::string art = Option(object.options, "art"); !art.empty()) {
            // A puzzle's own drawing: the painter's kind, then the figure's numbers or the text
            // (tools/art/PuzzlePainter.h), on a backdrop, a piece or a mask alike.
            picture.look = colour.empty() ? "puzzle" : "puzzle:" + colour;
            // The label is put together with single spaces: art=dial, figure=3 and text=Up give
            // "dial 3 Up". An option without a value adds neither word nor space.
            picture.label = art;
            for (const char* key : {"figure", "text"})
                if (const std::string words = Option(object.options, key); !words.empty())
                    picture.label += " " + words;
        } else if (mask) {
            picture.look = "mask";
        } else if (backdrop) {
            picture.look = "room";
            picture.label = m_scene.title;
        } else {
            const std::string pattern = Option(object.options, "pattern"), figure = Option(object.options, "figure");
            // This way returns early, so colour, pattern, figure and text are not applied to such
            // an object. A popup's first object does not take it.
            if (!zoomBackdrop && m_model.drawnLooks.count(look)) {
                // A drawing of the thing in the room's palette; never its name written on it.
                picture.look = "drawn:" + look + RoomColours();
                m_output.AddPicture(picture);
                return;
            }
            // Order matters here. Pattern and figure come ahead of the look word, so an object
            // with pattern= and look=coin is a pattern.
            if (zoomBackdrop)
                picture.look = "zoom";
            else if (!pattern.empty())
                picture.look = "pattern";
            else if (!figure.empty())
                picture.look = "figure";
            else if (look == "glow")
                picture.look = "glow";
            else if (kCardLooks.count(look))
                picture.look = "card";
            else if (kFrameLooks.count(look))
                picture.look = "frame";
            else if (look == "ring")
                picture.look = "ring";
            else if (kRoundLooks.count(look))
                picture.look = "round";
            else if (look == "border")
                picture.look = "outline";
            else if (look == "shade")
                picture.look = colour.empty() ? "flat:#00000030" : "flat"; // a light shadow by default
            else if (!Option(object.options, "cells").empty())
                picture.look = "cells";
            else if (look == "wire")
                picture.look = "wire";
            else
                picture.look = "object";
            // The colour follows a colon, as in card:#c03028. That is why cells is recognised
            // below by its beginning and not by the whole word.
            if (!colour.empty())
                picture.look += ":" + colour;
            // A border, shade or glow carries no words; a piece of cells carries its shape, a wire
            // its openings, a pattern its cells and a figure its dots and lines.
            if (picture.look.rfind("cells", 0) == 0)
                picture.label = Option(object.options, "cells");
            else if (look == "wire")
                picture.label = Option(object.options, "wire");
            else if (!pattern.empty())
                picture.label = pattern;
            else if (!figure.empty())
                picture.label = figure;
            else if (look != "border" && look != "shade" && look != "glow")
                picture.label = Label(object, look);
        }
        m_output.AddPicture(picture);
    }

    // ":#palette:#light" of the scene backdrop's options, when it gives them.
    std::string RoomColours() const
    {
        // Needs at least one object in the scene, which AdventureSceneWriter::Write makes sure of.
        const StoryObject& backdrop = m_scene.objects.front();
        // A light without a palette is dropped, because it would stand in the palette's place.
        if (Option(backdrop.options, "palette").empty())
            return {};
        std::string out(1, ':');
        out += Option(backdrop.options, "palette");
        if (const std::string light = Option(backdrop.options, "light"); !light.empty())
            out.append(1, ':').append(light);
        return out;
    }

    // The first three commas end a part and the fourth part takes the rest. For 10,20,300,400
    // start moves from 0 to 3, 6 and 10, which gives Left 10, Top 20, Right 300 and Bottom 400.
    // Without a rect option nothing is added.
    void AddRect(const StoryDirective& directive, XmlAttributes& attributes)
    {
        const std::string rect = Option(directive.options, "rect");
        if (rect.empty())
            return;
        std::string parts[4];
        size_t start = 0;
        for (int i = 0; i < 4; ++i) {
            const size_t comma = i < 3 ? rect.find(',', start) : rect.size();
            // Returns before anything is added, so the element gets four sides or none.
            if (comma == std::string::npos) {
                Error(directive.where, "rect= takes left,top,right,bottom");
                return;
            }
            parts[i] = rect.substr(start, comma - start);
            start = comma + 1;
        }
        attributes.insert(attributes.end(),
                          {{"Left", parts[0]}, {"Top", parts[1]}, {"Right", parts[2]}, {"Bottom", parts[3]}});
    }

    // An empty text has two meanings: the directive has no guard, which is fine, or it names a
    // condition that gave no text, which is reported.
    void AddCondition(const StoryDirective& directive, XmlAttributes& attributes)
    {
        const std::string condition = AdventureSceneWriter::GuardText(m_model, directive.guard);
        if (!condition.empty())
            attributes.emplace_back("Condition", condition);
        else if (!directive.guard.conditionId.empty())
            Error(directive.where, "no cond named " + directive.guard.conditionId);
    }

    // A directive with the wrong number of words is reported and left out. One with a short rect
    // or an unknown condition is reported too, but is written without that part. Keywords other
    // than the ones tested here write nothing.
    void WriteDirective(const StoryDirective& directive)
    {
        const auto& words = directive.words;
        if (directive.keyword == "exit") {
            if (words.size() != 2) {
                Error(directive.where, "expected: exit DIRECTION DESTINATION [rect=L,T,R,B] [if CONDITION]");
                return;
            }
            XmlAttributes attributes{{"Direction", words[0]}, {"Destination", words[1]}, {"Type", "ADVENTURE"}};
            AddRect(directive, attributes);
            AddCondition(directive, attributes);
            m_xml.Leaf("Navigate", attributes);
        } else if (directive.keyword == "hog") {
            if (words.size() != 1) {
                Error(directive.where, "expected: hog CODE rect=L,T,R,B if CONDITION");
                return;
            }
            // A code outside the table is the content check's to report.
            const int index = GetSceneIndex(words[0].c_str());
            // Hidden-object scenes have the indexes below kHogSceneCount. The element is written
            // even when this reports an error.
            if (index >= kHogSceneCount && index != kNoSceneIndex)
                Error(directive.where, "hog leads to " + words[0] + ", which is no hidden-object scene");
            XmlAttributes attributes{{"Destination", words[0]}, {"Type", "HOG"}};
            AddRect(directive, attributes);
            AddCondition(directive, attributes);
            m_xml.Leaf("Navigate", attributes);
        } else if (directive.keyword == "ambient") {
            // The second word can only be notify; a different one fails the next test and is
            // reported.
            const bool notify = words.size() == 2 && words[1] == "notify";
            if (words.size() != 1 && !notify) {
                Error(directive.where, "expected: ambient NAME [notify] [if CONDITION]");
                return;
            }
            XmlAttributes attributes{{"ID", words[0]}};
            AddCondition(directive, attributes);
            if (notify)
                attributes.emplace_back("Notify", "true");
            m_xml.Leaf("Animation", attributes);
        } else if (directive.keyword == "addon") {
            if (words.size() != 1) {
                Error(directive.where, "expected: addon TYPE");
                return;
            }
            m_xml.Leaf("Addon", {{"Type", words[0]}});
        }
    }

    const StoryModel& m_model;
    const StoryScene& m_scene;
    StoryOutput& m_output;
    std::vector<std::string>& m_errors;
    // Grows in call order, so an opened popup or object must be closed before its next sibling is
    // written.
    XmlWriter m_xml;
};

} // namespace

// Text given on the guard itself wins over a name. Among the model's conditions the first with the
// name counts.
std::string AdventureSceneWriter::GuardText(const StoryModel& model, const StoryGuard& guard)
{
    if (!guard.condition.empty())
        return guard.condition;
    for (const StoryCondition& condition : model.conditions)
        if (condition.name == guard.conditionId)
            return condition.condition;
    // Also the answer for a name that is not found, which AddCondition tells from no guard by
    // looking at conditionId.
    return "";
}

void AdventureSceneWriter::Write(const StoryModel& model, StoryOutput& output, std::vector<std::string>& errors)
{
    for (const StoryScene& scene : model.scenes) {
        // A scene without objects has no backdrop, and SceneFile reads objects.front() without
        // asking.
        if (scene.IsStoryWide() || scene.objects.empty())
            continue;
        const int index = GetSceneIndex(scene.code.c_str());
        // Adventure scenes have the indexes from kHogSceneCount up to, but not including,
        // kSceneCount; other scenes get no file from this writer.
        if (index < kHogSceneCount || index >= kSceneCount)
            continue;
        SceneFile(model, scene, output, errors).Write();
    }
}

/*
 * Writes one layer XML for each scene that passes the filter at the end: its object pictures, then
 * its effects, then the constants its puzzles look up. The writer's Write chooses the scenes and
 * makes a short-lived SceneLayerFile for each, which gathers the XML and hands the finished text
 * to the output. A picture statement also adds a row to the art manifest. A faulty statement adds
 * a message with its location to the shared error list and the work goes on, so one run can report
 * several mistakes.
 */
#include "tools/story_compiler/SceneLayerWriter.h"

#include "game/content/SceneCodes.h"
#include "tools/story_compiler/XmlWriter.h"

#include <cstdio>

namespace {

// A missing option and an empty one give the same result, so callers test for empty to mean "not
// given".
std::string Option(const StoryOptions& options, const char* key)
{
    auto it = options.find(key);
    return it == options.end() ? "" : it->second;
}

// "x,y" into its two parts; false when it is not two parts.
bool SplitPair(const std::string& text, std::string& x, std::string& y)
{
    // Splits at the first comma: "100,40" gives 100 and 40, while ",40" and "100," are refused. On
    // failure x and y keep their values, which Place relies on. The halves stay text and are not
    // checked as numbers.
    const size_t comma = text.find(',');
    if (comma == std::string::npos || comma == 0 || comma + 1 >= text.size())
        return false;
    x = text.substr(0, comma);
    y = text.substr(comma + 1);
    return true;
}

// Holds references to the scene, the output and the errors, so it must not outlive them. Use one
// object per scene and call Write once, because the XML gathers in m_xml.
class SceneLayerFile {
public:
    SceneLayerFile(const StoryScene& scene, StoryOutput& output, std::vector<std::string>& errors)
        : m_scene(scene), m_output(output), m_errors(errors), m_xml(kGeneratedNote)
    {
    }

    void Write()
    {
        m_xml.Open("Layer", {{"Path", "Data\\Adventures\\Art\\" + m_scene.code}});
        m_xml.Leaf("Include", {{"Src", "\\Data\\Adventures\\Common.xml"}});
        for (const StoryObject& object : m_scene.objects) {
            // The first object is recognised by its address, so the loop must run over references;
            // a copy would never match and the backdrop would lose its .jpg.
            const bool backdrop = &object == &m_scene.objects.front();
            m_xml.Leaf("Image", {{"ID", object.name}, {"Src", object.name + (backdrop ? ".jpg" : ".png")}});
        }
        for (const StoryName& name : m_scene.names)
            if (name.kind == "fx")
                WriteEffect(name);
        // Every directive is passed on; WriteConstant ignores keywords it does not handle.
        for (const StoryDirective& directive : m_scene.directives)
            WriteConstant(directive);
        m_output.Add(SceneLayerWriter::Path(m_scene.code), m_xml.Text());
    }

private:
    void Error(const StoryLocation& where, const std::string& what) { m_errors.push_back(where.Text() + ": " + what); }

    // The pointer leads into the scene's own list, so it is valid only as long as that list is
    // unchanged. Null means no object has the name.
    const StoryObject* FindObject(const std::string& name) const
    {
        for (const StoryObject& object : m_scene.objects)
            if (object.name == name)
                return &object;
        return nullptr;
    }

    // The fx's place: its at=, else its object's corner, else the top of the scene.
    void Place(const StoryName& fx, const StoryObject* object, std::string& x, std::string& y)
    {
        // The defaults are set first, so an at= that cannot be split is reported and leaves the
        // effect at 480,16, even when it has an object.
        x = "480";
        y = "16";
        if (const std::string at = Option(fx.options, "at"); !at.empty()) {
            if (!SplitPair(at, x, y))
                Error(fx.where, "at= takes x,y");
        } else if (object) {
            x = std::to_string(object->x);
            y = std::to_string(object->y);
        }
    }

    void WriteEffect(const StoryName& fx)
    {
        const std::string kind = Option(fx.options, "kind");
        const std::string of = Option(fx.options, "of");
        // An unknown of= is an error, but the effect is still written as if it had no object.
        const StoryObject* object = of.empty() ? nullptr : FindObject(of);
        if (!of.empty() && !object)
            Error(fx.where, "fx " + fx.name + ": of=" + of + " is no object of the scene");
        std::string x, y;
        Place(fx, object, x, y);
        if (kind == "sprite") {
            // A looping strip of four frames: the scene's lights and flickers. With src= it is a
            // strip of the scene's own pictures; with loops= it waits for its puzzle to play it
            // (a coin's turn) and is drawn only while it plays.
            const std::string src = Option(fx.options, "src"), loops = Option(fx.options, "loops");
            // With four frames, the endless strip takes 4 x 120 = 480 ms a round and the puzzle's
            // strip 4 x 70 = 280 ms a turn.
            XmlAttributes attributes{{"Src", src.empty() ? "\\Data\\UI\\Glint.png" : src + ".png"},
                                     {"ID", fx.name}, {"x", x}, {"y", y}, {"TileCount", "4"},
                                     {"TimingPerFrameMS", loops.empty() ? "120" : "70"}};
            if (loops.empty())
                attributes.emplace_back("Loops", "-1");
            else
                attributes.insert(attributes.end(), {{"Loops", loops}, {"Repeat", "false"}, {"Running", "false"}});
            m_xml.Leaf("AnimationSimple", attributes);
        } else if (kind == "effect") {
            // The object's picture lifts away and fades: a door, a lid, a latch opening.
            const std::string sequence = "AS_" + fx.name;
            // The sequence's id is made from the effect's name, so it is unique when the names
            // are; the effect below refers to it by that id.
            m_xml.Open("AnimationSequence", {{"ID", sequence}});
            m_xml.Leaf("Frame", {{"Index", "0"}, {"Alpha", "255"}});
            m_xml.Leaf("Frame", {{"Index", "600"}, {"y", "-30"}, {"Alpha", "0"}, {"EaseType", "QUAD_OUT"}});
            m_xml.Close();
            XmlAttributes attributes{{"ID", fx.name},          {"x", x},
                                     {"y", y},                 {"Align", "ALIGN_LEFT_TOP"},
                                     {"Running", "false"},     {"AnimationSequence", sequence}};
            // Without an object there is no picture to nest, so the effect is written as an
            // element without children.
            if (!object) {
                m_xml.Leaf("AnimationEffect", attributes);
                return;
            }
            m_xml.Open("AnimationEffect", attributes);
            m_xml.Leaf("ImageEffect", {{"Src", object->name + ".png"}});
            m_xml.Close();
        } else if (kind == "particles") {
            m_xml.Open("ParticleEngine", {{"ID", fx.name}, {"x", x}, {"y", y}, {"Running", "false"}});
            m_xml.Open("ParticleEmitter", {{"Src", "\\Data\\UI\\Smoke.png"},
                                           {"EmitRate", "12"},
                                           {"MaxParticles", "30"},
                                           {"ParticleLifeMS", "900~1500"}});
            // y grows downwards, so the negative yVelocity makes the smoke rise.
            m_xml.Leaf("EmitNormal", {{"xStart", "-10~10"},
                                      {"yStart", "0"},
                                      {"xVelocity", "-8~8"},
                                      {"yVelocity", "-40~-20"},
                                      {"Acceleration", "0"}});
            m_xml.Leaf("AlphaSequence", {{"Index", "1"}, {"Alpha", "0"}});
            // Closes the emitter, then the engine around it.
            m_xml.Close();
            m_xml.Close();
        } else if (kind == "movie") {
            const std::string file = Option(fx.options, "file");
            if (file.empty()) {
                Error(fx.where, "fx " + fx.name + ": a movie needs file=");
                return;
            }
            m_xml.Leaf("Movie", {{"ID", fx.name}, {"Src", "\\Data\\Movies\\" + file}, {"x", x}, {"y", y},
                                 {"FrameRate", "40"}, {"Running", "false"}, {"Preload", "false"}});
        } else if (kind != "runtime") {
            Error(fx.where, "fx " + fx.name + ": unknown kind " + kind +
                                " (sprite, effect, particles, movie or runtime)");
        }
    }

    // The pictures, texts, points and rectangles a puzzle of the scene asks its layer for by id.
    void WriteConstant(const StoryDirective& directive)
    {
        // Each branch checks its word count before it reads a word. A statement that fails is
        // reported and writes no element.
        const auto& words = directive.words;
        if (directive.keyword == "string") {
            if (words.size() != 2)
                return Error(directive.where, "expected: string NAME \"TEXT\"");
            // \n in the story's text breaks the line.
            std::string text;
            for (size_t i = 0; i < words[1].size(); ++i) {
                // The backslash and the n are two characters in the text; the extra step of i
                // skips the second, so a\nb becomes three characters. A lone backslash at the end
                // is copied as it is.
                if (words[1].compare(i, 2, "\\n") == 0) {
                    text += '\n';
                    ++i;
                } else {
                    text += words[1][i];
                }
            }
            m_xml.Leaf("String", {{"ID", words[0]}, {"Display", text}});
        } else if (directive.keyword == "strings") {
            if (words.size() < 2)
                return Error(directive.where, "expected: strings NAME \"TEXT\"...");
            m_xml.Open("StringArray", {{"ID", words[0]}});
            // Word 0 is the array's name, so the texts start at word 1.
            for (size_t i = 1; i < words.size(); ++i)
                m_xml.Leaf("StringItem", {{"Display", words[i]}});
            m_xml.Close();
        } else if (directive.keyword == "point") {
            if (words.size() != 3)
                return Error(directive.where, "expected: point NAME X Y");
            m_xml.Leaf("Constant", {{"ID", words[0]}, {"Type", "POINT"}, {"x", words[1]}, {"y", words[2]}});
        } else if (directive.keyword == "rect") {
            if (words.size() != 5)
                return Error(directive.where, "expected: rect NAME LEFT TOP RIGHT BOTTOM");
            // The last two words are the right and bottom edges, not a width and height.
            m_xml.Leaf("Constant", {{"ID", words[0]},
                                    {"Type", "RECT"},
                                    {"Left", words[1]},
                                    {"Top", words[2]},
                                    {"Right", words[3]},
                                    {"Bottom", words[4]}});
        } else if (directive.keyword == "picture") {
            StoryPicture picture;
            // The order of the tests matters: the word count guards words[1], and the sizes are
            // compared only after both were read. "320x240" gives 320 and 240; each side must lie
            // between 1 and 4096.
            if (words.size() != 2 || std::sscanf(words[1].c_str(), "%dx%d", &picture.width, &picture.height) != 2 ||
                picture.width < 1 || picture.height < 1 || picture.width > 4096 || picture.height > 4096)
                return Error(directive.where, "expected: picture NAME WIDTHxHEIGHT [look=LOOK] [label=TEXT]");
            picture.id = words[0];
            // The file name must match the Src written below, which names the same picture within
            // the layer's Path.
            picture.path = "Resources/Data/Adventures/Art/" + m_scene.code + "/" + words[0] + ".png";
            picture.look = Option(directive.options, "look");
            if (picture.look.empty())
                picture.look = "object";
            picture.label = Option(directive.options, "label");
            picture.type = "png";
            m_output.AddPicture(picture);
            m_xml.Leaf("Image", {{"ID", words[0]}, {"Src", words[0] + ".png"}});
        }
    }

    const StoryScene& m_scene;
    StoryOutput& m_output;
    std::vector<std::string>& m_errors;
    XmlWriter m_xml;
};

} // namespace

void SceneLayerWriter::Write(const StoryModel& model, StoryOutput& output, std::vector<std::string>& errors)
{
    for (const StoryScene& scene : model.scenes) {
        if (scene.IsStoryWide() || scene.objects.empty())
            continue;
        const int index = GetSceneIndex(scene.code.c_str());
        // Only indexes from kHogSceneCount up to, but not including, kSceneCount get a file here;
        // a negative index is skipped as well.
        if (index < kHogSceneCount || index >= kSceneCount)
            continue;
        // A new object for each scene starts with empty XML, so nothing carries over from the
        // scene before.
        SceneLayerFile(scene, output, errors).Write();
    }
}

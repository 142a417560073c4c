/*
 * Turns hub and section directives, which may stand in any scene, into one map document and a
 * second one of names. Directives are first sorted into two lists, then each hub is written with
 * the sections that share its prefix nested inside it. Problems are added to the error list and
 * the work goes on, so one run reports as many as it can; both documents are added to the output
 * even then.
 */
#include "tools/story_compiler/AdventureMapWriter.h"

#include "game/content/CXMLAdventureMap.h"
#include "game/content/SceneCodes.h"
#include "tools/story_compiler/StoryVerbs.h"
#include "tools/story_compiler/XmlWriter.h"

#include <strings.h>

namespace {

// The size serves both the anchor positions and the picture entry, so the two stay in step.
constexpr int kHubWidth = 180;
constexpr int kHubHeight = 140;

// Parses the prefix and turns the result back into its code; only a prefix that survives this
// round trip, letter case aside, is accepted.
bool IsCode(const std::string& prefix)
{
    return strcasecmp(GetHubPrefixCode(ParseHubPrefix(prefix.c_str())), prefix.c_str()) == 0;
}

} // namespace

void AdventureMapWriter::Write(const StoryModel& model, StoryOutput& output, std::vector<std::string>& errors)
{
    const auto error = [&](const StoryDirective& d, const std::string& what) {
        errors.push_back(d.where.Text() + ": " + what);
    };
    const auto isCondition = [&](const std::string& name) {
        for (const StoryCondition& c : model.conditions)
            if (c.name == name)
                return true;
        return false;
    };
    // These point into the model's own directives, so they hold only as long as the model is left
    // unchanged, which the const reference ensures here.
    std::vector<const StoryDirective*> hubs, sections;
    for (const StoryScene& scene : model.scenes)
        for (const StoryDirective& d : scene.directives) {
            if (d.keyword == "hub")
                hubs.push_back(&d);
            else if (d.keyword == "section")
                sections.push_back(&d);
        }

    XmlWriter xml(kGeneratedNote);
    xml.Open("AdventureMap");
    for (const StoryDirective* hub : hubs) {
        const auto& w = hub->words;
        // The number check has to come before the std::stoi calls below. A hub that fails it is
        // skipped whole, with its sections and picture.
        if (w.size() != 4 || !IsStoryInteger(w[2]) || !IsStoryInteger(w[3])) {
            error(*hub, "expected: hub PREFIX \"Name\" X Y unlock=COND [labels=COND]");
            continue;
        }
        const std::string& prefix = w[0];
        // Unlike a malformed statement, an unknown code or condition is only reported, and the hub
        // is still written.
        if (!IsCode(prefix))
            error(*hub, prefix + " is none of the hub codes");
        const auto unlock = hub->options.find("unlock");
        const auto labels = hub->options.find("labels");
        // A missing unlock= becomes an empty name, which the check below reports with its own
        // wording; a missing labels= falls back to the default, which must exist as a condition
        // too.
        const std::string unlockId = unlock == hub->options.end() ? "" : unlock->second;
        const std::string labelsId = labels == hub->options.end() ? "COND_MAP_LABELS" : labels->second;
        for (const std::string& cond : {unlockId, labelsId})
            if (!isCondition(cond))
                error(*hub, "no cond named " + (cond.empty() ? std::string("(unlock= missing)") : cond));
        const int x = std::stoi(w[2]), y = std::stoi(w[3]);
        // For a hub at 100, 200 the centre is 190, 270, the button's anchor is at 190, 350 and the
        // title's at 190, 186.
        const int cx = x + kHubWidth / 2, cy = y + kHubHeight / 2;
        const std::string image = "IMG_MAP_HUB_" + prefix;
        xml.Open("Hub", {{"Prefix", prefix},
                         {"x", w[2]},
                         {"y", w[3]},
                         {"IconX", std::to_string(cx)},
                         {"IconY", std::to_string(cy)},
                         {"ButtonX", std::to_string(cx)},
                         {"ButtonY", std::to_string(y + kHubHeight + 10)},
                         {"TitleX", std::to_string(cx)},
                         {"TitleY", std::to_string(y - 14)},
                         {"ImageID", image},
                         {"BlueprintGroupID", "GRP_MAP_BP_" + prefix},
                         {"BlueprintLabelsGroupID", "GRP_MAP_BPL_" + prefix},
                         {"BlueprintConditionID", labelsId},
                         {"UnlockedConditionID", unlockId}});
        bool hasScene = false;
        // Each hub goes through the whole list, so its sections keep the order of the model
        // wherever they were declared. The prefix must match exactly here, letter case included.
        for (const StoryDirective* section : sections) {
            const auto& s = section->words;
            if (s.empty() || s[0] != prefix)
                continue;
            // Four words is the least: prefix, two coordinates and one scene code.
            if (s.size() < 4 || !IsStoryInteger(s[1]) || !IsStoryInteger(s[2])) {
                error(*section, "expected: section PREFIX X Y CODE...");
                continue;
            }
            xml.Open("Section", {{"IconX", s[1]}, {"IconY", s[2]}});
            for (size_t i = 3; i < s.size(); ++i) {
                if (GetSceneIndex(s[i].c_str()) == kNoSceneIndex)
                    error(*section, s[i] + " is no scene code");
                xml.Leaf("Scene", {{"ID", s[i]}});
                // Set even for a code just reported as unknown, so that mistake does not also
                // raise the complaint about a hub without scenes.
                hasScene = true;
            }
            xml.Close();
        }
        if (!hasScene)
            error(*hub, "hub " + prefix + " has no section with a scene");
        xml.Close();
        output.AddPicture({image, "Resources/Data/Map/Hub" + prefix + ".png", kHubWidth, kHubHeight, "frame", w[1],
                           "png"});
    }
    // Catches sections the hub loop never picked up, including one with no words. Hubs rejected
    // above still count by their first word, so a malformed hub does not make its sections look
    // orphaned as well.
    for (const StoryDirective* section : sections) {
        bool found = false;
        for (const StoryDirective* hub : hubs)
            found = found || (!section->words.empty() && !hub->words.empty() && hub->words[0] == section->words[0]);
        if (!found)
            error(*section, "a section of no hub");
    }
    output.Add(kPath, xml.Text());
    WriteNames(model, hubs, output);
}

void AdventureMapWriter::WriteNames(const StoryModel& model, const std::vector<const StoryDirective*>& hubs,
                                    StoryOutput& output)
{
    XmlWriter xml(kGeneratedNote);
    xml.Open("Layer");
    xml.Open("StringMap", {{"ID", "STRING_ADVENTURE_MAP_LOCATIONS"}});
    // Needs only the prefix and the name, so a hub whose coordinates were rejected still gets its
    // entry here.
    for (const StoryDirective* hub : hubs)
        if (hub->words.size() >= 2)
            xml.Leaf("StringMapItem", {{"ID", hub->words[0]}, {"Display", hub->words[1]}});
    xml.Close();
    xml.Open("StringMap", {{"ID", "STRING_MAP_ADVENTURE_NAMES"}});
    // Scenes without a title are left out rather than given an empty name.
    for (const StoryScene& scene : model.scenes)
        if (!scene.IsStoryWide() && !scene.title.empty())
            xml.Leaf("StringMapItem", {{"ID", scene.code}, {"Display", scene.title}});
    xml.Close();
    output.Add(kNamesPath, xml.Text());
}

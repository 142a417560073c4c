/*
 * Builds the journal's XML from two fixed tables of suffixes and from what the story's commands
 * reveal about them. CollectTaken first searches the bodies of scene events and functions, filling
 * a map from item id to the flag set beside its acquisition. Write then walks the postcards and
 * the brochures in table order, taking the place's name from PlaceName and a condition from the
 * map. The map must be complete before the first row is written, since an item may be handed out
 * in any scene or function. Brochures also add their photograph to the art manifest.
 */
#include "tools/story_compiler/JournalDataWriter.h"

#include "tools/story_compiler/XmlWriter.h"

#include <map>

namespace {

// The journal's entries in the order of its pages.
const char* const kPostcards[] = {"BM", "OS", "HP", "AB", "SJ", "TS", "LM", "WA",
                                  "PA", "SP", "PC", "CG", "SY", "GT", "TB"};
// A suffix with a digit is one of several brochures for a place: BP1 and BP2 share the name found
// for BP, but keep separate ids and pictures.
const char* const kBrochures[] = {"OS", "HP", "AB", "BP1", "BP2", "SJ", "TS", "LM", "WA",
                                  "PA", "SP", "PC", "CG", "SY", "GT", "TB", "TL1", "TL2"};

// What each place's brochure photograph shows (below demo/art); a place without one is its
// countryside.
std::string PhotoOf(const std::string& suffix)
{
    // Keyed by the full suffix, so BP1 and BP2 each need a row even though they show the same
    // drawing.
    static const std::pair<const char*, const char*> kPhotos[] = {
        {"OS", "plants/fall_coloured_tree_geral_01"},
        {"AB", "buildings/school_country__abiclipa_01"},
        {"BP1", "buildings/ch_teau-fort_01"},
        {"BP2", "buildings/ch_teau-fort_01"},
        {"SJ", "buildings/homes/lighthouse_matthew_gates_"},
        {"TS", "buildings/homes/house_gabrielle_nowicki_"},
        {"WA", "transportation/boating/boat_jarno_vasamaa_"},
        {"PA", "buildings/homes/home3"},
        {"PC", "transportation/boating/boat_jarno_vasamaa_"},
        {"CG", "plants/trees/tree_01"},
        {"SY", "transportation/boating/boat_jarno_vasamaa_"},
        {"GT", "buildings/ch_teau-fort_01"},
        {"TB", "buildings/homes/home12"},
        {"TL1", "buildings/homes/home12"},
        {"TL2", "buildings/homes/lighthouse_matthew_gates_"}};
    for (const auto& [place, drawing] : kPhotos)
        if (suffix == place)
            return std::string("openclipart/") + drawing + ".svg";
    return "";
}

bool EndsWith(const std::string& s, const std::string& end)
{
    // The size test must come first: the sizes are unsigned, so a shorter string would make the
    // subtraction wrap round.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Per journal item, the flag that its acquisition sets TRUE beside it.
void CollectTaken(const std::vector<StoryCommand>& body, std::map<std::string, std::string>& taken)
{
    // The flag is found in a pass of its own, so it may be set before or after the acquisition.
    // With several _TAKEN flags in one body the last one counts.
    std::string flag;
    for (const StoryCommand& command : body)
        if (command.kind == StoryCommand::TRANSITION && command.state == "TRUE" && EndsWith(command.target, "_TAKEN"))
            flag = command.target;
    for (const StoryCommand& command : body) {
        if (command.kind == StoryCommand::ACTION &&
            (command.actionType == "ACQUIRE_POSTCARD" || command.actionType == "ACQUIRE_BROCHURE") && !flag.empty())
            if (const std::string item = command.Attribute("ItemID"); !item.empty())
                taken[item] = flag;
        // A case's body starts without a flag: one set in the enclosing body does not carry over
        // to acquisitions inside the case.
        for (const StoryCase& c : command.cases)
            CollectTaken(c.body, taken);
    }
}

// The hub's name from the map's hub statements, or the code.
std::string PlaceName(const StoryModel& model, const std::string& suffix)
{
    // TL1 and TL2 both become TL here; the first hub statement with that code gives the name.
    const std::string hub = suffix.substr(0, 2);
    for (const StoryScene& scene : model.scenes)
        for (const StoryDirective& d : scene.directives)
            if (d.keyword == "hub" && d.words.size() >= 2 && d.words[0] == hub)
                return d.words[1];
    return hub;
}

} // namespace

void JournalDataWriter::Write(const StoryModel& model, StoryOutput& output, std::vector<std::string>&)
{
    std::map<std::string, std::string> taken;
    for (const StoryScene& scene : model.scenes)
        for (const StoryEvent& event : scene.events)
            CollectTaken(event.body, taken);
    // Functions come last, so a flag found in one replaces a scene's flag for the same item.
    for (const StoryFunction& function : model.functions)
        CollectTaken(function.body, taken);
    const auto addCondition = [&](XmlAttributes& attributes, const std::string& id) {
        if (auto it = taken.find(id); it != taken.end())
            attributes.emplace_back("Condition", it->second + " == TRUE");
    };

    XmlWriter xml(kGeneratedNote);
    xml.Open("JournalData");
    int row = 0;
    for (const char* suffix : kPostcards) {
        const std::string id = std::string("POSTCARD_") + suffix;
        XmlAttributes attributes{{"ID", id},
                                 {"Background", std::to_string(row % 3 + 1)},
                                 {"Stamp", std::to_string((row + 1) % 3 + 1)},
                                 {"Display", "Greetings from " + PlaceName(model, suffix) + "!"}};
        addCondition(attributes, id);
        xml.Leaf("Postcard", attributes);
        ++row;
    }
    row = 0;
    for (const char* suffix : kBrochures) {
        const std::string id = std::string("BROCHURE_") + suffix;
        const std::string photo = std::string("IMG_BROCHURE_") + suffix;
        const std::string place = PlaceName(model, suffix);
        XmlAttributes attributes{{"ID", id},
                                 {"Background", std::to_string(row % 3 + 1)},
                                 {"Display", "A visitor's guide to " + place + "."},
                                 {"ImageID", photo}};
        addCondition(attributes, id);
        xml.Leaf("Brochure", attributes);
        // The picture's id is the brochure's ImageID, so the two must stay the same string.
        output.AddPicture({photo, std::string("Resources/Data/Journal/Brochure") + suffix + ".png", 200, 150, "paper-photo",
                           PhotoOf(suffix), "png"});
        ++row;
    }
    xml.Open("Conditions");
    // rfind from position 0 matches only at the start, so this tests for the prefix.
    for (const StoryCondition& condition : model.conditions)
        if (condition.name.rfind("COND_JOURNAL_", 0) == 0)
            xml.Leaf("Item", {{"ID", condition.name}, {"Condition", condition.condition}});
    xml.Close();
    output.Add(kPath, xml.Text());
}

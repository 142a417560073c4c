/*
 * Finds generated files and pictures by linear search, and lists the pictures as text, one line
 * each.
 */
#include "tools/story_compiler/StoryWriter.h"

#include <strings.h>

const std::string* StoryOutput::Find(const std::string& path) const
{
    // Case is ignored, so "A.xml" finds "a.XML"; the first match wins, and the pointer refers into
    // files itself.
    for (const auto& [name, text] : files)
        if (strcasecmp(name.c_str(), path.c_str()) == 0)
            return &text;
    return nullptr;
}

const StoryPicture* StoryOutput::FindPicture(const std::string& id) const
{
    for (const StoryPicture& picture : pictures)
        if (picture.id == id)
            return &picture;
    return nullptr;
}

std::string StoryOutput::ArtManifest() const
{
    std::string text = std::string("# ") + kGeneratedNote + "\n# ID PATH SIZE LOOK \"LABEL\" TYPE\n";
    // A picture 64 wide and 32 high gets the size field 64x32.
    for (const StoryPicture& p : pictures)
        text += p.id + " " + p.path + " " + std::to_string(p.width) + "x" + std::to_string(p.height) + " " + p.look +
                " \"" + p.label + "\" " + p.type + "\n";
    return text;
}

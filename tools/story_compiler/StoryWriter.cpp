#include "tools/story_compiler/StoryWriter.h"

#include <strings.h>

const std::string* StoryOutput::Find(const std::string& path) const
{
    for (const auto& [name, text] : files)
        if (strcasecmp(name.c_str(), path.c_str()) == 0)
            return &text;
    return nullptr;
}

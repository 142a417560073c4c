/*
 * Writes the goals as nested XML, a goal holding its questions and a question its answers. The
 * three levels share TextAndCondition for their common attributes, and Write adds the finished
 * text to the output.
 */
#include "tools/story_compiler/GoalsWriter.h"

#include "tools/story_compiler/XmlWriter.h"

namespace {

XmlAttributes TextAndCondition(const std::string& text, const std::string& condition)
{
    XmlAttributes attributes{{"Display", text}};
    if (!condition.empty())
        attributes.emplace_back("Condition", condition);
    return attributes;
}

} // namespace

void GoalsWriter::Write(const StoryModel& model, StoryOutput& output, std::vector<std::string>&)
{
    XmlWriter xml(kGeneratedNote);
    xml.Open("Goals");
    for (const StoryGoal& goal : model.goals) {
        XmlAttributes attributes = TextAndCondition(goal.text, goal.condition);
        // Just the exception is written: a goal that is announced carries no DisplayWhenActivated
        // attribute.
        if (!goal.announce)
            attributes.emplace_back("DisplayWhenActivated", "false");
        xml.Open("Goal", attributes);
        for (const StoryQuestion& question : goal.questions) {
            xml.Open("Question", TextAndCondition(question.text, question.condition));
            for (const StoryAnswer& answer : question.answers)
                xml.Leaf("Answer", TextAndCondition(answer.text, answer.condition));
            xml.Close();
        }
        xml.Close();
    }
    output.Add(kPath, xml.Text());
}

#pragma once
// The goals screen's layer ("Data\GoalLayer.xml"): the goals of "Data\Goals.xml" that are
// available now, in file order, each followed by its available questions; a click on a question
// opens its answer (the effect ANI_GOAL_ANSWER) below it, a click on the open one closes it. The
// list is worked out once, when the layer is created. Texts are word-wrapped in lines of 30
// pixels from y 95 into the width left of the scroll bar ID_GOAL_SCROLLBAR, which moves the list
// a line at a time within the bar's height; only rows inside that band take clicks.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/base/QGGeometry.h"
#include "engine/layers/CQGLayer.h"

class CQGAnimationEffect;
class CQGImageText;
class CQGScrollBarLayer;
class CXMLGoals;
struct CAnswerData;
struct CGoalData;
struct CQuestionData;

class CGoalLayer : public CQGLayer {
public:
    static constexpr int kLineHeight = 30;
    static constexpr int kListTop = 95;

    struct ListedGoal {
        const CGoalData* goal;
        std::vector<const CQuestionData*> questions; // the available ones, in order
    };
    struct Row {
        QGRect rect; // already cut to the list's band
        const CQuestionData* question;
    };

    explicit CGoalLayer(const char* layerFile) : CQGLayer(layerFile) {}

    void OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t parameter) override;
    void Draw() override;
    void OnActivate() override;
    void OnCreate() override;
    bool OnLButtonDown(unsigned flags, int x, int y) override;
    void OnMouseMove(unsigned flags, int x, int y) override;

    // The available goals and questions of the goals on the live game state, every answer
    // closed; OnCreate lists the content's goals so.
    void BuildList(const CXMLGoals& goals);
    // The question's answer to show: its first without a condition or with one that holds.
    const CAnswerData* GetShownAnswer(const CQuestionData* question) const;
    // The whole list in lines of 30 pixels, the open answer included.
    int CountLines();
    // The scroll bar's range: the list's lines, less what the band shows beyond the bar's page,
    // so the last position brings the list's last line into view.
    void UpdateScrollRange();
    // The row holding the layer point, or null.
    const Row* RowAt(int x, int y) const;

    CXMLGoals* m_goals = nullptr; // the content cache's
    CQGImageText* m_goalFont = nullptr;
    CQGImageText* m_questionFont = nullptr;
    CQGScrollBarLayer* m_scrollBar = nullptr; // a child
    std::vector<ListedGoal> m_list;
    std::map<const CQuestionData*, const CAnswerData*> m_shownAnswers;
    const CQuestionData* m_expanded = nullptr;
    std::vector<Row> m_rows;
    CQGAnimationEffect* m_answerEffect = nullptr; // in this layer's processors
    QGRect m_listClip{0, 0, 1024, 768};
    int m_textWidth = 1024;
    int m_scrollPosition = 0;

private:
    // Lines of the wrapped text; drawn at (x, y) unless measuring.
    int WrappedLines(CQGImageText* font, int x, int y, const char* text, int width, bool draw);
    int AnswerLines() const;
    void UpdateCursor(int x, int y);
};

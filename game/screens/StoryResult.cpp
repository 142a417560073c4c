/*
 * Works out the journal percentage of the current profile and passes it, with the play clock, to
 * the high scores.
 */
#include "game/screens/StoryResult.h"

#include "game/content/CHighScoreData.h"
#include "game/content/CUserData.h"
#include "game/content/CXMLJournalData.h"
#include "game/content/GameContent.h"
#include "game/content/PlayClock.h"

int32_t GetJournalPercent()
{
    const CUserData* user = GetUserData();
    const CXMLJournalData* journal = GetGameContent<CXMLJournalData>(kJournalDataPath);
    if (!user || !journal)
        return 0;
    return journal->GetCompletionPercent(user->GetConditionContext());
}

void RecordStoryResult()
{
    CUserData* user = GetUserData();
    CHighScoreData* scores = GetHighScores();
    // The percentage is worked out at this moment; without journal data it is 0 and the result is
    // still handed over.
    if (user && scores)
        scores->AddStoryResult(*user, GetJournalPercent(), GetPlayClock());
}

/*
 * Passes notifications on to an optional receiver; with none set, they end here.
 */
#include "game/screens/adventure/CGameTopLayer.h"

void CGameTopLayer::OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t parameter)
{
    if (m_receiver)
        m_receiver->OnNotify(senderId, event, arg1, arg2, parameter);
}

// A copy of the state of play, kept and put back byte for byte.
#include "PlaySnapshot.h"

#include <cstring>
#include "game/Brumfeld.h"
#include "shared/Globals.h"
#include "world/Actor.h"

// Save copies the player, actors, emitters, random generator and game globals into the snapshot,
// and Restore writes them back over the live ones. Restore needs an earlier Save, and being const
// it can put the same moment back many times. It frees the manager's actors and allocates new
// ones, so an Actor pointer taken before a Restore must not be used after it.
void PlaySnapshot::Save()
{
    std::memcpy(m_player, static_cast<void*>(&Player::I), sizeof(Player));
    m_lastRunRight = lastRunRight;
    m_actors.clear();
    for (Actor* a : EnemyManager::I.actors) {
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(a);
        // The size goes by the actor's kind, since sizeof(Actor) would cut off fields that a
        // larger kind adds.
        m_actors.emplace_back(bytes, bytes + ActorSizeOfKind(a->iType));
    }
    std::memcpy(m_emitters, EnemyManager::I.emitters, sizeof m_emitters);
    m_random = SaveRandom();
    m_gameState = iGameState, m_nextState = iNextState, m_fadeOut = iFadeOut, m_fadeIn = iFadeIn;
    m_level = iLevel, m_showCheck = iShowCheck, m_showScreen = iShowScreen,
    m_showScreenTimer = iShowScreenTimer;
    m_extraTimer = iExtraTimer, m_hiScore = iHiScore, m_checkPoint = iCheckPoint;
    m_pause = bPause, m_changeLevel = bChangeLevel, m_camera = tempX;
}

void PlaySnapshot::Restore() const
{
    std::memcpy(static_cast<void*>(&Player::I), m_player, sizeof(Player));
    lastRunRight = m_lastRunRight;
    // The copies are raw bytes of the same classes; nothing they hold is owned elsewhere.
    for (Actor* a : EnemyManager::I.actors)
        ::operator delete(static_cast<void*>(a));
    EnemyManager::I.actors.clear();
    for (const std::vector<unsigned char>& bytes : m_actors) {
        // Storage from plain operator new matches the operator delete above, so the next Restore
        // can free these actors the same way.
        void* memory = ::operator new(bytes.size());
        std::memcpy(memory, bytes.data(), bytes.size());
        EnemyManager::I.actors.push_back(static_cast<Actor*>(memory));
    }
    std::memcpy(EnemyManager::I.emitters, m_emitters, sizeof m_emitters);
    RestoreRandom(m_random);
    iGameState = m_gameState, iNextState = m_nextState, iFadeOut = m_fadeOut, iFadeIn = m_fadeIn;
    iLevel = m_level, iShowCheck = m_showCheck, iShowScreen = m_showScreen,
    iShowScreenTimer = m_showScreenTimer;
    iExtraTimer = m_extraTimer, iHiScore = m_hiScore, iCheckPoint = m_checkPoint;
    bPause = m_pause, bChangeLevel = m_changeLevel, tempX = m_camera;
}

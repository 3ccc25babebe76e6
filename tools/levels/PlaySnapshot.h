// A copy of everything an update step of play reads or writes, so that the run finder can try keys and take
// them back: the player, the enemy manager's actors and emitters, the game-state globals and rand().
#pragma once

#include <vector>
#include "RunRandom.h"
#include "enemies/EnemyManager.h"
#include "world/Player.h"

class PlaySnapshot {
  public:
    void Save();
    void Restore() const;

  private:
    alignas(Player) unsigned char m_player[sizeof(Player)];
    bool m_lastRunRight = false;
    std::vector<std::vector<unsigned char>> m_actors; // each actor's bytes, in the manager's order
    decltype(EnemyManager::emitters) m_emitters;
    RandomState m_random;
    int m_gameState = 0, m_nextState = 0, m_fadeOut = 0, m_fadeIn = 0, m_level = 0, m_showCheck = 0;
    int m_showScreen = 0, m_showScreenTimer = 0, m_extraTimer = 0, m_hiScore = 0, m_checkPoint = 0;
    bool m_pause = false, m_changeLevel = false;
    float m_camera = 0.0f;
};

#include "core/game_manager.h"

namespace bw {

GameManager& GameManager::Instance() {
    // Made on first use, for the life of the process.
    static GameManager* instance = new GameManager();
    return *instance;
}

}  // namespace bw

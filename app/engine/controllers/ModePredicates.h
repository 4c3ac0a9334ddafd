#pragma once
// Which of the screen, audio and key workers run, decided after every mode change.
//
// Each predicate tests mode attributes: while linked only the linked group's (no
// group: false), otherwise every connected product's, stopping at the first that
// qualifies. The device thread and the process watch are never paused here.
//
//   isSyncMode   SYNC, MOVIE or GAME                       screen worker (+ the area list)
//   isMusicMode  MUSIC, or SYNC/MOVIE/GAME with music sync audio worker
//   isGameMode   GAME                                      key worker

#include "engine/EngineServices.h"

namespace luxa::engine {

bool qualifiesForScreen(const model::ModeAttribute& attribute);
bool qualifiesForMusic(const model::ModeAttribute& attribute);
bool qualifiesForGame(const model::ModeAttribute& attribute);

// Resumes the screen worker and at once posts it the areas of all four layouts;
// or pauses it.
void isSyncMode(EngineServices& services);
void isMusicMode(EngineServices& services);
void isGameMode(EngineServices& services);

}  // namespace luxa::engine

// The soak's random player: what a person might do next in the mode the game is in, and what they
// answer when a window opens. Seeded, so a run is the same run again.
#pragma once
#include <random>

#include "tests/soak/session.h"

class RandomPlayer {
 public:
  explicit RandomPlayer(std::uint64_t seed) : m_rng(seed) {}

  SoakAction Next(SoakSession& session);
  SoakAnswer Answer(const ModalRecord& shown, const SoakAction& action, const SoakSession& session);

 private:
  SoakAnswer Decide(const ModalRecord& shown, const SoakAction& action, const SoakSession& session);
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
  bool Chance(int percent) { return Below(100) < percent; }
  std::mt19937_64 m_rng;
};

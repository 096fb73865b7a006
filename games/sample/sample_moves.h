// The sample game's moves and its messages on the game connection. The game server's rules
// (the test bed's rules/sample.py) speak the same messages:
//
//   server -> client "sampleStart"  [rounds, game number, player's name, table's name]
//   client -> server "sampleMove"   [round, move]          (move: 0 rock, 1 paper, 2 scissors)
//   server -> client "sampleResult" [round, player's move, table's move, outcome, player's score,
//                                    table's score]         (outcome: 1 won, 0 drawn, -1 lost)
//   server -> client "sampleOver"   [player's score, table's score]
#pragma once

namespace sample {

constexpr int kMoves = 3;
constexpr int kMaxRounds = 99;

// The names of the moves, in the order of their numbers.
inline const char* MoveName(int move) {
  static const char* const kNames[kMoves] = {"石头", "布", "剪刀"};
  return move >= 0 && move < kMoves ? kNames[move] : "?";
}

}  // namespace sample

// A library in a game's place that exports no CreateGameClient.
extern "C" int NotAGameClient() { return 1; }

"""The match hall's servers: the game server ("游戏连接") and the field server ("场连接")."""

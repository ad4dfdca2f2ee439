// Placeholder entry until the shell stands.
int qevMain() { return 0; }

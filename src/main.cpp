// The program's entry: hands over to the shell.
int qevMain();

int main() { return qevMain(); }

#pragma once
// Creates the program's application object; called once by the shell's
// start. Null when the page resource files cannot be read: the start then
// fails (the reason is in the log).
class TApplication;

TApplication* createApplication(int argc, char** argv);

#pragma once
// Creates the program's application object; called once by the shell's start.
class TApplication;

TApplication* createApplication(int argc, char** argv);

#pragma once
// F5: the sysop leaves for the command interpreter named by COMSPEC and comes back to the
// door; both moves are logged. Without a program to run it returns at once.
void dos_shell();

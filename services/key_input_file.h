#pragma once
// Alt-I: keys from a text file, as if the sysop typed them; pressed again while a file is
// being fed, it stops the file. The file's name is taken from the local keyboard only.
void key_input_file();

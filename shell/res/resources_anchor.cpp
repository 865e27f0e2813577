// Gives the picture resources a library to live in.

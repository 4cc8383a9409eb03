// The leak checker's settings for these tests: the session-bus library that SDL's video start
// loads keeps a buffer for the life of the process, which is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

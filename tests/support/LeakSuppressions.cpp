// Fontconfig keeps its font caches for the life of the process; the generator's labels and glyphs load them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

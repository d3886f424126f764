// What LeakSanitizer leaves out of its report when the unit tests run in the sanitized build
// (scripts/fuzz --unit): the embedded interpreter is never shut down, so what it holds at exit
// is its own, not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libpython3.11.so\n"; }

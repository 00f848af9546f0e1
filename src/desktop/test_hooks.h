// Test builds only: ways for the end-to-end tests to answer what a person
// would answer on screen. Nothing of this exists in the shipped program.
#pragma once

#ifdef ZUVO_TEST_BUILD

#include <webkit2/webkit2.h>

namespace zuvo::desktop::test_hooks {

// With ZUVO_TEST_PRINT_TO set to a folder, prints the operation without a
// dialog to the PDF file print-N.pdf there (N counting prints from 1) and
// answers true; otherwise answers false.
bool print_to_file(WebKitPrintOperation* operation);

// With ZUVO_TEST_TIMELINE set, writes "startup-step NAME EPOCH-MS" to standard
// error: the benchmark lays the host's start-up steps beside the page's timings.
void startup_step(const char* name);

}  // namespace zuvo::desktop::test_hooks

#define ZUVO_STARTUP_STEP(name) ::zuvo::desktop::test_hooks::startup_step(name)
#else
#define ZUVO_STARTUP_STEP(name) ((void)0)
#endif

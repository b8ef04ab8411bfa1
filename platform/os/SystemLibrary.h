#pragma once

#include "PluginLibrary.h"

#include <initializer_list>

// A system library loaded with its first use rather than linked into the program, which would map
// and relocate it at every start. Callers keep its functions in a table of their own, made once
// (see SodiumLibrary), and fill it with load().
namespace SystemLibrary {

// Loads lib<name>.so.<soVersion> (the soname built against), kept for the run, and fills every
// entry (pluginEntry of PluginLibrary.h). False, with a log line that starts with what, when the
// library or one of the functions is missing; the entries are then left alone.
bool load(const char *what, const char *name, int soVersion, std::initializer_list<PluginLibrary::Entry> entries);

} // namespace SystemLibrary

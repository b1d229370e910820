#pragma once

/** Keeping the plug-in module in memory once it has threads of its own. */
namespace ModulePin
{
/** Any thread. Keeps the module that holds this code loaded until the process ends: a host's
    later unload of it (dlclose, FreeLibrary) then leaves its code in place for the threads still
    running in it. False when there is no module to keep, as in a program built with the
    plug-in's code linked in, or when the system refuses. */
bool keepLoadedForTheProcess();
} // namespace ModulePin

#include "announcements/ModulePin.h"

#include <juce_core/juce_core.h>

#if JUCE_WINDOWS
    #include <windows.h>
#elif JUCE_LINUX || JUCE_BSD
    #include <dlfcn.h>
#endif

namespace
{
/** An address inside this module. */
void anchor() {}
} // namespace

bool ModulePin::keepLoadedForTheProcess()
{
#if JUCE_WINDOWS
    HMODULE module = nullptr;
    return GetModuleHandleExW (GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                               reinterpret_cast<LPCWSTR> (&anchor),
                               &module)
           != 0;
#elif JUCE_LINUX || JUCE_BSD
    Dl_info info {};

    if (dladdr (reinterpret_cast<void*> (&anchor), &info) == 0 || info.dli_fname == nullptr)
        return false;

    // NOLOAD only finds the module already mapped; NODELETE keeps it mapped past its last
    // dlclose. The handle is never closed.
    return dlopen (info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
#else
    return false;
#endif
}

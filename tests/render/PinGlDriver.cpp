// Keeps Mesa's EGL and software GL driver loaded for the whole test process.
//
// Mesa keeps per-process state that it never frees; once SDL unloads the driver at shutdown, that state
// reads as leaked and LeakSanitizer (asan preset) fails every drawing test. Loaded with RTLD_NODELETE the
// state stays reachable, so only our own leaks are reported. Nothing happens where the files are absent.
#include <dlfcn.h>

#include <initializer_list>

namespace
{

struct PinGlDriver
{
    PinGlDriver()
    {
        for (const char* library : {"libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        {
            dlopen(library, RTLD_NOW | RTLD_NODELETE | RTLD_LOCAL);
        }
    }
};

const PinGlDriver gPin;

} // namespace

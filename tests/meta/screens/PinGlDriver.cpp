// Keeps Mesa's driver loaded for the whole test process (see tests/render/PinGlDriver.cpp).
#include "../../render/PinGlDriver.cpp"

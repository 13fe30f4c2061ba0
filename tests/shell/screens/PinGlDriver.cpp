// The screenshot tests draw through Mesa; keep its driver loaded for the whole process (see the file).
#include "tests/render/PinGlDriver.cpp"

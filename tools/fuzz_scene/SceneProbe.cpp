// scene_probe FILE...: loads each file as a scene and prints one line per file:
//     FILE: scene, N objects, E skipped entries
//     FILE: error: why it is not a scene
// A crash, a hang or any other last line is a fault of the loader.
#include "SceneTarget.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: scene_probe FILE...\n";
        return 2;
    }
    for (int i = 1; i < argc; ++i)
    {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in)
        {
            std::cout << argv[i] << ": error: cannot be read" << std::endl;
            continue;
        }
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const scenefuzz::Outcome outcome = scenefuzz::LoadOne(text);
        if (outcome.document)
            std::cout << argv[i] << ": scene, " << outcome.objects << " objects, " << outcome.errors
                      << " skipped entries" << std::endl;
        else
            std::cout << argv[i] << ": error: " << outcome.error << std::endl;
    }
    return 0;
}

// sound_levels: renders every clip of a sound bank folder, measures it and writes the folder's
// LEVELS.md. Exit status 0 when every clip keeps to the limits, 1 when one does not (the table
// is written all the same, naming what is wrong), 2 when the bank does not load.
//
//     build/tools/sound_levels [FOLDER]     (default: the source tree's assets/sounds)
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "audio/levels.h"
#include "audio/sound_bank.h"

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && std::string(argv[1]).starts_with("-"))) {
        std::cerr << "usage: sound_levels [FOLDER]\n";
        return 2;
    }
    const std::string folder = argc == 2 ? argv[1] : BIKEWORKS_SOUNDS;
    bw::audio::SoundBank bank;
    if (auto r = bank.loadFolder(folder); !r.ok()) {
        std::cerr << "sound_levels: " << folder << ": " << r.error << "\n";
        return 2;
    }
    const auto levels = bw::audio::measureBank(bank);
    const std::string path = folder + "/LEVELS.md";
    std::ofstream out(path);
    out << bw::audio::levelsTable(levels);
    if (!out.flush()) {
        std::cerr << "sound_levels: " << path << ": cannot be written\n";
        return 2;
    }
    int failing = 0;
    for (const auto& clip : levels.clips) {
        for (const std::string& p : bw::audio::levelProblems(clip, levels.effectMedian)) {
            std::cerr << clip.name << ": " << p << "\n";
            ++failing;
        }
    }
    std::printf("%s: %zu clips, the effects' median %.1f dBFS%s\n", path.c_str(),
                levels.clips.size(), levels.effectMedian,
                failing ? ", some out of their limits" : "");
    return failing ? 1 : 0;
}

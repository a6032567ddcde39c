// The exchange with the numpy/OpenCV oracle of the imaging tests. A case writes its inputs and the
// block's outputs into a folder of its own as .npy files (images of shape (height, width,
// channels) as float64, element by element: a 1-bit image as 0 and 1), then runs an oracle script
// of this folder with the case's name; the script computes what the block must give and exits 0
// when it agrees, else 1 with the difference on its output.
#pragma once

#include <string>
#include <vector>

#include "platform/ipl.h"

namespace imagingtest {

// A table case's name: the letter and the case's number ("k0", "k1", ...). Appended to, not put
// after a literal: GCC 12 at -O3 takes a literal put before a temporary string for an overlapping
// copy (a false -Wrestrict).
inline std::string CaseName(char letter, int number) {
    std::string name(1, letter);
    name += std::to_string(number);
    return name;
}

class OracleCase {
public:
    // A fresh folder for the case `name` (unique within the test program).
    explicit OracleCase(const std::string& name);

    void Save(const std::string& file, const IplImage& image) const;
    void SaveValues(const std::string& file, const std::vector<double>& values) const;
    // A text file of the folder, named as given (a case list, say).
    void SaveText(const std::string& file, const std::string& text) const;
    // Runs `script` (a file of this folder) on the folder with the script's case `function`;
    // a failure of the test when it does not agree or cannot run.
    void ExpectAgreement(const std::string& script, const std::string& function) const;

    const std::string& Folder() const { return m_folder; }

private:
    std::string Path(const std::string& file) const { return m_folder + "/" + file + ".npy"; }

    std::string m_folder;
};

}  // namespace imagingtest

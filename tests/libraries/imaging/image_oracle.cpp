#include "image_oracle.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "image_fixture.h"
#include "temp_folder.h"

namespace imagingtest {

OracleCase::OracleCase(const std::string& name) {
    const auto folder = tempfolder::OwnTempFolder("ztr-imaging-oracle") / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    m_folder = folder.string();
}

void OracleCase::Save(const std::string& file, const IplImage& image) const {
    ztr::ipl::testing::WriteImage(Path(file), image);
}

void OracleCase::SaveValues(const std::string& file, const std::vector<double>& values) const {
    ztr::ipl::testing::WriteNpy(Path(file), values, {static_cast<int>(values.size())});
}

void OracleCase::SaveText(const std::string& file, const std::string& text) const {
    std::ofstream out(m_folder + "/" + file);
    out << text;
}

void OracleCase::ExpectAgreement(const std::string& script, const std::string& function) const {
    const std::string command = std::string(ZTR_SYSTEM_PYTHON) + " " + ZTR_IMAGING_ORACLE_DIR +
                                "/" + script + " " + function + " " + m_folder + " 2>&1";
    std::string report;
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr) << command;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr)
        report += buffer.data();
    const int status = ::pclose(pipe);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    EXPECT_EQ(code, 0) << script << " " << function << " on " << m_folder << ":\n" << report;
}

}  // namespace imagingtest

// The device tests run under an application: the sockets and serial ports need its event
// loop.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "device_fixture.h"

namespace navo::testing {

// Works only inside a running test, since the path is built from the current test's suite and
// name; the process id keeps simultaneous runs apart.
std::string ScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("navo_devices_tests_" + std::to_string(::getpid())) /
                                (std::string(info->test_suite_name()) + "." + info->name());
    // A second call in the same test empties the directory again, so keep the returned path rather
    // than asking twice.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

void WriteAll(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // The view's size sets the length, so zero bytes are written too.
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace navo::testing

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

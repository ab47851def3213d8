/*
 * Gives tests a private folder and whole-file reads and writes. Both use binary mode, so line ends
 * such as \r\n pass unchanged, and failures to open throw.
 */
#include "test_files.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace perin::test {

namespace fs = std::filesystem;

TempFolder::TempFolder()
{
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = fs::temp_directory_path() / ("perin_tests_" + std::to_string(seed()));
        // False means the name is already taken, so another number is tried and no existing folder
        // is adopted.
        if (fs::create_directory(path_))
            return;
    }
    throw std::runtime_error("no temporary folder");
}

TempFolder::~TempFolder()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void WriteBytes(const std::string& name, const Bytes& bytes)
{
    std::ofstream file(name, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + name);
}

Bytes ReadBytes(const std::string& name)
{
    std::ifstream file(name, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + name);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace perin::test

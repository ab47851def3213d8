#pragma once

#include <filesystem>
#include <string>

namespace perin::test {

using Bytes = std::string;

// A fresh folder, removed with everything in it at the end of the test.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

void WriteBytes(const std::string& name, const Bytes& bytes);
Bytes ReadBytes(const std::string& name);

}  // namespace perin::test

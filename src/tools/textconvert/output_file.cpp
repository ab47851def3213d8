#include "output_file.h"

#include <array>

namespace perin {

namespace {

// The operation each step of a replacement reports, as the host's file layer names it.
constexpr std::array<const char*, 5> kStepSource = {"stat", "open", "write", "close", "rename"};

}  // namespace

bool OutputFile::Failed()
{
    const navo::ReplaceError& e = file_.Error();
    error_ = FileError::FromErrno(e.Number, kStepSource[static_cast<std::size_t>(e.Step)]);
    return false;
}

bool OutputFile::Open(const std::filesystem::path& name, FileError& error)
{
    error_ = {};
    if (file_.Create(name.string()))
        return true;
    Failed();
    error = error_;
    return false;
}

bool OutputFile::WriteByte(std::uint8_t byte)
{
    return file_.Write({&byte, 1}) || Failed();
}

bool OutputFile::Commit()
{
    return file_.Commit() || Failed();
}

}  // namespace perin

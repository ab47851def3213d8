#include "core/host/replacement_hold.h"

#include <cerrno>

#include "core/host/replacing_file.h"

namespace navo {

namespace {
ReplacementHold* active = nullptr;
}  // namespace

ReplacementHold::ReplacementHold() {
    if (active == nullptr) {
        active = this;
        installed_ = true;
    }
}

ReplacementHold::~ReplacementHold() { Discard(); }

ReplacementHold* ReplacementHold::Active() { return active; }

void ReplacementHold::End() {
    if (installed_) active = nullptr;
    installed_ = false;
}

bool ReplacementHold::Write(const std::string& path, std::span<const uint8_t> data, std::string& error) {
    auto out = std::make_unique<ReplacingFile>();
    bool ok = out->Create(path) && out->Write(data);
    // A stream takes its bytes now; a file waits for Commit.
    if (ok && out->TempPath().empty()) ok = out->Commit();
    if (!ok) {
        error = out->Error().Text;
        errno = out->Error().Number;
        return false;
    }
    if (out->TempPath().empty()) return true;
    held_.push_back(std::move(out));
    paths_.push_back(path);
    return true;
}

bool ReplacementHold::Commit(std::string& error) {
    End();
    for (std::size_t i = 0; i < held_.size(); ++i) {
        if (held_[i]->Commit()) continue;
        error = held_[i]->Error().Text;
        errno = held_[i]->Error().Number;
        Discard();  // each one's temporary file removed
        return false;
    }
    held_.clear();
    paths_.clear();
    return true;
}

void ReplacementHold::Discard() {
    End();
    held_.clear();
    paths_.clear();
}

}  // namespace navo

// How the calculator shows its one message; the window answers with a
// message box, tests with a recorder.
#pragma once

#include <string>

namespace tolva {

class Prompter {
public:
    virtual ~Prompter() = default;
    // An information message with an OK button; returns when it is closed.
    virtual void ShowInformation(const std::string& title, const std::string& text) = 0;
};

}  // namespace tolva

/*
 * Converts one text file into another, a character at a time. Run opens the input, then the
 * output, copies the characters, writes a CR that is still held back, and commits. A step that
 * goes wrong fills the shared result_ itself and returns false, so Run just returns result_ as it
 * stands. The line-end rule sits between reading and writing, and CRPending and EmitCR carry its
 * state. The output must not be opened before it is known to be a different file from the input.
 */
#include "convert_file.h"

#include "char_codec.h"
#include "file_error.h"
#include "input_file.h"
#include "output_file.h"
#include "perin_messages.h"

#include <filesystem>

#include "core/host/end_signals.h"

namespace perin {

namespace fs = std::filesystem;

namespace {

constexpr std::int32_t kCR = 13;
constexpr std::int32_t kLF = 10;

std::string FailureText(std::string_view phase, const std::string& name, const FileError& error)
{
    std::string text(phase);
    text += name;
    text += messages::kLineBreak;
    text += messages::kErrorNumber;
    text += std::to_string(error.Number);
    text += messages::kGeneratedBy;
    text += error.Source;
    text += messages::kLineBreak;
    text += error.Description;
    return text;
}

class Conversion {
public:
    Conversion(const ConversionRequest& request, const ConversionHooks& hooks)
        : request_(request), hooks_(hooks), settings_(request.Settings)
    {
    }

    ConversionResult Run();

private:
    bool OpenInput();
    bool OpenOutput();
    bool ConvertCharacters();
    // Pass: CurChar is to be written, after a CR if EmitCR is set. Hold: CurChar is a CR kept back
    // in CRPending. Failed: a write failed and Fail has filled result_.
    enum class LineEnd { Pass, Hold, Failed };
    // Applies the line-end rule to CurChar.
    LineEnd ApplyLineEndRule();
    bool Write(std::int32_t c);
    bool Cancelled() const { return hooks_.CancelRequested && hooks_.CancelRequested(); }

    ConversionResult& Fail(std::string_view phase, const std::string& name, const FileError& error);

    // Request and hooks are held by reference and settings_ points into the request, so the
    // caller's objects must outlive the Conversion.
    const ConversionRequest& request_;
    const ConversionHooks& hooks_;
    const PerinSettings& settings_;
    InputFile in_;
    OutputFile out_;
    ConversionResult result_;
    std::int32_t CurChar = 0;
    // A CR has been read and counted in CharsIn but not written, since an LF may follow.
    bool CRPending = false;
    // A CR must go out before the current character; whoever writes it clears the flag first.
    bool EmitCR = false;
};

// The error may be the record inside in_ or out_; Close and Discard leave those records alone, so
// it can still be read afterwards. Returning result_ lets Run fail in one statement.
ConversionResult& Conversion::Fail(std::string_view phase, const std::string& name, const FileError& error)
{
    in_.Close();
    out_.Discard();
    result_.Outcome = ConversionOutcome::Failed;
    result_.MessageTitle = messages::kErrorTitle;
    result_.MessageText = FailureText(phase, name, error);
    return result_;
}

bool Conversion::OpenInput()
{
    const fs::path name(request_.InFile);
    std::error_code code;
    const bool exists = fs::exists(name, code);
    if (code) {
        Fail(messages::kWhileOpeningInput, request_.InFile, FileError::FromCode(code, "stat"));
        return false;
    }
    if (!exists) {
        result_.Outcome = ConversionOutcome::InputMissing;
        result_.MessageTitle = messages::kOpeningInputTitle;
        result_.MessageText = std::string(messages::kFileDoesNotExist) + request_.InFile;
        return false;
    }
    FileError error;
    if (!in_.Open(name, error)) {
        Fail(messages::kWhileOpeningInput, request_.InFile, error);
        return false;
    }
    return true;
}

bool Conversion::OpenOutput()
{
    const fs::path name(request_.OutFile);
    std::error_code code;
    // Compare the files themselves, so that other spellings of the input's
    // name and links to it are caught too.
    const bool exists = fs::exists(name, code);
    // Both calls report through the same code, so the test below covers a failure of either. An
    // output that does not exist yet skips the comparison.
    if (!code && exists && fs::equivalent(request_.InFile, name, code)) {
        in_.Close();
        result_.Outcome = ConversionOutcome::Failed;
        result_.MessageTitle = messages::kErrorTitle;
        result_.MessageText = std::string(messages::kWhileOpeningOutput) + request_.OutFile +
                              std::string(messages::kLineBreak) + std::string(messages::kOutputIsInput);
        return false;
    }
    if (code) {
        Fail(messages::kWhileOpeningOutput, request_.OutFile, FileError::FromCode(code, "stat"));
        return false;
    }
    FileError error;
    if (!out_.Open(name, error)) {
        Fail(messages::kWhileOpeningOutput, request_.OutFile, error);
        return false;
    }
    return true;
}

bool Conversion::Write(std::int32_t c)
{
    if (WriteChar(out_, settings_.OutType, c)) {
        // Counts successful writes, so CRs added by the line-end rule are included.
        ++result_.CharsOut;
        return true;
    }
    Fail(messages::kWhileWritingOutput, request_.OutFile, out_.Error());
    return false;
}

Conversion::LineEnd Conversion::ApplyLineEndRule()
{
    switch (settings_.CRLFMode) {
    case LineEndRule::NONE:
        return LineEnd::Pass;
    case LineEndRule::LFtoCRLF:
        if (CurChar == kLF)
            EmitCR = true;
        return LineEnd::Pass;
    case LineEndRule::CRLFtoLF:
        if (CRPending) {
            // The held CR did not start a CR LF pair: it is written after all.
            CRPending = false;
            if (CurChar != kLF)
                EmitCR = true;
        }
        // A CR after a held CR releases the first and is held in its turn: CR CR LF writes one CR
        // at the second character, then drops the second CR at the LF, giving CR LF.
        if (CurChar == kCR) {
            if (EmitCR) {
                EmitCR = false;
                if (!Write(kCR))
                    return LineEnd::Failed;
            }
            CRPending = true;
            return LineEnd::Hold;
        }
        return LineEnd::Pass;
    }
    return LineEnd::Pass;
}

bool Conversion::ConvertCharacters()
{
    for (std::int64_t count = 0;; ++count) {
        if (count > 0 && count % kYieldInterval == 0 && hooks_.Yield)
            hooks_.Yield(ConversionProgress{result_.CharsIn, result_.CharsOut, result_.EncodingError});
        // Tested before cancellation, because an end signal may also set the cancel flag through
        // the window: the output must then be dropped, not committed.
        if (navo::EndAsked()) {
            in_.Close();
            out_.Discard();
            result_.Outcome = ConversionOutcome::Ended;
            return false;
        }
        // Returning true lets Run commit, so a cancelled conversion keeps what was converted so
        // far.
        if (Cancelled()) {
            result_.Outcome = ConversionOutcome::Cancelled;
            return true;
        }
        const ReadStatus status = ReadChar(in_, settings_.InType, CurChar, result_.EncodingError);
        if (status == ReadStatus::End)
            return true;
        if (status == ReadStatus::Failed) {
            Fail(messages::kWhileReadingInput, request_.InFile, in_.Error());
            return false;
        }
        ++result_.CharsIn;
        const LineEnd lineEnd = ApplyLineEndRule();
        if (lineEnd == LineEnd::Failed)
            return false;
        if (lineEnd == LineEnd::Hold)
            continue;
        if (EmitCR) {
            EmitCR = false;
            if (!Write(kCR))
                return false;
        }
        if (!Write(CurChar))
            return false;
    }
}

ConversionResult Conversion::Run()
{
    if (!OpenInput() || !OpenOutput())
        return result_;
    if (!ConvertCharacters())
        return result_;
    // The input may end, or be cancelled, right after a CR; no LF can follow any more, so the CR
    // is written.
    if (CRPending && !Write(kCR))
        return result_;
    in_.Close();
    if (!out_.Commit())
        return Fail(messages::kWhileWritingOutput, request_.OutFile, out_.Error());
    return result_;
}

}  // namespace

ConversionResult ConvertFile(const ConversionRequest& request, const ConversionHooks& hooks)
{
    // The span outlives the temporary Conversion, whose input file is closed before the span ends.
    const navo::EndSignalSpan span;
    return Conversion(request, hooks).Run();
}

}  // namespace perin
